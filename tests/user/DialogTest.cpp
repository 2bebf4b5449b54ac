// The dialog manager on the headless display, with stand-in controls (DialogProbes.h) in a
// template shaped like the program's options dialog: creation and layout in dialog units at
// two DPIs, the font, the item calls, WM_INITDIALOG's focus, the default button, Tab and the
// arrows, Enter, Escape and the close box, mnemonics, activation, compiled templates, and the
// standard buttons in a dialog with a snapshot. The modal loop is ModalLoopTest's.
#include "platform/WinApi.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/UiFont.h"
#include "tests/user/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dialog_tests;

namespace {

// A plain (not extended) template, written out by hand: caption "Classic", no font, an OK
// probe button and a probe static with the 16-bit id 65535.
std::vector<WORD> classicTemplate() {
    std::vector<WORD> t;
    // Template DWORDs are stored low word first and need just word alignment here, as the vector
    // is built in WORDs.
    auto dword = [&](DWORD v) {
        t.push_back(static_cast<WORD>(v & 0xFFFF));
        t.push_back(static_cast<WORD>(v >> 16));
    };
    auto text = [&](const std::string& s) {
        // Widening a char to a WORD gives correct UTF-16 for ASCII text, which is what this
        // template uses.
        for (char c : s)
            t.push_back(static_cast<WORD>(c));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION);
    dword(0);
    // The item count must match the number of item() calls below. The two closing zeros are
    // one-word markers for "no menu" and "the standard dialog class".
    t.insert(t.end(), {2, 0, 0, 80, 40, 0, 0}); // count, x, y, cx, cy, no menu, no class
    text("Classic");
    auto item = [&](DWORD style, WORD id, const char* cls, const char* title) {
        // Each item starts on a DWORD boundary counted from the start of the template. The header
        // takes 4 + 7 + 8 = 19 words here, the 8 being "Classic" and its terminator, so one zero
        // word brings the first item to word 20.
        if (t.size() % 2)
            t.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | style);
        dword(0);
        // A plain template has 16-bit ids, unlike the extended form with its 32-bit ones.
        t.insert(t.end(), {10, 10, 40, 14, id});
        text(cls);
        text(title);
        // A zero count: the item has no creation data.
        t.push_back(0);
    };
    item(WS_TABSTOP, IDOK, probes::ButtonClass, "OK");
    // 65535 is the 16-bit form of -1. The test that uses this template checks that it stays 65535
    // and is not sign-extended.
    item(0, 65535, probes::StaticClass, "");
    return t;
}

// Writes a template with the builder, parses the bytes and compares the fields. The title has a
// two-byte and a four-byte UTF-8 character; the second needs a surrogate pair in the template's
// UTF-16.
TEST_F(DialogTest, BuilderTemplatesReadBackFieldForField) {
    DialogTemplateBuilder b(WS_POPUP | DS_MODALFRAME, WS_EX_APPWINDOW, 3, 4, 100, 50,
                            "T\xC3\xAAte \xF0\x9F\x95\x90");
    b.font(9, "Sans", 700, true, 0);
    user::DialogItem icon;
    // Class and title are given as numbers here and as strings in the next item, so both encodings
    // are read back.
    icon.windowClass = DialogTemplateBuilder::number(user::StaticClassNumber);
    icon.title = DialogTemplateBuilder::number(128);
    icon.style = SS_ICON;
    icon.id = 0xFFFFFFFF;
    // Three bytes, an odd length: the next item can be read correctly only if writer and reader
    // both pad to the boundary.
    icon.creationData = {1, 2, 3};
    b.item(icon).item("msctls_updown32", "Spin1", 1000, WS_CHILD, -1, 2, 11, 11, WS_EX_CLIENTEDGE);
    const auto back = user::DialogTemplate::parse(b.get(), b.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->extended);
    user::DialogTemplate expected = b.description();
    expected.extended = true;
    EXPECT_EQ(back->title, expected.title);
    // The constructor was given no DS_SETFONT. The written template must have it once a font is
    // set, since a reader looks for the font fields only when that bit is there.
    EXPECT_EQ(back->style, expected.style | DS_SETFONT);
    EXPECT_EQ(back->exStyle, expected.exStyle);
    EXPECT_EQ(back->faceName, "Sans");
    EXPECT_EQ(back->weight, 700);
    EXPECT_TRUE(back->italic);
    EXPECT_EQ(back->pointSize, 9);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[0].windowClass, icon.windowClass);
    EXPECT_EQ(back->items[0].title, icon.title);
    EXPECT_EQ(back->items[0].id, icon.id);
    EXPECT_EQ(back->items[0].creationData, icon.creationData);
    EXPECT_EQ(back->items[1].windowClass.text, "msctls_updown32");
    EXPECT_EQ(back->items[1].title.text, "Spin1");
    // Coordinates are signed 16-bit values; read as unsigned, this would come back as 65535.
    EXPECT_EQ(back->items[1].x, -1);
    EXPECT_EQ(back->items[1].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // A template cut short is refused.
    EXPECT_FALSE(user::DialogTemplate::parse(b.get(), b.size() - 3));
}

