// The edit control on the headless display, driven by keys and the mouse as a user would and by
// messages as a program does: typing in UTF-8, selecting with keys and the mouse, the clipboard
// and the primary selection, the notifications to the parent and their order, ES_NUMBER and the
// case styles, the limit, the length protocol of WM_GETTEXT, the caret's blink and the look.
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing_support::HeadlessSession;

namespace {

// Builds an edit control inside a bare popup parent, feeds it input through the session's screen
// or sends it messages, and then compares its text, byte selection, notifications and pixels with
// fixed expectations. Input reported to the screen takes effect when `session.pump()` runs, so the
// helpers pump after each step, while tests about event order pump late on purpose. `parentProc`
// has no access to the fixture, so it leaves its records in file-scope variables that the
// fixture's constructor resets. Text positions count UTF-8 bytes, and `screenX` and `rowY` turn
// them into screen points for the mouse and for pixel checks. The parameterised tests at the end
// repeat the drawing checks at two DPI values.
constexpr int EditId = 1001;
constexpr int ParentX = 100;
constexpr int ParentY = 100;
// Relative to the parent's client area. The parent is a popup without a frame, so an edit from
// `make()` starts at screen (120, 120) by default.
constexpr int EditX = 20;
constexpr int EditY = 20;

// A system colour as the screen holds it (0x00RRGGBB).
std::uint32_t onScreen(int sysColour) {
    // A COLORREF keeps red in its lowest byte and the screen keeps blue there, so the channels are
    // swapped. RGB(0xFF, 0xEE, 0xDD) is 0x00DDEEFF as a COLORREF and 0x00FFEEDD here.
    const COLORREF c = GetSysColor(sysColour);
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// One WM_COMMAND from the edit under test. The text is read inside the parent's handler, so a test
// can tell whether the edit had already changed when it notified.
struct Note {
    WORD code;
    std::string text; // the edit's text when the notification came
};
// At file scope because a window procedure is a plain function without a fixture pointer. The
// contents outlive a test, hence the clearing in the constructor of `EditTest`.
std::vector<Note> notes;
std::vector<UINT> colourQuestions;
HBRUSH answerBrush = nullptr; // what the parent answers to WM_CTLCOLOREDIT, when set

// Asks for the length first and adds one byte for the NUL, then trims to the count really copied.
// "ab時計" needs a buffer of 9 and ends up 8 long; an empty window gives a buffer of 1 and an empty
// string.
std::string textOf(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

// Records and then still passes the message on to the default procedure, unless a brush is the
// answer. Only the control id `EditId` is noted, so a second edit made with another id, such as
// 2002, leaves `notes` alone.
LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == EditId)
        notes.push_back({HIWORD(wParam), textOf(reinterpret_cast<HWND>(lParam))});
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
        colourQuestions.push_back(message);
        // A WM_CTLCOLORSTATIC question gets the default answer even while a brush is set, so the
        // brush shows only in an edit that asks as an edit.
        if (answerBrush && message == WM_CTLCOLOREDIT)
            return reinterpret_cast<LRESULT>(answerBrush);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Separate bits, so that a step can ask for several at once: `Shift | Ctrl` is 3, and `key()`
// tests each bit by itself.
enum Modifiers : unsigned { NoKeys = 0, Shift = 1, Ctrl = 2, AltGr = 4 };

// Fixture shared by all the tests here. The session is a member and so exists before the
// constructor's body registers the class and creates the parent window on it.
class EditTest : public ::testing::Test {
protected:
    // The DPI goes into the screen's facts before any window exists. Plain tests run at 96, which
    // the fixed pixel offsets in `screenX` and `rowY` count on.
    explicit EditTest(int dpi = 96)
        : session(testing_support::utc(2026, 12, 20, 12, 0, 0), facts(dpi)) {
        notes.clear();
        colourQuestions.clear();
        answerBrush = nullptr;
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "EditParent";
        // A class background may be a system colour index plus one instead of a brush handle; the
        // one keeps index 0 from reading as no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "EditParent", "", WS_POPUP | WS_VISIBLE, ParentX, ParentY, 520,
                                 300, nullptr, nullptr, nullptr, nullptr);
        session.pump();
    }
    static display::ScreenFacts facts(int dpi) {
        display::ScreenFacts f;
        f.dpi = dpi;
        return f;
    }

    // Makes a visible child of the parent and pumps once, so it has been set up when the test goes
    // on. It does not set the focus. Give a second edit its own `id`, or its notifications mix
    // with those of the first.
    HWND make(DWORD style, const char* text = "", int width = 200, int height = 24, int x = EditX,
              int y = EditY, int id = EditId) {
        // For a child window the menu argument carries the control id, which comes back in the low
        // word of WM_COMMAND's wParam.
        HWND edit =
            CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                            parent, reinterpret_cast<HMENU>(INT_PTR{id}), nullptr, nullptr);
        session.pump();
        return edit;
    }
    // Like `make()`, but with the focus already set and the notes cleared afterwards, so
    // EN_SETFOCUS is not in the lists the tests compare. Tests that want to see that notification
    // start from `make()`.
    HWND focused(DWORD style = WS_BORDER | ES_AUTOHSCROLL, const char* text = "") {
        HWND edit = make(style, text);
        SetFocus(edit);
        session.pump();
        notes.clear();
        return edit;
    }

