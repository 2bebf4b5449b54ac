// Message boxes on the headless display, driven from a timer while the box's modal loop runs:
// each button set's answers by click, Enter and Escape; the owner chain disabled while the box
// is open; the bell; the caption; the layout growing and wrapping with the text; and snapshots
// of the four icon kinds with a Japanese text at 96 and 192 DPI.
#include "platform/WinApi.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::HeadlessSession;

namespace {

// Calls the real MessageBoxA and answers it from the inside. Since that call returns only when the
// box closes, runBox() first sets two timers, which the box's own loop dispatches: one hands the
// box to the test's callback, the other ends a box that is still open. The timer callbacks capture
// nothing, so the test's callback reaches them through a global. Most tests share a fixture with
// one session and one owner window, while the DPI test builds its own session because the DPI is
// fixed at construction.
constexpr int NotClosed = 999; // what a box that the test had to end returns

std::function<void(HWND)> action; // what the test does once the box is open
HWND openBox = nullptr;

// Searches by the dialog class with any title, so it relies on no more than one dialog being open
// at a time.
HWND findBox() {
    return FindWindowA(WC_DIALOG, nullptr);
}

// Starts the box, lets `act` look at it and give it input, and returns its answer (NotClosed
// when the input did not close it).
int runBox(HWND owner, const char* text, const char* caption, UINT type,
           std::function<void(HWND)> act) {
    // Stored before the timers are set, since the first one reads it.
    action = std::move(act);
    openBox = nullptr;
    // With no window SetTimer picks the id itself and passes it to the callback. Killing that id
    // at once makes the timer fire a single time; otherwise it would repeat and call the action
    // again.
    const UINT_PTR actTimer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        openBox = findBox();
        if (openBox && action)
            action(openBox);
    });
    // The fallback for input that does not close the box, as with Escape on a Yes/No box.
    // NotClosed is 999, no button's id, so the result cannot be mistaken for an answer.
    const UINT_PTR endTimer = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (HWND box = findBox())
            EndDialog(box, NotClosed);
    });
    const int result = MessageBoxA(owner, text, caption, type);
    // A box answered early leaves the second timer pending, and it would then end the next box a
    // test opens. Both are killed here whether or not they have fired.
    KillTimer(nullptr, actTimer);
    KillTimer(nullptr, endTimer);
    // The stored callback usually refers to the caller's locals, so it must not be kept past this
    // call.
    action = nullptr;
    return result;
}

// Gives screen coordinates, which is what the display's click() expects.
POINT centreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Texts longer than 255 bytes are cut to fit the buffer.
std::string textOf(HWND window) {
    char b[256] = {};
    GetWindowTextA(window, b, sizeof b);
    return b;
}

// Supplies the session and a visible owner at (200, 150), 600 by 400; the layout test relies on
// those numbers.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "BoxOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "BoxOwner", "owner", WS_POPUP | WS_VISIBLE, 200, 150, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
        session.pump();
    }
    // Sends the key through the display instead of to a window, so it reaches the box only if the
    // box has the focus.
    void key(int vk) {
        session.screen().pressKey(vk);
        session.screen().releaseKey(vk);
    }

    HeadlessSession session;
    HWND owner = nullptr;
};