// Everything a dialog made from the options template is, at 96 and at 192 DPI: the sizes in
// dialog units of its font, the place, the styles, the controls and what they were given.
class DialogLayoutTest : public DialogTest, public ::testing::WithParamInterface<int> {
protected:
    DialogLayoutTest() : DialogTest(GetParam()) {}
};

TEST_P(DialogLayoutTest, TheOptionsTemplateBecomesADialogInDialogUnitsOfItsFont) {
    const int dpi = GetParam();
    DialogTemplateBuilder b = optionsTemplate();
    // An icon static with its resource number for a title.
    user::DialogItem icon;
    icon.windowClass = DialogTemplateBuilder::name(probes::StaticClass);
    icon.title = DialogTemplateBuilder::number(128);
    icon.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    icon.x = 14, icon.y = 36, icon.cx = 21, icon.cy = 23;
    b.item(icon);
    // The 77 is the creation parameter, which has to arrive as the lParam of WM_INITDIALOG.
    ASSERT_TRUE(makeModeless(b, nullptr, 77));
    EXPECT_EQ(seen.initParam, 77);

    char name[16] = {};
    GetClassNameA(dialog, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
    // The template's extended style has only WS_EX_APPWINDOW; this bit comes from DS_MODALFRAME.
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_TRUE(IsWindowVisible(dialog));

    // The font: the template's face and size at the display's DPI, anti-aliased.
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    // Points to pixels, rounded to the nearest: (768 + 36) / 72 = 11 at 96 DPI and (1536 + 36) /
    // 72 = 21 at 192. The minus sign asks for a character height rather than a cell height.
    EXPECT_EQ(lf.lfHeight, -((8 * dpi + 36) / 72));
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);

    // Base units: the font's height, and a width that is a plausible average letter.
    RECT unit{0, 0, 4, 8};
    // Four horizontal units make one base width and eight vertical units one base height, so
    // mapping a 4 by 8 rectangle yields the base units themselves.
    ASSERT_TRUE(MapDialogRect(dialog, &unit));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE letters{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // The font belongs to the dialog, so it is taken out of the device context before that is
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(unit.bottom, tm.tmHeight);
    // The average width of 52 letters, rounded: a total of 338 pixels gives 338 / 26 = 13, then
    // (13 + 1) / 2 = 7 for an average of 6.5.
    EXPECT_EQ(unit.right, (letters.cx / 26 + 1) / 2);

    auto px = [&](int left, int top, int right, int bottom) {
        RECT r{left, top, right, bottom};
        MapDialogRect(dialog, &r);
        return r;
    };
    // The template's 236 by 224 units are the size of the client area; caption and frame are added
    // around it.
    const RECT client = clientRect(dialog);
    const RECT expectedClient = px(0, 0, 236, 224);
    EXPECT_EQ(client.right, expectedClient.right);
    EXPECT_EQ(client.bottom, expectedClient.bottom);
    // Checks the width by plain arithmetic as well, since px() goes through MapDialogRect and
    // would share an error in it. At a base width of 6 pixels, (1416 + 2) / 4 = 354.
    EXPECT_EQ(client.right, (236 * unit.right + 2) / 4);

    // Centred in the work area without an owner.
    const RECT frame = windowRect(dialog);
    // The tolerance of one pixel allows for a frame of odd size, whose centre falls between two
    // pixels.
    EXPECT_NEAR((frame.left + frame.right) / 2, 960, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, 520, 1);

    struct Expected {
        int id;
        RECT units;
    };
    // The units are edges, not sizes: OK at 175, 29 with size 50 by 14 ends at 225, 43.
    for (const Expected& e :
         {Expected{IDOK, {175, 29, 225, 43}}, Expected{IdInterval, {176, 122, 201, 134}},
          Expected{IdShowDate, {19, 142, 111, 152}}}) {
        HWND control = GetDlgItem(dialog, e.id);
        ASSERT_TRUE(control) << e.id;
        const RECT r = childRect(control);
        const RECT want = px(e.units.left, e.units.top, e.units.right, e.units.bottom);
        EXPECT_EQ(r.left, want.left) << e.id;
        EXPECT_EQ(r.top, want.top) << e.id;
        EXPECT_EQ(r.right, want.right) << e.id;
        EXPECT_EQ(r.bottom, want.bottom) << e.id;
        EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_CHILD);
        EXPECT_EQ(GetDlgCtrlID(control), e.id);
    }
    // Every control got the dialog's font; the icon its number as text.
    int controls = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++controls)
        EXPECT_EQ(probes::records()[c].font, font);
    // Eighteen controls from addOptionsControls and the icon.
    EXPECT_EQ(controls, 19);
    HWND last = GetWindow(dialog, GW_CHILD); // the last one made is on top
    char text[16] = {};
    GetWindowTextA(last, text, sizeof text);
    EXPECT_STREQ(text, "#128");
}