    // Presses one key as a chord. The modifiers go down first and come up last, in reverse order,
    // with a pump on either side of the key, so the key is handled while they are still held.
    // `typed` is the text the display reports with the press, left empty for keys that only
    // command.
    void key(int vk, unsigned modifiers = NoKeys, const std::string& typed = {}) {
        display::HeadlessBackend& s = session.screen();
        if (modifiers & Ctrl)
            s.pressKey(VK_CONTROL);
        if (modifiers & Shift)
            s.pressKey(VK_SHIFT);
        if (modifiers & AltGr)
            s.pressKey(VK_RMENU);
        session.pump();
        s.pressKey(vk, typed);
        s.releaseKey(vk);
        session.pump();
        if (modifiers & AltGr)
            s.releaseKey(VK_RMENU);
        if (modifiers & Shift)
            s.releaseKey(VK_SHIFT);
        if (modifiers & Ctrl)
            s.releaseKey(VK_CONTROL);
        session.pump();
    }
    // Reports the whole text before pumping, so the characters wait together and are handled in
    // one go.
    void type(const std::string& text) {
        session.screen().typeText(text);
        session.pump();
    }

    // Passes pointers for both ends because the message's return value packs them into 16 bits
    // each, too few for long texts. The ends come back in ascending order and do not tell on which
    // of them the caret stands.
    static std::pair<DWORD, DWORD> selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // The screen x where the caret stands before byte `position` of a left-aligned edit made by
    // make() with WS_BORDER: the one-pixel window border, the field frame kept twice, the padding.
    int screenX(HWND edit, std::size_t position) const {
        // Measures the first `position` bytes in the edit's own font, on a memory DC. Position 0
        // gives 100 + 20 + 5 = 125. The result holds only at 96 DPI, at the default place and
        // while the text is not scrolled.
        const std::string text = textOf(edit);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(position), &size);
        // The edit's font is taken out of the DC before the DC is deleted. The font itself is not
        // deleted, since it was only borrowed through WM_GETFONT.
        SelectObject(dc, old);
        DeleteDC(dc);
        return ParentX + EditX + 1 + 2 + 2 + size.cx;
    }
    // Screen row 132, halfway down an edit of the default height of 24.
    static constexpr int rowY = ParentY + EditY + 12;

    // Drops the texts, for tests that compare only which notifications came and in what order.
    std::vector<WORD> codes() const {
        std::vector<WORD> out;
        for (const Note& n : notes)
            out.push_back(n.code);
        return out;
    }

    HeadlessSession session;
    HWND parent = nullptr;
};

TEST_F(EditTest, TypedAsciiAndJapaneseGoInAsUtf8WithAnUpdateAndAChangeForEachCharacter) {
    HWND edit = focused();
    type("ab時計");
    EXPECT_EQ(textOf(edit), "ab時計");
    // Two ASCII letters of one byte and two kanji of three bytes put the caret at 2 + 6 = 8.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{8}, DWORD{8}));
    // Four characters with two notifications each. The loop divides the index by two to find the
    // text: notes 4 and 5 must both have seen "ab時", so even EN_UPDATE comes after the text has
    // changed.
    ASSERT_EQ(notes.size(), 8u);
    const char* seen[] = {"a", "ab", "ab時", "ab時計"};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].code, i % 2 ? EN_CHANGE : EN_UPDATE);
        EXPECT_EQ(notes[i].text, seen[i / 2]) << "the window text is the edit's at once";
    }
    // An input method's commit: several characters with one key press.
    session.screen().pressKey(VK_PACKET, "の針");
    session.screen().releaseKey(VK_PACKET);
    session.pump();
    EXPECT_EQ(textOf(edit), "ab時計の針");
    // Typing has set the modified flag, which nothing here clears.
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