TEST_F(MessageBoxTest, EachButtonSetAnswersClicksEnterAndEscape) {
    // The default button changes Enter's answer and not Escape's. Escape gives IDCANCEL where
    // there is such a button and IDOK where OK stands alone; Yes/No and Abort/Retry/Ignore ignore
    // it.
    struct Case {
        UINT type;
        std::vector<int> buttons; // in the row, left to right
        int enter;                // the default
        int escape;               // NotClosed: Escape does nothing
    } const cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, IDYES, NotClosed},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, NotClosed},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY, NotClosed},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, NotClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        // A box can be answered once, so each button gets a box of its own, and Enter, Escape and
        // the close message get one each after that.
        for (int id : c.buttons) {
            SCOPED_TRACE(id);
            std::vector<int> row;
            const int result = runBox(owner, "Text", "Caption", c.type, [&](HWND box) {
                // Lower than any expected centre, so the first button passes the comparison.
                int lastX = -1;
                for (int b : c.buttons) {
                    HWND button = GetDlgItem(box, b);
                    // A failed assertion leaves only this callback. The box then stays open until
                    // runBox()'s second timer ends it, and the result check fails too.
                    ASSERT_NE(button, nullptr);
                    const POINT p = centreOf(button);
                    EXPECT_GT(p.x, lastX); // left to right
                    lastX = p.x;
                }
                const POINT p = centreOf(GetDlgItem(box, id));
                session.screen().click(1, p.x, p.y);
            });
            EXPECT_EQ(result, id);
        }
        EXPECT_EQ(runBox(owner, "Text", "Caption", c.type, [&](HWND) { key(VK_RETURN); }), c.enter);
        EXPECT_EQ(runBox(owner, "Text", "Caption", c.type, [&](HWND) { key(VK_ESCAPE); }),
                  c.escape);
        // The close box is Escape's.
        EXPECT_EQ(runBox(owner, "Text", "Caption", c.type,
                         [&](HWND box) { SendMessageA(box, WM_CLOSE, 0, 0); }),
                  c.escape);
    }
    EXPECT_FALSE(findBox());
}