INSTANTIATE_TEST_SUITE_P(Dpi, DialogLayoutTest, ::testing::Values(96, 192));

TEST_F(DialogTest, ItemCallsReachControlsByIdentifier) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
    EXPECT_EQ(GetDlgCtrlID(dialog), 0); // a top-level window has no identifier

    EXPECT_TRUE(SetDlgItemTextA(dialog, IdFaceName, "Arial"));
    char text[8] = {};
    EXPECT_EQ(GetDlgItemTextA(dialog, IdFaceName, text, sizeof text), 5u);
    EXPECT_STREQ(text, "Arial");
    // For an unknown identifier the call must also empty the buffer, which still holds "Arial"
    // from the call before.
    EXPECT_EQ(GetDlgItemTextA(dialog, 4242, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");

    struct IntCase {
        const char* text;
        BOOL isSigned;
        bool ok;
        UINT value;
    };
    // The cases sit on both sides of the limits: 4294967295 fits an unsigned value and one more
    // does not; 2147483647 and -2147483648 are the signed ends. Blanks around a number are
    // accepted, while blanks inside, trailing letters and a lone sign are refused with 0.
    for (const IntCase& c :
         {IntCase{"42", FALSE, true, 42}, IntCase{"  7 ", FALSE, true, 7},
          IntCase{"-15", TRUE, true, static_cast<UINT>(-15)}, IntCase{"+15", TRUE, true, 15},
          IntCase{"-15", FALSE, false, 0}, IntCase{"4294967295", FALSE, true, 4294967295u},
          IntCase{"4294967296", FALSE, false, 0}, IntCase{"2147483647", TRUE, true, 2147483647u},
          IntCase{"2147483648", TRUE, false, 0}, IntCase{"-2147483648", TRUE, true, 0x80000000u},
          IntCase{"", FALSE, false, 0}, IntCase{"12a", FALSE, false, 0},
          IntCase{"1 2", FALSE, false, 0}, IntCase{"-", TRUE, false, 0}}) {
        SetDlgItemTextA(dialog, IdInterval, c.text);
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails the check.
        BOOL translated = !c.ok;
        EXPECT_EQ(GetDlgItemInt(dialog, IdInterval, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated != FALSE, c.ok) << c.text;
    }
    EXPECT_EQ(GetDlgItemInt(dialog, IdInterval, nullptr, FALSE), 0u); // no flag to fill is fine
    SetDlgItemInt(dialog, IdInterval, static_cast<UINT>(-3), TRUE);
    GetDlgItemTextA(dialog, IdInterval, text, sizeof text);
    EXPECT_STREQ(text, "-3");
    // Above the signed maximum: written as a signed number it would read -294967296.
    SetDlgItemInt(dialog, IdInterval, 4000000000u, FALSE);
    EXPECT_EQ(GetDlgItemInt(dialog, IdInterval, nullptr, FALSE), 4000000000u);

    EXPECT_TRUE(CheckDlgButton(dialog, IdUseBitmap, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdUseBitmap), BST_CHECKED);
    // Checks the last identifier in the range 1002 to 1012 and clears the other radio button in
    // it.
    EXPECT_TRUE(CheckRadioButton(dialog, IdShape, IdScroll, IdScroll));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdScroll), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdShape), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IdScroll, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DialogTest, TabAndGroupOrderWrapOverVisibleEnabledControls) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    auto ids = [&](HWND from, BOOL previous, auto next, int count) {
        std::vector<int> out;
        for (HWND at = from; count-- > 0;) {
            at = next(dialog, at, previous);
            out.push_back(GetDlgCtrlID(at));
        }
        return out;
    };
    const std::vector<int> tabOrder{IdSecColorRef, IdInterval,    IDOK,         IDCANCEL,
                                    IdShape,       IdPicturePath, IdPictureRef, IdUseBitmap,
                                    IdShowDate,    IdFontRef};
    HWND fontRef = GetDlgItem(dialog, IdFontRef);
    EXPECT_EQ(ids(fontRef, FALSE, GetNextDlgTabItem, 10), tabOrder);
    EXPECT_EQ(ids(fontRef, TRUE, GetNextDlgTabItem, 2),
              (std::vector<int>{IdShowDate, IdUseBitmap}));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), fontRef);
    // Hidden and disabled controls are passed over.
    ShowWindow(GetDlgItem(dialog, IdSecColorRef), SW_HIDE);
    EnableWindow(GetDlgItem(dialog, IdInterval), FALSE);
    EXPECT_EQ(ids(fontRef, FALSE, GetNextDlgTabItem, 1), std::vector<int>{IDOK});

    // The picture group runs from "Shape" to before the next WS_GROUP control, round.
    HWND shape = GetDlgItem(dialog, IdShape);
    EXPECT_EQ(ids(shape, FALSE, GetNextDlgGroupItem, 4),
              (std::vector<int>{IdPicturePath, IdPictureRef, IdScroll, IdShape}));
    EXPECT_EQ(ids(shape, TRUE, GetNextDlgGroupItem, 2), (std::vector<int>{IdScroll, IdPictureRef}));
    // A control alone in its group is its own next.
    HWND faceName = GetDlgItem(dialog, IdFaceName);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, faceName, FALSE), faceName);
    // The last group ends with the dialog: "Today" and the check box after it.
    HWND today = GetDlgItem(dialog, IdToday);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, today, FALSE), GetDlgItem(dialog, IdShowDate));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, IdShowDate), FALSE), today);
}