// The steps run in one edit and each starts from the state the one before it left, so inserting or
// reordering a step changes the offsets of those after it. In "one two 時計" the words start at
// bytes 0, 4 and 8, and the end is 3 + 1 + 3 + 1 + 6 = 14.
TEST_F(EditTest, KeysMoveSelectAndDeleteByCharacterAndByWord) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "one two 時計");
    // One key press and the whole state expected after it, text as well as selection, so that a
    // move that edits or an edit that misplaces the caret both show.
    struct Step {
        const char* name;
        int key;
        unsigned modifiers;
        const char* text;
        DWORD start, end;
    } steps[] = {
        {"end", VK_END, NoKeys, "one two 時計", 14, 14},
        {"ctrl+left to the kanji", VK_LEFT, Ctrl, "one two 時計", 8, 8},
        {"shift+ctrl+left selects a word", VK_LEFT, Shift | Ctrl, "one two 時計", 4, 8},
        {"shift+left one more", VK_LEFT, Shift, "one two 時計", 3, 8},
        {"left collapses to the start", VK_LEFT, NoKeys, "one two 時計", 3, 3},
        {"shift+end", VK_END, Shift, "one two 時計", 3, 14},
        {"home", VK_HOME, NoKeys, "one two 時計", 0, 0},
        {"ctrl+right", VK_RIGHT, Ctrl, "one two 時計", 4, 4},
        {"ctrl+delete a word", VK_DELETE, Ctrl, "one 時計", 4, 4},
        {"right over a kanji", VK_RIGHT, NoKeys, "one 時計", 7, 7},
        {"backspace a kanji", VK_BACK, NoKeys, "one 計", 4, 4},
        {"delete a kanji", VK_DELETE, NoKeys, "one ", 4, 4},
        {"ctrl+backspace a word", VK_BACK, Ctrl, "", 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        key(s.key, s.modifiers);
        EXPECT_EQ(textOf(edit), s.text);
        EXPECT_EQ(selection(edit), std::make_pair(s.start, s.end));
    }
    // Only the changes were notified: an update and a change for each of the four.
    EXPECT_EQ(notes.size(), 8u);
}

// In "alpha beta gamma" the words cover bytes 0 to 5, 6 to 10 and 11 to 16, end excluded. The
// expected selections are these ranges.
TEST_F(EditTest, TheMouseSelectsByPressingAndDraggingAndAWordByDoubleClicking) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "alpha beta gamma");
    display::HeadlessBackend& s = session.screen();
    s.pressButton(1, screenX(edit, 6), rowY);
    session.pump();
    // The edit captures the mouse while the button is down; that is how a drag that leaves its
    // rectangle still reaches it.
    EXPECT_EQ(GetCapture(), edit);
    s.movePointer(screenX(edit, 8), rowY);
    s.movePointer(screenX(edit, 10), rowY);
    session.pump();
    // The drag already selects while it goes on, but the primary selection stays empty until the
    // button comes up.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{6}, DWORD{10}));
    EXPECT_FALSE(s.primaryText()) << "offered when the drag ends";
    s.releaseButton(1, screenX(edit, 10), rowY);
    session.pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(s.primaryText(), "beta");
    // Dragging past the right end selects to the end.
    s.pressButton(1, screenX(edit, 11), rowY);
    session.pump();
    // Screen x 500 lies well beyond the edit's right edge at 320, so this move arrives only
    // through the capture.
    s.movePointer(ParentX + 400, rowY);
    s.releaseButton(1, ParentX + 400, rowY);
    session.pump();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{11}, DWORD{16}));
    // Shift with a press extends from the anchor.
    session.screen().pressKey(VK_SHIFT);
    session.pump();
    s.click(1, screenX(edit, 6), rowY);
    session.pump();
    session.screen().releaseKey(VK_SHIFT);
    // The anchor is still byte 11, where the last drag began, so a click at 6 selects backwards
    // and "gamma" is dropped from the selection.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{6}, DWORD{11}));

    // Two clicks on one spot with no pump or `advance()` between them make the double click. The
    // word is taken without the space after it. The Shift release was reported ahead of them, so
    // they do not extend the old selection.
    s.click(1, screenX(edit, 2), rowY);
    s.click(1, screenX(edit, 2), rowY);
    session.pump();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{0}, DWORD{5}));
    EXPECT_EQ(s.primaryText(), "alpha");
}

