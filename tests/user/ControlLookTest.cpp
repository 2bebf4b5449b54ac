// A panel of every kind of button and static, at 96 and at 192 DPI: written as a PNG into the
// build directory (controls-96.png, controls-192.png) to be looked at, and checked for what
// must hold at any DPI: the marks grow with it, and their round edges are smoothed.
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/WinApi.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "platform/user/internal/UiFont.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using testing_support::HeadlessSession;
using testing_support::utc;

namespace {

// The controls in makePanel must stay inside this: the lowest ends at 262 + 34 = 296 and the
// rightmost at 236 + 210 = 446.
constexpr int PanelWidth = 460, PanelHeight = 300; // at 96 DPI

// A static asks its parent for a background brush with WM_CTLCOLORSTATIC, passing its own handle
// in lParam. Only the control with id 99 gets the orange one; the others take the default.
LRESULT panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The control paints with the brush after this procedure has returned, so it must not be
    // deleted here. One brush serves the panels of both DPI values.
    static HBRUSH swatch = CreateSolidBrush(RGB(230, 120, 40)); // kept for the process
    if (message == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == 99)
        return reinterpret_cast<LRESULT>(swatch);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles only: the caller destroys `window`, which takes the two children with it. These two are
// kept because the test reads their pixels.
struct Panel {
    HWND window = nullptr;
    HWND checked = nullptr; // a checked check box
    HWND radio = nullptr;   // a checked radio button
};

// Builds the whole panel in 96 DPI coordinates, scales each one, sets the states, then shows and
// paints it. On return the session's screen holds the finished picture.
Panel makePanel(HeadlessSession& session, int dpi) {
    // Multiplies before dividing, so that the integer division loses less than one pixel: 22 at
    // 192 DPI gives 22 * 192 / 96 = 44.
    auto s = [dpi](int v) { return v * dpi / user::BaseDpi; };
    WNDCLASSA wc{};
    wc.lpfnWndProc = panelProc;
    wc.lpszClassName = "ControlPanel";
    // A class background may be a system colour index plus one; the one is added so that index 0
    // is not taken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
    Panel p;
    p.window = CreateWindowExA(0, "ControlPanel", "panel", WS_POPUP, 0, 0, s(PanelWidth),
                               s(PanelHeight), nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, hence the cast. Position and
    // size are scaled here, so callers pass plain 96 DPI numbers.
    auto add = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                   int id = 0) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, s(x), s(y), s(w), s(h),
                               p.window, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    };
    add(WC_BUTTONA, "&Options", BS_GROUPBOX, 10, 6, 210, 200);
    // WS_GROUP starts the radio group here, and the next WS_GROUP, on "Show &seconds", ends it:
    // the three radio buttons between form one group. A control added among them becomes part of
    // it.
    add(WC_BUTTONA, "&Digital", BS_AUTORADIOBUTTON | WS_GROUP, 22, 26, 180, 20);
    p.radio = add(WC_BUTTONA, "&Analog", BS_AUTORADIOBUTTON, 22, 48, 180, 20);
    SendMessageA(p.radio, BM_SETCHECK, BST_CHECKED, 0);
    HWND disabledRadio =
        add(WC_BUTTONA, "Disabled radio", BS_AUTORADIOBUTTON | WS_DISABLED, 22, 70, 180, 20);
    (void)disabledRadio;
    p.checked = add(WC_BUTTONA, "Show &seconds", BS_AUTOCHECKBOX | WS_GROUP, 22, 96, 180, 20);
    SendMessageA(p.checked, BM_SETCHECK, BST_CHECKED, 0);
    add(WC_BUTTONA, "Show &date", BS_AUTOCHECKBOX, 22, 118, 180, 20);
    // Needs a three-state style: the indeterminate mark set next does not exist for a plain check
    // box.
    HWND mixed = add(WC_BUTTONA, "Some of them", BS_AUTO3STATE, 22, 140, 180, 20);
    SendMessageA(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
    // A disabled box takes no clicks, so its mark has to come from the message below. The doubled
    // && draws a single ampersand instead of underlining a letter.
    HWND off =
        add(WC_BUTTONA, "Disabled && checked", BS_AUTOCHECKBOX | WS_DISABLED, 22, 162, 180, 20);
    SendMessageA(off, BM_SETCHECK, BST_CHECKED, 0);
    add(WC_BUTTONA, "Text on the left", BS_AUTOCHECKBOX | BS_LEFTTEXT, 22, 182, 180, 20);

    add(WC_STATICA, "Colour:", SS_LEFT, 236, 14, 60, 16);
    // Id 99 is the one panelProc answers with its brush, and the empty text leaves the colour
    // uncovered.
    add(WC_STATICA, "", SS_LEFT | SS_SUNKEN, 300, 12, 40, 18, 99);
    // For SS_ICON the text names an icon resource, "#128" being number 128. It is looked up in the
    // module given at creation, which is why `add` passes the program's handle.
    add(WC_STATICA, "#128", SS_ICON, 360, 10, 32, 32);
    add(WC_STATICA, "Centred text that wraps over two lines", SS_CENTER, 236, 48, 210, 34);
    add(WC_STATICA, "Right", SS_RIGHT, 236, 86, 210, 16);
    add(WC_STATICA, "Disabled label", SS_LEFT | WS_DISABLED, 236, 104, 210, 16);
    add(WC_STATICA, "", SS_ETCHEDHORZ, 236, 126, 210, 2);
    // The path is too long for its width on purpose of the style: SS_PATHELLIPSIS shortens it to
    // fit.
    add(WC_STATICA, "/home/someone/documents/clock/settings.ini", SS_LEFT | SS_PATHELLIPSIS, 236,
        134, 210, 16);
    add(WC_STATICA, "", SS_ETCHEDFRAME, 236, 156, 60, 40);
    add(WC_STATICA, "", SS_GRAYRECT, 306, 156, 40, 40);

    add(WC_BUTTONA, "OK", BS_DEFPUSHBUTTON, 150, 230, 90, 26, IDOK);
    add(WC_BUTTONA, "Cancel", BS_PUSHBUTTON, 250, 230, 90, 26, IDCANCEL);
    add(WC_BUTTONA, "&Apply", BS_PUSHBUTTON, 350, 230, 90, 26, 3);
    add(WC_BUTTONA, "Disabled", BS_PUSHBUTTON | WS_DISABLED, 40, 230, 90, 26, 4);
    add(WC_BUTTONA, "Pushed", BS_PUSHBUTTON, 40, 264, 90, 26, 5);
    add(WC_BUTTONA, "A check box whose label wraps onto a second line",
        BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP, 150, 262, 190, 34, 6);
    add(WC_BUTTONA, "Two\nlines", BS_PUSHBUTTON | BS_MULTILINE, 350, 262, 90, 34, 7);
    // Gives button 5 its pressed look without a click, so it stays down for the picture.
    SendMessageA(GetDlgItem(p.window, 5), BM_SETSTATE, TRUE, 0);
    ShowWindow(p.window, SW_SHOW);
    // Focus is set once the window is visible, and the pump comes last, so that the painting these
    // calls ask for is done before any pixel is read.
    SetFocus(p.checked);
    session.pump();
    return p;
}

// The pixels of one row of a control, on the screen.
std::vector<std::uint32_t> row(HeadlessSession& session, HWND control, int y) {
    // `y` counts from the top of the control, while pixelAt takes screen coordinates, hence the
    // window rectangle. Callers work out `y` from the client rectangle; the two agree because
    // these buttons have no border style. The right edge is exclusive.
    RECT r;
    GetWindowRect(control, &r);
    std::vector<std::uint32_t> out;
    for (int x = r.left; x < r.right; ++x)
        out.push_back(session.screen().pixelAt(x, r.top + y));
    return out;
}

// A COLORREF keeps red in its lowest byte, while the screen's pixels have it in the highest of the
// three. RGB(220, 40, 40) is 0x2828DC as a COLORREF and becomes 0xDC2828.
std::uint32_t rgb(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// The parameter is the DPI.
class ControlLookTest : public ::testing::TestWithParam<int> {};

TEST_P(ControlLookTest, MarksGrowWithTheDpiAndHaveSmoothEdges) {
    const int dpi = GetParam();
    display::ScreenFacts facts;
    // The facts must be complete before the session is made from them. At 192 DPI the screen
    // becomes 920 by 600.
    facts.dpi = dpi;
    // A screen as large as the panel, so that the snapshot shows only it.
    facts.width = PanelWidth * dpi / user::BaseDpi;
    facts.height = PanelHeight * dpi / user::BaseDpi;
    facts.workArea = {0, 0, facts.width, facts.height};
    HeadlessSession session(utc(2026, 12, 20, 12, 0, 0), facts);
    const Panel panel = makePanel(session, dpi);
    // Written ahead of the pixel checks, so the picture is there to look at when one of them
    // fails. The DPI in the name keeps the two runs from overwriting each other.
    EXPECT_TRUE(session.screen().writePng(std::string(HLVRY_BINARY_DIR) + "/controls-" +
                                          std::to_string(dpi) + ".png"));
    const std::uint32_t accent = rgb(user::look::accent());
    RECT r;
    GetClientRect(panel.checked, &r);
    // The checked box is filled with the accent: its widest run in the middle row is the box's
    // side, less its rounded corners' smoothing.
    const auto middle = row(session, panel.checked, r.bottom / 2);
    int run = 0, widest = 0;
    std::set<std::uint32_t> shades;
    for (std::uint32_t p : middle) {
        // Any pixel that is not exactly the accent ends the run, so a mark drawn over the fill
        // splits it in two.
        run = p == accent ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    const int side = user::look::checkBoxSide(dpi);
    // Both bounds follow the box's side at this DPI, so a box that did not grow with it would fall
    // short. The lower one is only a quarter because the mark can split the run; the upper one
    // catches a fill that spills out of the box.
    EXPECT_GE(widest, side / 4);
    EXPECT_LE(widest, side);
    // The radio button's disc: along its top edge lie shades between the accent and the face.
    GetClientRect(panel.radio, &r);
    // Takes the disc to be as tall as the check box and centred in the control. At 192 DPI the
    // control is 40 high, so a side of 26 would give 20 - 13 = 7 as the first row.
    const int top = r.bottom / 2 - side / 2;
    // Scans the upper third of the disc's height. The two pure colours are left out, and so are
    // light pixels with a red of 200 or more, white among them; the set counts each remaining
    // shade once.
    for (int y = top; y < top + side / 3; ++y)
        for (std::uint32_t p : row(session, panel.radio, y))
            if (p != accent && p != rgb(GetSysColor(COLOR_BTNFACE)) && ((p >> 16) & 0xFF) < 200)
                shades.insert(p);
    EXPECT_GE(shades.size(), 2u);
    DestroyWindow(panel.window);
}

// The dialog the program shows for its settings, made of buttons and statics only (its edit
// and up-down control are other classes): a snapshot of the controls at the sizes it gives
// them, and the swatches filled with the colours its procedure answers with.
INT_PTR swatchDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // Both brushes must outlive the call, as the statics paint with them after it returns.
    static HBRUSH red = CreateSolidBrush(RGB(220, 40, 40));  // kept for the process
    static HBRUSH blue = CreateSolidBrush(RGB(40, 80, 220)); // kept for the process
    // WM_CTLCOLORSTATIC is one of the few messages whose answer a dialog procedure returns
    // directly, as the brush. FALSE for everything else leaves the message to the dialog's default
    // handling.
    if (message == WM_CTLCOLORSTATIC) {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == 1006 || id == 1007)
            return reinterpret_cast<INT_PTR>(id == 1006 ? red : blue);
    }
    (void)dialog;
    return FALSE;
}

TEST_P(ControlLookTest, TheSettingsDialogsControlsAtItsSizes) {
    const int dpi = GetParam();
    display::ScreenFacts facts;
    facts.dpi = dpi;
    facts.width = 400 * dpi / user::BaseDpi;
    facts.height = 420 * dpi / user::BaseDpi;
    facts.workArea = {0, 0, facts.width, facts.height};
    HeadlessSession session(utc(2026, 12, 20, 12, 0, 0), facts);
    // Positions and sizes in the template are dialog units, which the dialog's font turns into
    // pixels. Changing the font below therefore moves and resizes every control.
    user::DialogTemplateBuilder b(WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 0, 0, 0, 236, 224,
                                  "Options");
    b.font(8, "MS Sans Serif");
    const DWORD sunken = SS_LEFT | SS_SUNKEN | WS_GROUP;
    b.item("BUTTON", "Ref...", 1003, BS_PUSHBUTTON | WS_TABSTOP, 194, 88, 28, 11);
    b.item("BUTTON", "Ref...", 1004, BS_PUSHBUTTON | WS_TABSTOP, 95, 122, 28, 11);
    b.item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 175, 29, 50, 14);
    b.item("BUTTON", "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 175, 50, 50, 14);
    b.item("STATIC", "DejaVu Sans", 1005, sunken, 36, 81, 151, 11);
    // The two swatches have no text, so that the pixel read from their middle can only be the
    // brush's colour.
    b.item("STATIC", "", 1006, sunken, 61, 122, 31, 11);
    b.item("STATIC", "", 1007, sunken, 36, 95, 31, 11);
    // 0xFFFF is -1 in 16 bits, the usual id for controls that are never looked up; several items
    // may share it.
    b.item("STATIC", "Point :", 0xFFFF, SS_LEFT | WS_GROUP, 72, 97, 18, 8);
    b.item("STATIC", "12", 1008, SS_CENTER | SS_SUNKEN | WS_GROUP, 96, 95, 26, 11);
    b.item("STATIC", "Sec. Interval :", 0xFFFF, SS_LEFT | WS_GROUP, 129, 124, 46, 8);
    b.item("STATIC", "Copyright line", 0xFFFF, SS_CENTER | WS_GROUP, 41, 29, 129, 9);
    b.item("STATIC", "Korvessa Lab.", 0xFFFF, SS_CENTER | WS_GROUP, 41, 41, 129, 9);
    b.item("STATIC", "Halvory Version 1.5", 0xFFFF, SS_CENTER | WS_GROUP, 41, 53, 129, 9);
    // Filled in by hand because its title is a resource number, 128, and not a text as in the
    // items above.
    user::DialogItem icon;
    icon.windowClass = user::DialogTemplateBuilder::name("STATIC");
    icon.title = user::DialogTemplateBuilder::number(128);
    icon.id = 0xFFFF;
    icon.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    icon.x = 14;
    icon.y = 36;
    icon.cx = 21;
    icon.cy = 23;
    b.item(icon);
    b.item("BUTTON", "Time :", 0xFFFF, BS_GROUPBOX, 7, 112, 220, 46);
    b.item("STATIC", "[sec]", 0xFFFF, SS_LEFT | WS_GROUP, 206, 124, 16, 8);
    b.item("BUTTON", "Font :", 0xFFFF, BS_GROUPBOX, 7, 73, 219, 38);
    b.item("BUTTON", "Picture", 0xFFFF, BS_GROUPBOX, 7, 159, 220, 59);
    b.item("BUTTON", "Shape", 1002, BS_AUTORADIOBUTTON | WS_GROUP, 13, 202, 35, 10);
    b.item("BUTTON", "Ref...", 1011, BS_PUSHBUTTON | WS_TABSTOP, 193, 183, 28, 11);
    b.item("BUTTON", "Scroll", 1012, BS_AUTORADIOBUTTON, 55, 202, 34, 10);
    b.item("STATIC", "name", 0xFFFF, SS_LEFT | WS_GROUP, 14, 82, 20, 8);
    b.item("STATIC", "color", 0xFFFF, SS_LEFT | WS_GROUP, 14, 97, 17, 8);
    b.item("STATIC", "Sec. Color", 0xFFFF, SS_LEFT | WS_GROUP, 20, 124, 37, 8);
    b.item("BUTTON", "Use Bitmap", 1014, BS_AUTOCHECKBOX | WS_TABSTOP, 14, 170, 70, 10);
    b.item("STATIC", "Sunday, 20 December 2026", 1015, SS_CENTER | SS_SUNKEN | WS_GROUP, 55, 7, 113,
           10);
    b.item("BUTTON", " Display Day and Date", 1016, BS_AUTOCHECKBOX | WS_TABSTOP, 19, 142, 92, 10);
    // A modeless dialog: the call returns at once, so the test itself can set the states, pump and
    // read the screen. Without the right procedure here the swatches would have no colours.
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), b.get(), nullptr,
                                             swatchDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The arguments are first id, last id and the one to check. The range 1002 to 1012 takes in
    // both radio buttons, "Shape" and "Scroll"; Shape is checked and Scroll cleared. The ids
    // between them belong to push buttons and statics, which have no check mark.
    CheckRadioButton(dialog, 1002, 1012, 1002);
    CheckDlgButton(dialog, 1016, BST_CHECKED);
    session.pump();
    EXPECT_TRUE(session.screen().writePng(std::string(HLVRY_BINARY_DIR) + "/settings-" +
                                          std::to_string(dpi) + ".png"));
    // Each swatch shows its colour in the middle.
    for (int id : {1006, 1007}) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        const std::uint32_t p =
            session.screen().pixelAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The brushes' colours as the screen gives them, red first: RGB(220, 40, 40) is 0xDC2828
        // and RGB(40, 80, 220) is 0x2850DC.
        EXPECT_EQ(p, id == 1006 ? 0xDC2828u : 0x2850DCu) << id;
    }
    DestroyWindow(dialog);
}

// Runs both tests above at each DPI, four runs in all. Another value needs no other change, since
// sizes and file names are worked out from it.
INSTANTIATE_TEST_SUITE_P(Dpi, ControlLookTest, ::testing::Values(96, 192));

} // namespace