TEST_F(DialogTest, InitDialogFocusesTheFirstTabStopOnlyWhenAskedTo) {
    // TRUE: the focus goes to the control in wParam, the first tab stop.
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    EXPECT_EQ(seen.initFocus, GetDlgItem(dialog, IdFontRef));
    EXPECT_EQ(focusedId(), IdFontRef);
    // The fixture holds one handle, so this dialog goes before the next replaces it.
    DestroyWindow(dialog);

    // An edit first has its whole text selected.
    DialogTemplateBuilder editFirst(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 40, "");
    editFirst.item(probes::EditClass, "12", IdInterval, WS_TABSTOP, 5, 5, 40, 12);
    ASSERT_TRUE(makeModeless(editFirst));
    EXPECT_EQ(focusedId(), IdInterval);
    // 0 and -1 as start and end are the edit control's way to say "all the text".
    EXPECT_EQ(probes::records()[GetFocus()].selection, MAKELPARAM(0, -1));
    DestroyWindow(dialog);

    // FALSE: the dialog procedure placed the focus itself; it stays there.
    seen.initAnswer = FALSE;
    seen.initFocusTo = IdPicturePath;
    ASSERT_TRUE(makeModeless(b));
    EXPECT_EQ(focusedId(), IdPicturePath);
}

// Keys typed ahead (a busy program reads them from the display in one go) each go to the control
// the keys before them moved the focus to, as typed one at a time.
TEST_F(DialogTest, KeysTypedAheadFollowTheFocusTheFirstOnesMoved) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    seen.endOnCommand = false;
    for (int i = 0; i < 3; ++i) {
        session.screen().pressKey(VK_TAB);
        session.screen().releaseKey(VK_TAB);
    }
    session.screen().pressKey(VK_RETURN);
    session.screen().releaseKey(VK_RETURN);
    session.pump();
    EXPECT_EQ(focusedId(), IDOK);
    EXPECT_EQ(seen.commands, std::vector<int>{IDOK});
}