TEST_F(EditTest, ClickingAnEditFocusesIt) {
    HWND edit = make(WS_BORDER, "abc");
    // Without this check the test could pass on an edit that had the focus from the start.
    ASSERT_NE(GetFocus(), edit);
    session.screen().click(1, screenX(edit, 1), rowY);
    session.pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{1}, DWORD{1}));
    // Taking the focus and placing the caret change no text, so no EN_UPDATE or EN_CHANGE may
    // follow.
    const std::vector<WORD> expected{EN_SETFOCUS};
    EXPECT_EQ(codes(), expected);
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboardAndPasteTakesTheFirstLine) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "12:34 時計");
    display::HeadlessBackend& s = session.screen();
    // An end of -1 stands for the end of the text: bytes 6 to 12 are the two kanji after "12:34 ".
    SendMessageA(edit, EM_SETSEL, 6, -1);
    key('C', Ctrl);
    EXPECT_EQ(s.clipboardText(), "時計");
    SendMessageA(edit, EM_SETSEL, 0, 3);
    key('X', Ctrl);
    EXPECT_EQ(s.clipboardText(), "12:");
    EXPECT_EQ(textOf(edit), "34 時計");
    key(VK_END);
    key('V', Ctrl);
    EXPECT_EQ(textOf(edit), "34 時計12:");
    // Undo takes back the paste alone, not the cut before it, and leaves the caret at the end,
    // where the next paste goes in.
    key('Z', Ctrl);
    EXPECT_EQ(textOf(edit), "34 時計") << "the paste undone";
    // Another program's text of several lines: only the first comes in.
    s.setClipboardText("first line\r\nsecond line");
    key(VK_INSERT, Shift);
    EXPECT_EQ(textOf(edit), "34 時計first line");
    SendMessageA(edit, EM_SETSEL, 0, 2);
    // Copying leaves the selection in place, so the Shift+Delete that follows cuts the same two
    // bytes.
    key(VK_INSERT, Ctrl);
    EXPECT_EQ(s.clipboardText(), "34");
    key(VK_DELETE, Shift);
    EXPECT_EQ(textOf(edit), " 時計first line");
    // The same by messages.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(s.clipboardText(), " 時計first line");
    // WM_CLEAR deletes without touching the clipboard. The two pastes after it depend on that,
    // since they bring back the text copied just before.
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(edit), "");
    SendMessageA(edit, WM_PASTE, 0, 0);
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(edit), " 時計first line 時計first line");
    // The clipboard text begins with a space, and cutting only that first byte leaves the one in
    // the middle.
    SendMessageA(edit, EM_SETSEL, 0, 1);
    SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(s.clipboardText(), " ");
    EXPECT_EQ(textOf(edit), "時計first line 時計first line");
    key('A', Ctrl);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{0}, static_cast<DWORD>(textOf(edit).size())));
}

TEST_F(EditTest, ALongPasteGoesInWholeWithOneChangeAndTheEditGoesOnAnsweringAndPainting) {
    // Far wider than the field, yet below the default limit of 32767, so nothing is refused.
    constexpr std::size_t Length = 10000;
    HWND edit = focused();
    std::string text;
    for (std::size_t i = 0; text.size() < Length; ++i)
        text += static_cast<char>('a' + i % 26);
    session.screen().setClipboardText(text);
    key('V', Ctrl);
    EXPECT_EQ(textOf(edit), text);
    // One pair for the whole paste, unlike typing, which notifies for each character.
    EXPECT_EQ(codes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{Length}, DWORD{Length}));
    // Scrolled to the end: the last letters are drawn, and typing still goes on there.
    int inked = 0;
    // Walks the middle row of the field, from 5 pixels inside its left edge to 5 inside its right,
    // and counts what is not background. An edit that had lost its scroll position would show an
    // empty field here.
    for (int x = ParentX + EditX + 5; x < ParentX + EditX + 195; ++x)
        inked += session.screen().pixelAt(x, rowY) != onScreen(COLOR_WINDOW);
    EXPECT_GT(inked, 0);
    type("!");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), LRESULT{Length + 1});
    EXPECT_EQ(textOf(edit).back(), '!');
}

TEST_F(EditTest, BytesThatAreNotUtf8ArePastedWithEachMalformedSequenceReplaced) {
    // One U+FFFD for each longest invalid prefix, as the text is drawn: a cut-off sequence is
    // one character, an overlong or surrogate lead is a byte of its own.
    const struct {
        const char* name;
        const char* pasted;
        const char* kept;
    } cases[] = {
        {"not UTF-8 at all", "\xff\xfe", "\uFFFD\uFFFD"},
        {"cut off", "ab\xe6\x97", "ab\uFFFD"},
        {"overlong", "\xc0\xaf", "\uFFFD\uFFFD"},
        {"surrogate", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"between characters", "時\x80計\xf4\x90\x80\x80", "時\uFFFD計\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid text and a pasted U+FFFD stay", "時計 \uFFFD", "時計 \uFFFD"},
    };
    HWND edit = focused();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the edit, so each case starts with the caret at 0 and without the text of the
        // case before.
        SetWindowTextA(edit, "");
        session.screen().setClipboardText(c.pasted);
        key('V', Ctrl);
        EXPECT_EQ(textOf(edit), c.kept);
        const auto end = static_cast<DWORD>(std::string(c.kept).size());
        EXPECT_EQ(selection(edit), std::make_pair(end, end));
        // The caret steps over the replacement as over any character.
        key(VK_LEFT);
        EXPECT_EQ(selection(edit).first, end - 3);
    }
    // The primary selection is another program's too.
    SetWindowTextA(edit, "");
    session.screen().setPrimaryText("x\xffy");
    // Button 2 is the middle one; its paste reads the primary selection and must replace malformed
    // bytes just as the clipboard paste does.
    session.screen().click(2, screenX(edit, 0), rowY);
    session.pump();
    EXPECT_EQ(textOf(edit), "x\uFFFDy");
}

