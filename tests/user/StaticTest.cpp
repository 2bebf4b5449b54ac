// The STATIC control as child windows of a plain parent: a sunken swatch filled with the brush
// the parent answers WM_CTLCOLORSTATIC with, an icon from the program's resources, clicks
// going through unless SS_NOTIFY, text that repaints when set and greys when disabled.
#include "platform/WinApi.h"
#include "platform/user/internal/UiFont.h"
#include "tests/support/ControlParent.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

using testing_support::ControlParent;
using testing_support::HeadlessSession;

namespace {

// Places STATIC controls of several styles in a parent window and judges them by the pixels they
// draw, the messages they answer and the clicks they pass on. The parent supplies the background
// brush, reads pixels back and counts the presses and commands that reach it. It is built on the
// session, so the session has to be declared first. Ink is measured as the sum of a pixel's three
// channels, which is why the limits for text are written as multiples of 3.
class StaticTest : public ::testing::Test {
protected:
    HeadlessSession session;
    ControlParent parent{session};

    // The darkest pixel in the control: where its text's ink is blackest.
    int darkest(HWND control) {
        RECT r;
        GetClientRect(control, &r);
        // White's sum, 765, is the highest possible, so any darker pixel replaces it; an empty
        // client area would return it unchanged.
        int least = 3 * 255;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                const COLORREF c = parent.pixel(control, x, y);
                least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
            }
        return least;
    }
};

TEST_F(StaticTest, ASunkenStaticIsFilledWithTheParentsBrushInsideItsFrame) {
    constexpr COLORREF Swatch = RGB(20, 140, 220);
    HBRUSH brush = CreateSolidBrush(Swatch);
    parent.setStaticBrush(brush);
    HWND swatch = parent.add(WC_STATICA, "", SS_LEFT | SS_SUNKEN, 20, 20, 40, 20, 1);
    EXPECT_EQ(parent.pixel(swatch, 20, 10), Swatch);
    // Together with the check at x = 0 this pins the frame to one pixel: the brush's colour begins
    // right at (1, 1).
    EXPECT_EQ(parent.pixel(swatch, 1, 1), Swatch);
    EXPECT_NE(parent.pixel(swatch, 0, 10), Swatch); // the frame
    EXPECT_NE(parent.pixel(swatch, 39, 19), Swatch);
    // A new colour shows once the control repaints.
    parent.setStaticBrush(nullptr);
    InvalidateRect(swatch, nullptr, TRUE);
    // With no brush from the parent the control falls back to the button face colour.
    EXPECT_EQ(parent.pixel(swatch, 20, 10), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(swatch);
    // Deleted only after the control is gone and the parent has let go of the brush.
    DeleteObject(brush);
}

TEST_F(StaticTest, AnIconStaticLoadsItsIconAndTakesItsSize) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The text "#128" names the icon resource with the number 128, looked up in the given
    // instance. The 5 by 5 size is a placeholder that the icon's own size replaces.
    HWND icon = parent.add(WC_STATICA, "#128", SS_ICON, 30, 30, 5, 5, 2, instance);
    HICON shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
    ASSERT_NE(shown, nullptr);
    // LoadIconA hands out a shared icon, so loading the same resource again gives an equal handle.
    EXPECT_EQ(shown, LoadIconA(instance, MAKEINTRESOURCE(128)));
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, StandardIconSize);
    EXPECT_EQ(r.bottom, StandardIconSize);
    // The icon is drawn: not all of it is the background.
    int differing = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            differing += parent.pixel(icon, x, y) != GetSysColor(COLOR_BTNFACE);
    // Each differing pixel adds 1; more than a quarter of the icon's area must stand out from the
    // background.
    EXPECT_GT(differing, StandardIconSize * StandardIconSize / 4);

    // STM_SETICON returns the icon it replaces. Setting 0 leaves the control without one, and its
    // middle shows the background again.
    EXPECT_EQ(SendMessageA(icon, STM_SETICON, 0, 0), reinterpret_cast<LRESULT>(shown));
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
    EXPECT_EQ(parent.pixel(icon, StandardIconSize / 2, StandardIconSize / 2),
              GetSysColor(COLOR_BTNFACE));
    // A name that is no icon leaves the control empty.
    HWND none = parent.add(WC_STATICA, "#999", SS_ICON, 100, 30, 5, 5, 3, instance);
    EXPECT_EQ(SendMessageA(none, STM_GETICON, 0, 0), 0);
}

TEST_F(StaticTest, ClicksGoThroughUnlessNotifyIsAsked) {
    HWND label = parent.add(WC_STATICA, "Label", SS_LEFT, 10, 10, 100, 20, 4);
    HWND notifying = parent.add(WC_STATICA, "Notify", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 5);
    parent.click(label, 5, 5);
    // The label lets the press through to the window beneath it, the parent, and sends no command.
    EXPECT_EQ(parent.parentPresses, 1);
    EXPECT_TRUE(parent.commands.empty());
    parent.click(notifying, 5, 5);
    // Still 1 from the first click: the notifying control keeps its press and reports it as a
    // command instead.
    EXPECT_EQ(parent.parentPresses, 1);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, 5);
    EXPECT_EQ(parent.commands[0].code, STN_CLICKED);
    EXPECT_EQ(parent.commands[0].from, notifying);
    EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, TextRepaintsWhenSetAndGreysWhenDisabled) {
    HWND label = parent.add(WC_STATICA, "", SS_CENTER, 10, 10, 200, 40, 6);
    // Without text the darkest pixel is the background itself. Three times its red channel is the
    // full sum because the face colour is a neutral grey.
    EXPECT_EQ(darkest(label), 3 * GetRValue(GetSysColor(COLOR_BTNFACE)));
    SetWindowTextA(label, "Some words that wrap over the lines");
    const int enabledInk = darkest(label);
    EXPECT_LT(enabledInk, 3 * 60);
    EnableWindow(label, FALSE);
    const int disabledInk = darkest(label);
    EXPECT_GT(disabledInk, enabledInk + 3 * 40);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // No pixel of the disabled text may be darker than the grey text colour, give or take 6 over
    // the three channels.
    EXPECT_GE(disabledInk, GetRValue(grey) + GetGValue(grey) + GetBValue(grey) - 6);
}

TEST_F(StaticTest, RectanglesAndFramesTakeTheirColours) {
    struct Case {
        DWORD style;
        COLORREF centre, edge;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The rectangles are filled, so centre and edge match; the frame colours only its edge and
    // leaves the face colour in the middle.
    const Case cases[] = {
        {SS_BLACKRECT, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)},
        {SS_WHITERECT, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)},
        {SS_GRAYFRAME, face, GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Case& c : cases) {
        HWND s = parent.add(WC_STATICA, "", c.style, 10, 10, 30, 30, 7);
        EXPECT_EQ(parent.pixel(s, 15, 15), c.centre) << c.style;
        EXPECT_EQ(parent.pixel(s, 0, 15), c.edge) << c.style;
        // The next case puts its control in the same place with the same id, so this one has to go
        // first.
        DestroyWindow(s);
    }
}

} // namespace