TEST_F(DialogTest, TheFirstDefaultPushButtonIsTheDefaultAndTheFocusedButtonLooksIt) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    // The low word is the default button's identifier and the high word says that there is one.
    // Cancel has the default style too, but comes later in the template.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(IDOK, DC_HASDEFID));
    // The focus is on a push button: that one looks default, OK and Cancel plain.
    EXPECT_EQ(buttonKind(IdFontRef), BS_DEFPUSHBUTTON);
    EXPECT_EQ(buttonKind(IDOK), BS_PUSHBUTTON);
    EXPECT_EQ(buttonKind(IDCANCEL), BS_PUSHBUTTON);
    key(VK_RETURN);
    // Enter presses the focused push button, not the default one. This id does not end the dialog,
    // so endOnCommand can still be set here.
    EXPECT_EQ(seen.commands, std::vector<int>{IdFontRef});

    // Off the buttons the default button looks default again, and Enter presses it.
    key(VK_TAB);
    key(VK_TAB);
    // The two Tabs went over the second "Ref..." button to the interval edit.
    EXPECT_EQ(focusedId(), IdInterval);
    EXPECT_EQ(buttonKind(IdFontRef), BS_PUSHBUTTON);
    EXPECT_EQ(buttonKind(IDOK), BS_DEFPUSHBUTTON);
    // The next Enter sends IDOK, which would end the dialog while the test still needs it.
    seen.endOnCommand = false;
    seen.commands.clear();
    key(VK_RETURN);
    EXPECT_EQ(seen.commands, std::vector<int>{IDOK});

    // DM_SETDEFID moves the default and its look.
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDCANCEL);
    // The focus is still in the edit, so the look follows the new default at once.
    EXPECT_EQ(buttonKind(IDOK), BS_PUSHBUTTON);
    EXPECT_EQ(buttonKind(IDCANCEL), BS_DEFPUSHBUTTON);
    key(VK_RETURN);
    EXPECT_EQ(seen.commands, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(DialogTest, TabArrowsEscapeAndTheCloseBoxDriveTheOptionsDialog) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    seen.endOnCommand = false;
    std::vector<int> visited;
    for (int i = 0; i < 10; ++i) {
        key(VK_TAB);
        visited.push_back(focusedId());
    }
    EXPECT_EQ(visited,
              (std::vector<int>{IdSecColorRef, IdInterval, IDOK, IDCANCEL, IdShape, IdPicturePath,
                                IdPictureRef, IdUseBitmap, IdShowDate, IdFontRef}));
    // Moving into an edit selected its text.
    EXPECT_EQ(probes::records()[GetDlgItem(dialog, IdPicturePath)].selection, MAKELPARAM(0, -1));
    withKey(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focusedId(), IdShowDate);

    // Arrows go round the group; a radio button reached is clicked, others only focused.
    SetFocus(GetDlgItem(dialog, IdScroll));
    key(VK_DOWN);
    EXPECT_EQ(focusedId(), IdShape);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdShape), BST_CHECKED);
    key(VK_UP);
    EXPECT_EQ(focusedId(), IdScroll);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdScroll), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdShape), BST_UNCHECKED);
    key(VK_LEFT);
    EXPECT_EQ(focusedId(), IdPictureRef);
    EXPECT_EQ(probes::records()[GetDlgItem(dialog, IdPictureRef)].clicks, 0);
    // An edit keeps its arrows.
    SetFocus(GetDlgItem(dialog, IdPicturePath));
    key(VK_DOWN);
    EXPECT_EQ(focusedId(), IdPicturePath);
    // Tab into the radio group lands on its checked radio, "Scroll", not on the tab stop.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    key(VK_TAB);
    EXPECT_EQ(focusedId(), IdScroll);

    key(VK_ESCAPE);
    session.screen().requestClose(session.surfaceOf(dialog));
    session.pump();
    EXPECT_EQ(seen.commands, (std::vector<int>{IdShape, IdScroll, IDCANCEL, IDCANCEL}));
    EXPECT_TRUE(IsWindow(dialog)); // closing is the dialog procedure's business

    // With Cancel disabled, neither Escape nor the close box cancels.
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    seen.commands.clear();
    key(VK_ESCAPE);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(seen.commands.empty());
}