TEST_F(EditTest, AShortcutCountsTheModifiersHeldWhenItsKeyWentDown) {
    // The display reports the whole chord before the first message is handled, as a fast
    // typist's (or xdotool's) Ctrl+C and Shift+Home come.
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "copy me");
    key(VK_END);
    display::HeadlessBackend& s = session.screen();
    // Nothing is pumped between these four loops. By the time Home and C are handled, Shift and
    // Control are up again, so an edit that looked at the keyboard's present state would miss both
    // shortcuts.
    for (int k : {VK_SHIFT, VK_HOME})
        s.pressKey(k);
    for (int k : {VK_HOME, VK_SHIFT})
        s.releaseKey(k);
    for (int k : {VK_CONTROL, int('C')})
        s.pressKey(k);
    for (int k : {int('C'), VK_CONTROL})
        s.releaseKey(k);
    session.pump();
    // Shift+Home from the end at byte 7 selects everything, and the copy right after it depends on
    // that selection.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{0}, DWORD{7}));
    EXPECT_EQ(s.clipboardText(), "copy me");
    s.pressKey(VK_END);
    s.releaseKey(VK_END);
    session.pump();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{7}, DWORD{7})) << "no Shift any more";
}

// AltGr holds Control with Alt: the characters typed with it go in, and none of its letters is
// a Control shortcut (AltGr+A is no Select All, AltGr+V no paste).
TEST_F(EditTest, AltGrTypesItsCharactersAndMakesNoShortcut) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "xy");
    // A paste by mistake would put this word into the text, and a Select All by mistake would let
    // the next character replace "xy". The final comparison catches both.
    session.screen().setClipboardText("pasted");
    key(VK_END);
    key('A', AltGr, "\xC4\x85");         // ą
    key('V', AltGr, "\xE2\x80\x9C");     // “
    key('E', AltGr | Shift, "\xC4\x98"); // Ę
    // The characters come from the `typed` argument, not from the key codes, and are two, three
    // and two bytes long.
    EXPECT_EQ(textOf(edit), "xy\xC4\x85\xE2\x80\x9C\xC4\x98");
}

TEST_F(EditTest, SelectingOffersThePrimarySelectionAndAMiddleClickPastesItAtTheClick) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL, "one two");
    display::HeadlessBackend& s = session.screen();
    SendMessageA(edit, EM_SETSEL, 0, 3);
    EXPECT_FALSE(s.primaryText()) << "a selection the program makes is not offered";
    // Collapses the program's selection to byte 0, the anchor from which the two Shift+Right steps
    // and Shift+Ctrl+End then extend.
    key(VK_HOME);
    key(VK_RIGHT, Shift);
    key(VK_RIGHT, Shift);
    EXPECT_EQ(s.primaryText(), "on");
    key(VK_END, Shift | Ctrl);
    EXPECT_EQ(s.primaryText(), "one two");
    // Another program's selection, pasted between "one" and " two".
    s.setPrimaryText("時計");
    // All of "one two" is still selected here. The paste goes in at the clicked byte 3 instead of
    // replacing the selection, and the caret ends after it at 3 + 6 = 9.
    s.click(2, screenX(edit, 3), rowY);
    session.pump();
    EXPECT_EQ(textOf(edit), "one時計 two");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{9}, DWORD{9}));
    // A read-only edit takes nothing.
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    s.click(2, screenX(edit, 0), rowY);
    session.pump();
    EXPECT_EQ(textOf(edit), "one時計 two");
}

// Covers text set by the program, a replaced selection, and focus gained and lost, then the undo
// state those changes leave.
TEST_F(EditTest, NotificationsComeInTheirOrderForEachKindOfChange) {
    HWND edit = make(WS_BORDER | ES_AUTOHSCROLL);
    HWND other = make(WS_BORDER, "", 100, 24, 300, 20, 2002);
    // Drops whatever creating the two edits may have recorded, so that the indices used below
    // start at the focus change.
    notes.clear();
    SetFocus(edit);
    SetWindowTextA(edit, "12");
    // Selects "12" so that the next message replaces it. Selecting sends no notification, and none
    // appears for it in the expected list.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("345"));
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
    SetFocus(other);
    const std::vector<WORD> expected{EN_SETFOCUS, EN_UPDATE, EN_CHANGE,
                                     EN_UPDATE,   EN_CHANGE, EN_KILLFOCUS};
    EXPECT_EQ(codes(), expected) << "an empty replacement of no selection changes nothing";
    // Index 0 is EN_SETFOCUS, so 1 and 2 belong to the window text and 3 and 4 to the replacement.
    EXPECT_EQ(notes[1].text, "12");
    EXPECT_EQ(notes[3].text, "345");
    EXPECT_EQ(textOf(edit), "345");
    // WM_SETTEXT starts afresh: nothing to undo, not modified.
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    // There is one level of undo, and undoing swaps the two states: "345" becomes "12", and a
    // second undo brings "345" back.
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(edit), "12");
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(edit), "345") << "undo of the undo";
    SetWindowTextA(edit, "6");
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