TEST_F(MessageBoxTest, TheOwnerChainIsDisabledWhileTheBoxIsOpen) {
    // Makes a chain of three: the box is owned by tool, and tool by owner. Disabling only the
    // direct owner would leave the outer window usable.
    HWND tool = CreateWindowExA(0, "BoxOwner", "tool", WS_POPUP | WS_VISIBLE, 300, 200, 200, 100,
                                owner, nullptr, nullptr, nullptr);
    // Both start as true, so the checks fail if the callback never runs.
    bool ownerEnabled = true, toolEnabled = true;
    HWND boxOwner = nullptr;
    const int result = runBox(tool, "Text", "Caption", MB_OKCANCEL, [&](HWND box) {
        ownerEnabled = IsWindowEnabled(owner);
        toolEnabled = IsWindowEnabled(tool);
        boxOwner = GetWindow(box, GW_OWNER);
        key(VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxOwner, tool);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(toolEnabled);
    // Both windows must be usable again once the box has closed.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(tool));
}

TEST_F(MessageBoxTest, TheWarningKindsRingTheBell) {
    struct Case {
        UINT type;
        int rings;
    } const cases[] = {
        {MB_OK, 0},           {MB_ICONEXCLAMATION, 1}, {MB_ICONHAND, 1},
        {MB_ICONQUESTION, 0}, {MB_ICONASTERISK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The display's bell count keeps growing through the session, so each case compares the
        // difference.
        const int before = session.screen().bells();
        // These types name an icon but no button set, which means a lone OK button, so Enter gives
        // IDOK in every case.
        EXPECT_EQ(runBox(owner, "Text", "Caption", c.type, [&](HWND) { key(VK_RETURN); }), IDOK);
        EXPECT_EQ(session.screen().bells() - before, c.rings);
    }
    const int before = session.screen().bells();
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_ICONINFORMATION));
    // All three calls report success, but only two of them ring.
    EXPECT_EQ(session.screen().bells() - before, 2);
}

TEST_F(MessageBoxTest, CaptionTextAndRefusals) {
    std::string caption, text;
    // A null caption is replaced by "Error". The message is read from the control with id 0xFFFF
    // and must come back with its UTF-8 bytes unchanged.
    runBox(owner, "正の整数を入力してください。", nullptr, MB_OK, [&](HWND box) {
        caption = textOf(box);
        text = textOf(GetDlgItem(box, 0xFFFF));
        key(VK_RETURN);
    });
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "正の整数を入力してください。");
    runBox(owner, "Text", "Hlvry", MB_OK, [&](HWND box) {
        caption = textOf(box);
        key(VK_RETURN);
    });
    EXPECT_EQ(caption, "Hlvry");
    // No box for an unknown button set or an owner that is gone.
    EXPECT_EQ(MessageBoxA(owner, "Text", "Caption", 0x0000000F), 0);
    HWND gone = CreateWindowExA(0, "BoxOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(MessageBoxA(gone, "Text", "Caption", MB_OK), 0);
}

TEST_F(MessageBoxTest, BoxesLeaveNoWindowOrDrawingObjectBehind) {
    const auto run = [&](UINT type) {
        runBox(owner, "Text", "Caption", type, [&](HWND box) {
            // Forces a full paint before the box closes, so that objects made while drawing are
            // part of what the counts check.
            InvalidateRect(box, nullptr, TRUE);
            UpdateWindow(box);
            key(VK_RETURN);
        });
    };
    run(MB_ICONHAND); // the fonts made once for the process come now
    // Taken after the first box, so objects that are created once and kept do not count as left
    // behind.
    const std::size_t objects = gdi::liveObjectCount();
    const std::size_t windows = user::Desktop::instance().windowCount();
    for (UINT type : {MB_ICONHAND, MB_ICONQUESTION | MB_YESNO, MB_ICONEXCLAMATION | MB_OKCANCEL,
                      MB_ICONASTERISK | MB_RETRYCANCEL})
        run(type);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
}

// Screen rectangles copied while the box is open, because its controls are gone when runBox()
// returns. The icon is meaningful only for a box opened with an icon type.
struct Layout {
    RECT box{}, text{}, icon{}, ok{};
};

TEST_F(MessageBoxTest, TheBoxGrowsWithItsTextWrapsItAndSitsOnItsOwner) {
    const auto layoutOf = [&](const std::string& message, UINT type) {
        Layout l;
        runBox(owner, message.c_str(), "Caption", type, [&](HWND box) {
            GetWindowRect(box, &l.box);
            GetWindowRect(GetDlgItem(box, 0xFFFF), &l.text);
            GetWindowRect(GetDlgItem(box, 0x14), &l.icon);
            GetWindowRect(GetDlgItem(box, IDOK), &l.ok);
            key(VK_RETURN);
        });
        return l;
    };
    // Forty sentences of 48 characters make 1920, about 32 lines at sixty characters each, well
    // over the five line heights required below.
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "The interval must be a whole number of seconds. ";
    const Layout small = layoutOf("Short.", MB_OK | MB_ICONEXCLAMATION);
    const Layout medium = layoutOf("A somewhat longer message, still on one line.", MB_OK);
    const Layout large = layoutOf(paragraph, MB_OK | MB_ICONEXCLAMATION);
    std::string japanese; // no spaces to break at
    // Twelve times 14 characters give 168 without a space, so the text can wrap only if lines may
    // break between characters.
    for (int i = 0; i < 12; ++i)
        japanese += "正の整数を入力してください。";
    const Layout wrapped = layoutOf(japanese, MB_OK);
    const auto width = [](const RECT& r) { return r.right - r.left; };
    const auto height = [](const RECT& r) { return r.bottom - r.top; };
    EXPECT_GT(width(medium.box), width(small.box));
    EXPECT_EQ(height(medium.text), height(small.text));    // one line each
    EXPECT_GT(height(large.text), 5 * height(small.text)); // wrapped into many lines
    EXPECT_GT(height(large.box), height(small.box));
    // Wrapped at about sixty average characters: far narrower than the work area.
    EXPECT_LT(width(large.box), 1920 / 2);
    EXPECT_GT(width(large.text), 300);
    EXPECT_GT(height(wrapped.text), 2 * height(small.text));
    // Allows 16 pixels of slack, since lines of wide characters need not end where lines of words
    // do.
    EXPECT_LE(width(wrapped.text), width(large.text) + 16);
    // Inside the box: the icon left of the text, the button below both.
    for (const Layout* l : {&small, &large}) {
        EXPECT_LE(l->icon.right, l->text.left);
        EXPECT_GE(l->ok.top, std::max(l->text.bottom, l->icon.bottom));
        EXPECT_LE(l->ok.right, l->box.right);
        EXPECT_GE(l->text.left, l->box.left);
    }
    // The width at 96 DPI; the test of the four kinds checks how it scales.
    EXPECT_EQ(width(small.icon), 32);
    // Centred on the owner (200, 150, 600 x 400).
    const POINT c{(small.box.left + small.box.right) / 2, (small.box.top + small.box.bottom) / 2};
    // The owner's centre is 200 + 600 / 2 = 500 across and 150 + 400 / 2 = 350 down. One pixel is
    // allowed for halving odd sizes.
    EXPECT_NEAR(c.x, 500, 1);
    EXPECT_NEAR(c.y, 350, 1);
}

// Written out to be looked at: the four kinds, and a long text that wraps.
class MessageBoxLookTest : public ::testing::TestWithParam<int> {};

TEST_P(MessageBoxLookTest, TheFourIconsWithAJapaneseText) {
    const int dpi = GetParam();
    display::ScreenFacts facts;
    // Set before the session is built from these facts, so the boxes are laid out for this DPI
    // from the start.
    facts.dpi = dpi;
    HeadlessSession session(testing_support::utc(2026, 12, 20, 12, 0, 0), facts);
    const struct {
        UINT type;
        const char* name;
    } kinds[] = {{MB_ICONEXCLAMATION, "exclamation"},
                 {MB_ICONASTERISK | MB_OKCANCEL, "information"},
                 {MB_ICONQUESTION | MB_YESNOCANCEL, "question"},
                 {MB_ICONHAND | MB_ABORTRETRYIGNORE, "stop"}};
    for (const auto& kind : kinds) {
        RECT icon{};
        // With no owner window the box stands alone. The callback ends it with IDOK even where
        // there is no OK button, so the result only shows that the callback ran and the fallback
        // timer did not.
        const int result =
            runBox(nullptr, "正の整数を入力してください。", "Hlvry", kind.type, [&](HWND box) {
                GetWindowRect(GetDlgItem(box, 0x14), &icon);
                session.screen().writePng(std::string(HLVRY_BINARY_DIR "/messagebox-") + kind.name +
                                          "-" + std::to_string(dpi) + ".png");
                EndDialog(box, IDOK);
            });
        EXPECT_EQ(result, IDOK);
        // The icon scales with the DPI: 32 pixels at 96 and 64 at 192.
        EXPECT_EQ(icon.right - icon.left, 32 * dpi / 96);
    }
    // Mixes text that breaks at spaces, a blank line and a run without spaces, so one picture
    // shows all three. Apart from the picture nothing is checked here.
    std::string paragraph;
    for (int i = 0; i < 6; ++i)
        paragraph += "The interval is a whole number of seconds from 1 to 60. ";
    paragraph +=
        "\n\n正の整数を入力してください。正の整数を入力してください。正の整数を入力してください。"
        "正の整数を入力してください。";
    runBox(nullptr, paragraph.c_str(), "Hlvry", MB_ICONEXCLAMATION | MB_YESNO, [&](HWND box) {
        session.screen().writePng(std::string(HLVRY_BINARY_DIR "/messagebox-long-") +
                                  std::to_string(dpi) + ".png");
        EndDialog(box, IDYES);
    });
}

// Runs the test once for each DPI. The value is part of the picture names, so the second run does
// not overwrite the first one's files.
INSTANTIATE_TEST_SUITE_P(Dpi, MessageBoxLookTest, ::testing::Values(96, 192));

} // namespace