TEST_F(DialogTest, DefDlgProcAnswersWithTheMessageResultOrTheProceduresOwnValue) {
    constexpr UINT Ask = WM_USER + 50;
    static HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3)); // kept for the process
    const auto proc = [](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == Ask) {
            SetWindowLongPtrA(d, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        if (message == WM_CTLCOLORBTN)
            return reinterpret_cast<INT_PTR>(brush);
        return FALSE;
    };
    DialogTemplateBuilder b(WS_POPUP, 0, 0, 0, 50, 20, "");
    ASSERT_TRUE(dialog = CreateDialogIndirectParamA(nullptr, b.get(), nullptr, proc, 0));
    EXPECT_EQ(SendMessageA(dialog, Ask, 0, 0), 1234);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORBTN, 0, 0), reinterpret_cast<LRESULT>(brush));
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC),
              reinterpret_cast<LONG_PTR>(static_cast<DLGPROC>(proc)));
    SetWindowLongPtrA(dialog, DWLP_USER, 99);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 99);
}

TEST_F(DialogTest, ADsControlDialogIsAChildAtItsTemplatePosition) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DialogHost";
    RegisterClassA(&wc);
    owner = CreateWindowExA(0, "DialogHost", "host", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
    DialogTemplateBuilder b(WS_VISIBLE | DS_CONTROL | DS_SETFONT, 0, 8, 16, 100, 40, "");
    b.font(8, "MS Sans Serif");
    b.item(probes::ButtonClass, "OK", IDOK, WS_TABSTOP, 5, 5, 40, 14);
    ASSERT_TRUE(makeModeless(b, owner));
    EXPECT_EQ(GetParent(dialog), owner);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    RECT at{8, 16, 108, 56};
    MapDialogRect(dialog, &at);
    const RECT r = childRect(dialog);
    EXPECT_EQ(r.left, at.left);
    EXPECT_EQ(r.top, at.top);
    EXPECT_EQ(r.right, at.right);
    EXPECT_EQ(r.bottom, at.bottom);
}

TEST_F(DialogTest, AControlThatWantsTabKeepsIt) {
    DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 60, "");
    b.item(probes::TabEaterClass, "", 10, WS_TABSTOP, 5, 5, 40, 12);
    b.item(probes::ButtonClass, "OK", IDOK, WS_TABSTOP, 5, 20, 40, 12);
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    EXPECT_EQ(focusedId(), 10);
    key(VK_TAB);
    EXPECT_EQ(focusedId(), 10);
    // With a lParam of FALSE, wParam is a direction and 0 means the next tab stop. The message
    // moves the focus even from a control that keeps the Tab key.
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(focusedId(), IDOK);
    // With a lParam of TRUE, wParam is the handle of the control to focus.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 10)), TRUE);
    EXPECT_EQ(focusedId(), 10);
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsFocusWhatFollowsThem) {
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    seen.endOnCommand = false;
    // Alt+C: "S&croll" is focused and clicked.
    withKey(VK_MENU, 'C', "c");
    // "Cancel" has no ampersand, so the letter C belongs to "S&croll" alone.
    EXPECT_EQ(focusedId(), IdScroll);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdScroll), BST_CHECKED);
    // The letter alone works where the focused control takes no characters.
    key('U', "u");
    EXPECT_EQ(focusedId(), IdUseBitmap);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IdUseBitmap), BST_CHECKED);
    // The label "&Point :" focuses the next tab stop after it: "Shape".
    withKey(VK_MENU, 'P', "p");
    // The two group boxes between the label and "S&hape" are no tab stops and are passed over.
    EXPECT_EQ(focusedId(), IdShape);
    // In an edit the letter is typing, not a mnemonic.
    SetFocus(GetDlgItem(dialog, IdInterval));
    key('U', "u");
    EXPECT_EQ(focusedId(), IdInterval);
    // "S&hape" is missing from the list: a label's mnemonic moves the focus but does not click
    // what it reaches.
    EXPECT_EQ(seen.commands, (std::vector<int>{IdScroll, IdUseBitmap}));
}