// The case styles change the Latin letters and let 時 through as it is, while ES_NUMBER drops
// everything but the digits, the kanji included.
TEST_F(EditTest, StylesFilterWhatIsTyped) {
    struct Case {
        const char* name;
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {"number", ES_NUMBER, "1a2-3時", "123"},
        {"upper case", ES_UPPERCASE, "abC時z", "ABC時Z"},
        {"lower case", ES_LOWERCASE, "ABc時Z", "abc時z"},
        {"read-only", ES_READONLY, "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL | c.style);
        type(c.typed);
        EXPECT_EQ(textOf(edit), c.text);
        // The next case makes its edit at the same place with the same id, so this one has to go
        // first.
        DestroyWindow(edit);
    }
    HWND edit = focused(WS_BORDER | ES_READONLY, "fixed");
    key(VK_BACK);
    key('V', Ctrl);
    EXPECT_EQ(textOf(edit), "fixed");
    // Clearing read-only must also clear the style bit, since programs read it from GWL_STYLE. The
    // caret is still at 0, so the typed character goes in front.
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & LONG{ES_READONLY}, 0);
    type("!");
    EXPECT_EQ(textOf(edit), "!fixed");
}

TEST_F(EditTest, APasswordKeepsItsTextButShowsDotsAndGivesNothingToTheClipboard) {
    HWND edit = focused(WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD);
    HWND plain = make(WS_BORDER | ES_AUTOHSCROLL, "secret", 200, 24, EditX, 60, 2002);
    type("secret");
    EXPECT_EQ(textOf(edit), "secret");
    // A known text put there first: if copying or cutting wrote anything, even dots or an empty
    // string, it would no longer be "before".
    session.screen().setClipboardText("before");
    key('A', Ctrl);
    key('C', Ctrl);
    key('X', Ctrl);
    EXPECT_EQ(session.screen().clipboardText(), "before");
    EXPECT_EQ(textOf(edit), "secret");
    // Six dots of one width: not the letters the plain edit shows.
    SendMessageA(edit, EM_SETSEL, WPARAM(-1), 0);
    SetFocus(plain);
    session.pump();
    // Samples 120 pixels along the middle row of the edit at `top`, starting just inside its
    // window border.
    auto row = [&](int top) {
        std::vector<std::uint32_t> pixels;
        for (int x = 0; x < 120; ++x)
            pixels.push_back(session.screen().pixelAt(ParentX + EditX + 1 + x, ParentY + top + 12));
        return pixels;
    };
    EXPECT_NE(row(EditY), row(60));
}

// The limit counts bytes, not characters: "ab時" fills all five, so "c" is refused and answered
// with EN_MAXTEXT in place of an update and a change.
TEST_F(EditTest, TheLimitRefusesWhatDoesNotFitWithMaxText) {
    HWND edit = focused();
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
    type("ab時c");
    EXPECT_EQ(textOf(edit), "ab時");
    const std::vector<WORD> expected{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                     EN_UPDATE, EN_CHANGE, EN_MAXTEXT};
    EXPECT_EQ(codes(), expected);
    // A paste goes in as far as it fits, whole characters only.
    SendMessageA(edit, EM_SETSEL, 2, -1);
    session.screen().setClipboardText("計計");
    key('V', Ctrl);
    EXPECT_EQ(textOf(edit), "ab計");
    // WM_SETTEXT is not limited.
    SetWindowTextA(edit, "longer than five");
    EXPECT_EQ(textOf(edit), "longer than five");
    // A limit of 0 asks for the largest one, not for an edit that takes nothing.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, WithoutAutoScrollOnlyWhatFitsTheFieldGoesIn) {
    HWND edit = make(WS_BORDER, "", 60);
    SetFocus(edit);
    type("WWWWWWWWWWWWWWWWWWWW");
    const std::size_t kept = textOf(edit).size();
    // How many letters fit depends on the font, so the test asks only that some went in and some
    // were refused.
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 20u);
    EXPECT_EQ(notes.back().code, EN_MAXTEXT);
    // Same width and same keys, with ES_AUTOHSCROLL as the only style that differs, so the field's
    // width no longer limits the text.
    HWND scrolling = make(WS_BORDER | ES_AUTOHSCROLL, "", 60, 24, EditX, 60, 2002);
    SetFocus(scrolling);
    type("WWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(textOf(scrolling).size(), 20u);
}