TEST_F(DialogTest, TheFocusedControlComesBackWithTheActivation) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DialogOther";
    RegisterClassA(&wc);
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    SetFocus(GetDlgItem(dialog, IdPicturePath));
    // Kept in the fixture's owner member so that the destructor destroys it; it does not own the
    // dialog. Being created visible, it takes the activation.
    owner = CreateWindowExA(0, "DialogOther", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                            nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_NE(focusedId(), IdPicturePath);
    SetActiveWindow(dialog);
    // The dialog has to remember its focused control when it loses the activation and restore it
    // here, not start again at the first tab stop.
    EXPECT_EQ(focusedId(), IdPicturePath);
}

TEST_F(DialogTest, CompiledTemplatesOfBothLayoutsRun) {
    ASSERT_TRUE(dialog =
                    CreateDialogParamA(nullptr, MAKEINTRESOURCEA(401), nullptr, recordingProc, 0));
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_EQ(focusedId(), 10);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELPARAM(11, DC_HASDEFID));
    // The modal run below shows the same resource and finds its window by caption, so this one
    // must not be there any more.
    DestroyWindow(dialog);

    // The same resource run modally.
    const UINT_PTR closer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        // Ends the dialog from outside its procedure, with a value that is no button's identifier,
        // to show that the result is passed on as given.
        EndDialog(FindWindowA("#32770", "Compiled"), 4);
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(401), nullptr, recordingProc, 0), 4);
    KillTimer(nullptr, closer);

    // A plain template without a font lays out in the UI font's units.
    const std::vector<WORD> classic = classicTemplate();
    // The dialog exists only while the modal call runs, so its checks are made in the timer
    // callback, which ends the dialog when they are done.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND d = FindWindowA("#32770", "Classic");
        RECT unit{0, 0, 4, 8};
        MapDialogRect(d, &unit);
        const LONG base = GetDialogBaseUnits();
        // The low word of the base units is the width and the high word the height.
        EXPECT_EQ(unit.right, LOWORD(base));
        EXPECT_EQ(unit.bottom, HIWORD(base));
        EXPECT_EQ(SendMessageA(d, WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(user::defaultControlFont()));
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 65535)), 65535);
        EndDialog(d, 9);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(classic.data()),
                                      nullptr, recordingProc, 0),
              9);
    KillTimer(nullptr, timer);
    // A dialog that cannot be created returns -1, without the procedure having ended anything.
    EXPECT_EQ(DialogBoxParamA(nullptr, "NoSuchDialog", nullptr, recordingProc, 0), -1);
}

TEST_F(DialogTest, AMissingFaceFallsBackToTheDesktopSansSerif) {
    // The dialog font of a face that is not installed measures as the UI font's family does.
    auto measure = [](HFONT font) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE s{};
        GetTextExtentPoint32A(dc, "Version Info. & Clock Option", 28, &s);
        SelectObject(dc, old);
        DeleteDC(dc);
        return s.cx;
    };
    // -11 is the height that 8 points give at the fixture's 96 DPI, so equal text widths mean the
    // same family at the same size.
    HFONT sans = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                             ANTIALIASED_QUALITY, 0, "sans-serif");
    for (const char* face : {"MS Sans Serif", "No Such Face At All"}) {
        DialogTemplateBuilder b(WS_POPUP, 0, 0, 0, 50, 20, "");
        b.font(8, face);
        ASSERT_TRUE(makeModeless(b));
        EXPECT_EQ(measure(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0))),
                  measure(sans))
            << face;
        // Each round stores a new handle in the fixture, so the dialog is destroyed before the
        // next face is tried.
        DestroyWindow(dialog);
    }
    // This font was created by the test; the dialogs' fonts are left to the dialogs.
    DeleteObject(sans);
}

// The standard buttons and statics in a dialog: the keyboard of the dialog manager working
// through them, and what it looks like (a PNG snapshot at each DPI, in the build folder).
class RealControlsTest : public DialogTest, public ::testing::WithParamInterface<int> {
protected:
    // A screen little larger than the dialog, so that the snapshot shows it well.
    RealControlsTest() : DialogTest(GetParam(), {300 * GetParam() / 96, 200 * GetParam() / 96}) {}
};