// The size passed with WM_GETTEXT includes the NUL. A size of 8 leaves room for 7 bytes; "ab時"
// takes 5 and 計 would need 3 more, so it is left out whole and 5 is returned.
TEST_F(EditTest, GetTextCopiesWhatFitsWithItsNulAndNeverHalfACharacter) {
    HWND edit = make(WS_BORDER, "ab時計");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 8);
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* text;
    } cases[] = {{100, 8, "ab時計"}, {9, 8, "ab時計"}, {8, 5, "ab時"},
                 {5, 2, "ab"},       {3, 2, "ab"},     {1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[100];
        // Filled with a letter so that the string comparison finds the right end only if the edit
        // wrote the NUL itself.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)),
                  c.copied);
        EXPECT_STREQ(buffer, c.text);
    }
    char untouched = 'x';
    // With a size of 0 there is no room even for the NUL, so the buffer must stay as it is.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&untouched)), 0);
    EXPECT_EQ(untouched, 'x');
}

// The characters of "時計12" start at bytes 0, 3, 6 and 7. Ends given in the wrong order are
// swapped, an end beyond the text is cut to 8, and 4 and 5, both inside 計, move back to 3 and
// leave an empty selection.
TEST_F(EditTest, SetSelCountsBytesAndMinusOneMeansNoneOrTheEnd) {
    HWND edit = make(WS_BORDER, "時計12");
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD from, to;
    } cases[] = {
        {0, -1, 0, 8},  {3, 6, 3, 6}, {6, 3, 3, 6}, {4, 5, 3, 3}, // inside characters: moved back
        {2, 100, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.end);
        SendMessageA(edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(selection(edit), std::make_pair(c.from, c.to));
    }
    SendMessageA(edit, EM_SETSEL, 3, 6);
    // Without pointers the answer is in the return value: the start in the low word, the end in
    // the high word.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELPARAM(3, 6));
    // A start of -1 removes the selection and leaves the caret where it was.
    SendMessageA(edit, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
}

// The caret changes between shown and hidden every 530 ms of the session's clock, which
// `advance()` moves on, so the test can step through the phases one by one.
TEST_F(EditTest, TheCaretBlinksOnlyWhileTheEditHasTheFocus) {
    HWND edit = make(WS_BORDER);
    // Somewhere for the focus to go later, far enough to the right not to cover the sampled pixel.
    HWND other = make(WS_BORDER, "", 100, 24, 300, 20, 2002);
    // The edit is empty, so any other colour than the background at this pixel is the caret.
    const int x = screenX(edit, 0);
    auto caretShown = [&] { return session.screen().pixelAt(x, rowY) != onScreen(COLOR_WINDOW); };
    EXPECT_FALSE(caretShown());
    SetFocus(edit);
    session.pump();
    EXPECT_TRUE(caretShown());
    session.advance(530ms);
    EXPECT_FALSE(caretShown());
    session.advance(530ms);
    EXPECT_TRUE(caretShown());
    // A key shows it at once.
    session.advance(530ms);
    // The caret is in its hidden phase and Home does not move it, so it can only show again
    // because the key restarted the blink.
    key(VK_HOME);
    EXPECT_TRUE(caretShown());
    SetFocus(other);
    session.pump();
    EXPECT_FALSE(caretShown());
    // One more phase without the focus: a blink still running would bring the caret back here.
    session.advance(530ms);
    EXPECT_FALSE(caretShown());
}

TEST_F(EditTest, ColoursComeFromTheParentAsAnEditOrAsAStatic) {
    // Set before the edit is made, because the first painting already asks the parent for its
    // colours. `parentProc` hands out the handle but does not own it.
    answerBrush = CreateSolidBrush(RGB(0xFF, 0xEE, 0xDD));
    HWND edit = make(WS_BORDER, "x");
    // Halfway along the field, well to the right of the single letter, so the pixel shows the
    // brush and not the text.
    EXPECT_EQ(session.screen().pixelAt(ParentX + EditX + 100, rowY), 0x00FFEEDDu)
        << "the parent's brush inside the field";
    ASSERT_FALSE(colourQuestions.empty());
    for (UINT question : colourQuestions)
        EXPECT_EQ(question, WM_CTLCOLOREDIT);
    colourQuestions.clear();
    EnableWindow(edit, FALSE);
    session.pump();
    ASSERT_FALSE(colourQuestions.empty());
    EXPECT_EQ(colourQuestions.back(), WM_CTLCOLORSTATIC);
    // Enabled again but read-only: the edit must go on asking as a static. Only the last question
    // counts, as it is asked with both changes in effect.
    colourQuestions.clear();
    EnableWindow(edit, TRUE);
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    session.pump();
    ASSERT_FALSE(colourQuestions.empty());
    EXPECT_EQ(colourQuestions.back(), WM_CTLCOLORSTATIC);
    // The edit goes before the brush it paints with, and the pointer is reset last, so that the
    // parent cannot answer with a deleted handle.
    DestroyWindow(edit);
    DeleteObject(answerBrush);
    answerBrush = nullptr;
}

// Four edits as a dialog shows them, at 96 and at 192 DPI, written as a PNG into the build
// directory for a look: plain, focused with its text selected, disabled, centred, a password.
class EditLookTest : public EditTest, public ::testing::WithParamInterface<int> {
protected:
    // `GetParam()` is a static member, so it may be called before the base that provides it has
    // been constructed.
    EditLookTest() : EditTest(GetParam()) {}
    // Converts a length given for 96 DPI: 24 stays 24 there and becomes 48 at 192.
    int scaled(int pixels) const { return pixels * GetParam() / 96; }
    // The screen pixel at client (x, y) of an edit made at (left, top) with WS_BORDER.
    std::uint32_t at(int left, int top, int x, int y) {
        // The 1 is the window border, which is not scaled, unlike the field frame inside the
        // client area.
        return session.screen().pixelAt(ParentX + left + 1 + x, ParentY + top + 1 + y);
    }
};

TEST_P(EditLookTest, FrameSelectionDisabledAndCentredText) {
    const int width = scaled(160);
    const int height = scaled(24);
    const int step = scaled(32);
    const int left = scaled(20);
    // Rows are 32 apart and the edits 24 high, both scaled, so neighbours never overlap.
    auto top = [&](int row) { return scaled(20) + row * step; };
    make(WS_BORDER | ES_AUTOHSCROLL, "12:34 時計", width, height, left, top(0), 11);
    HWND selected =
        make(WS_BORDER | ES_AUTOHSCROLL, "選択 selected", width, height, left, top(1), 12);
    HWND disabled = make(WS_BORDER | ES_AUTOHSCROLL, "disabled", width, height, left, top(2), 13);
    make(WS_BORDER | ES_CENTER | ES_AUTOHSCROLL, "30", width, height, left, top(3), 14);
    make(WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, "hidden", width, height, left, top(4), 15);
    EnableWindow(disabled, FALSE);
    SetFocus(selected);
    SendMessageA(selected, EM_SETSEL, 0, -1);
    session.pump();
    // The DPI is part of the name, so the two runs do not overwrite each other's picture.
    const std::string png =
        std::string(HLVRY_BINARY_DIR) + "/edit-look-" + std::to_string(GetParam()) + ".png";
    EXPECT_TRUE(session.screen().writePng(png));

    const int border = scaled(1);
    // A client row: the window border takes one pixel above and one below, so a height of 24 gives
    // (24 - 2) / 2 = 11.
    const int middle = (height - 2) / 2;
    const std::uint32_t white = onScreen(COLOR_WINDOW);
    // The frame: its line, doubled while focused.
    EXPECT_NE(at(left, top(0), 0, middle), white);
    EXPECT_EQ(at(left, top(0), border, middle), white);
    // The same column is background in the unfocused edit checked above and part of the frame in
    // this one; a second `border` further in, the field is background again.
    EXPECT_NE(at(left, top(1), border, middle), white) << "focused";
    EXPECT_EQ(at(left, top(1), 2 * border, middle), onScreen(COLOR_WINDOW));
    // The selection's highlight under the text.
    int highlighted = 0;
    // Glyphs cover part of the row, so the count is only a lower bound and not the width of the
    // selected text.
    for (int x = 0; x < width - 2; ++x)
        highlighted += at(left, top(1), x, middle) == onScreen(COLOR_HIGHLIGHT);
    EXPECT_GT(highlighted, scaled(20));
    // The disabled field on the face colour, its text grey.
    EXPECT_EQ(at(left, top(2), width - scaled(12), middle), onScreen(COLOR_BTNFACE));
    bool grey = false;
    // Searches the left half, where the text begins. One pixel of the pure text colour is enough,
    // since smoothed glyph edges have blended colours.
    for (int x = 0; x < width / 2; ++x)
        for (int y = 0; y < height - 2; ++y)
            grey = grey || at(left, top(2), x, y) == onScreen(COLOR_GRAYTEXT);
    EXPECT_TRUE(grey);
    // The centred text: as much room on its left as on its right, but for the glyphs' bearings.
    int first = -1, last = -1;
    // Leaves the frame out on all four sides, or it would count as text. Columns are visited from
    // left to right, so `first` keeps the smallest with ink and `last` ends at the largest.
    for (int x = 2 * border + 1; x < width - 2 - 2 * border - 1; ++x)
        for (int y = 2 * border; y < height - 2 - 2 * border; ++y)
            if (at(left, top(3), x, y) != white) {
                first = first < 0 ? x : first;
                last = x;
            }
    // With no ink both would still be -1 and the comparison below would mean nothing.
    ASSERT_GE(first, 0);
    const int inner = width - 2;
    // `first` counts the empty columns on the left and `inner - 1 - last` those on the right. At
    // 96 DPI the inner width is 158, so ink from 70 to 87 would leave 70 on both sides.
    EXPECT_NEAR(first, inner - 1 - last, scaled(3));
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditLookTest, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             // Test name suffixes may hold only letters, digits and underscores;
                             // these come out as At96 and At192.
                             return "At" + std::to_string(dpi.param);
                         });

} // namespace