TEST_P(RealControlsTest, KeysWorkThroughTheStandardButtons) {
    const int dpi = GetParam();
    DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                            0, 150, 80, "Buttons");
    b.font(8, "MS Sans Serif");
    b.item("BUTTON", "Mode", -1, BS_GROUPBOX, 5, 3, 80, 40);
    b.item("BUTTON", "&Alpha", 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 14, 60, 10);
    b.item("BUTTON", "&Beta", 11, BS_AUTORADIOBUTTON, 10, 27, 60, 10);
    b.item("BUTTON", "&Check", 12, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 10, 50, 70, 10);
    b.item("STATIC", "&Label", -1, SS_LEFT | WS_GROUP, 10, 64, 40, 8);
    b.item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 95, 8, 50, 14);
    b.item("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 95, 26, 50, 14);
    ASSERT_TRUE(makeModeless(b));
    routeKeysToDialog();
    seen.endOnCommand = false;
    CheckRadioButton(dialog, 10, 11, 10);
    EXPECT_EQ(focusedId(), 10);

    key(VK_DOWN); // the next radio is focused and, clicked, takes the check
    EXPECT_EQ(focusedId(), 11);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 10), BST_UNCHECKED);
    withKey(VK_MENU, 'C', "c");
    EXPECT_EQ(focusedId(), 12);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_CHECKED);
    key(VK_SPACE, " "); // the check box's own key
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_UNCHECKED);
    withKey(VK_MENU, 'L', "l"); // the label sends the focus on to OK
    EXPECT_EQ(focusedId(), IDOK);
    key(VK_TAB);
    EXPECT_EQ(focusedId(), IDCANCEL);
    // The focused Cancel looks default, OK plain; Enter presses Cancel.
    EXPECT_TRUE(SendDlgItemMessageA(dialog, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(SendDlgItemMessageA(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    key(VK_RETURN);
    withKey(VK_SHIFT, VK_TAB);
    key(VK_RETURN);
    EXPECT_EQ(seen.commands, (std::vector<int>{11, 12, 12, IDCANCEL, IDOK}));

    // A click moves the default look as the keys do.
    auto clickOn = [&](int id) {
        const RECT c = windowRect(GetDlgItem(dialog, id));
        session.screen().click(1, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
        session.pump();
    };
    auto looksDefault = [&](int id) {
        return (SendDlgItemMessageA(dialog, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    clickOn(IDCANCEL);
    EXPECT_EQ(focusedId(), IDCANCEL);
    EXPECT_TRUE(looksDefault(IDCANCEL));
    EXPECT_FALSE(looksDefault(IDOK));
    clickOn(12);
    EXPECT_FALSE(looksDefault(IDCANCEL));
    EXPECT_TRUE(looksDefault(IDOK));
    SetFocus(GetDlgItem(dialog, IDOK));
    session.pump();

    session.pump();
    EXPECT_TRUE(session.screen().writePng(std::string(HLVRY_BINARY_DIR) + "/dialog-buttons-" +
                                          std::to_string(dpi) + ".png"));
    // The dialog's background is the button face.
    RECT r = windowRect(GetDlgItem(dialog, IDCANCEL));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(session.screen().pixelAt(r.right + 2, r.bottom + 2),
              static_cast<std::uint32_t>((GetRValue(face) << 16) | (GetGValue(face) << 8) |
                                         GetBValue(face)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, RealControlsTest, ::testing::Values(96, 192));

TEST_F(DialogTest, DialogsLeaveNoWindowOrGdiObjectBehind) {
    user::defaultControlFont(); // made once for the process
    const std::size_t objects = gdi::ObjectTable::instance().liveCount();
    DialogTemplateBuilder b = optionsTemplate();
    ASSERT_TRUE(makeModeless(b));
    DestroyWindow(dialog);
    // A procedure that claims every message still gets a dialog that is made and cleaned up.
    const auto greedy = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return TRUE; };
    ASSERT_TRUE(dialog = CreateDialogIndirectParamA(nullptr, b.get(), nullptr, greedy, 0));
    DestroyWindow(dialog);
    // A control whose class does not exist fails the whole dialog, and cleans up.
    DialogTemplateBuilder broken = optionsTemplate();
    broken.item("NoSuchClass", "", 5, 0, 0, 0, 10, 10);
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, broken.get(), nullptr, recordingProc, 0),
              nullptr);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, broken.get(), nullptr, recordingProc, 0), -1);
    EXPECT_EQ(gdi::ObjectTable::instance().liveCount(), objects);
    EXPECT_TRUE(user::Desktop::instance().topLevels().empty());
}

} // namespace
