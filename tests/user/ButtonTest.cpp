// The BUTTON control as child windows of a plain parent, driven by the pointer and the keyboard
// of the headless display: the press, capture and release of a click, the space bar, the check
// states of automatic check boxes and radio groups, what disabled buttons ignore, the dialog
// codes, and the colours the parent hands out.
#include "platform/WinApi.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/ControlParent.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::ControlParent;
using testing_support::HeadlessSession;

namespace {

// Drives button windows with simulated input and messages, then checks them by what they answer,
// what they paint and what they tell the parent. The fixture gives each test a new session and a
// ControlParent on it, which makes the controls, feeds the input and records the notifications in
// commands. No test empties that list, so click counts are totals since the start of the test.
// Positions are relative to the control: with W 120 and H 28, x 150 or -20 lies outside it.
constexpr int W = 120, H = 28;

class ButtonTest : public ::testing::Test {
protected:
    // Buttons that are alive together need different places, or the pointer would hit the wrong
    // one: one at y 10 ends at 38, so the next is put at 40 or lower down.
    HWND button(const char* text, DWORD style, int id, int x = 10, int y = 10) {
        return parent.add(WC_BUTTONA, text, style, x, y, W, H, id);
    }
    UINT state(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETSTATE, 0, 0)); }
    UINT check(HWND b) { return static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0)); }
    size_t clicksFrom(HWND b) {
        size_t n = 0;
        for (const auto& c : parent.commands)
            n += c.from == b && c.code == BN_CLICKED;
        return n;
    }

    // Before parent, which is built on it and is destroyed first.
    HeadlessSession session;
    ControlParent parent{session};
};

TEST_F(ButtonTest, APressCapturesAndOnlyAReleaseOverTheButtonClicks) {
    HWND b = button("&OK", BS_PUSHBUTTON | WS_TABSTOP, 42);
    parent.press(b, 10, 10);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(state(b) & BST_PUSHED);
    // Near the top in the middle, above the label, so that the colour is the face's.
    const COLORREF pushedFace = parent.pixel(b, W / 2, 3);
    parent.move(b, W + 30, 10); // off the button: it comes up, still captured
    EXPECT_FALSE(state(b) & BST_PUSHED);
    EXPECT_NE(parent.pixel(b, W / 2, 3), pushedFace);
    EXPECT_EQ(GetCapture(), b);
    parent.move(b, 20, 12);
    EXPECT_TRUE(state(b) & BST_PUSHED);
    // Coming back over the button presses it again but notifies nothing; the click belongs to the
    // release.
    EXPECT_TRUE(parent.commands.empty());
    parent.release(b, 20, 12);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(state(b) & BST_PUSHED);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].id, 42);
    EXPECT_EQ(parent.commands[0].code, BN_CLICKED);
    EXPECT_EQ(parent.commands[0].from, b);

    // Released outside: no click, and the button is up again.
    parent.press(b, 10, 10);
    parent.move(b, -20, 10);
    parent.release(b, -20, 10);
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(state(b) & BST_PUSHED);
}

TEST_F(ButtonTest, SpaceOnTheFocusedButtonClicksWhenReleased) {
    HWND b = button("Apply", BS_PUSHBUTTON, 7);
    HWND other = button("Other", BS_PUSHBUTTON, 8, 10, 50);
    SetFocus(b);
    EXPECT_TRUE(state(b) & BST_FOCUS);
    parent.key(VK_SPACE, true);
    EXPECT_TRUE(state(b) & BST_PUSHED);
    EXPECT_TRUE(parent.commands.empty());
    parent.key(VK_SPACE, false);
    EXPECT_FALSE(state(b) & BST_PUSHED);
    EXPECT_EQ(clicksFrom(b), 1u);
    // The focus leaving while the space bar is down cancels the click.
    parent.key(VK_SPACE, true);
    SetFocus(other);
    parent.key(VK_SPACE, false);
    EXPECT_FALSE(state(b) & BST_PUSHED);
    // Unchanged from before; the key's release reaches other, which was not pressed and so does
    // not click either.
    EXPECT_EQ(clicksFrom(b), 1u);
    EXPECT_EQ(clicksFrom(other), 0u);
}

TEST_F(ButtonTest, CheckBoxesStepThroughTheirStatesAsTheirKindSays) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> afterEachClick;
    };
    // A row gives the check state after each click in turn; the fourth entry of the three-state
    // box shows the cycle starting again.
    const std::vector<Case> cases{
        {"automatic", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {"automatic three states",
         BS_AUTO3STATE,
         {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}},
        {"plain: the parent decides", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
        {"plain radio", BS_RADIOBUTTON, {BST_UNCHECKED}},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = button(c.name, c.style, ++id);
        for (std::size_t i = 0; i < c.afterEachClick.size(); ++i) {
            // The first by the mouse, the others by BM_CLICK.
            if (i == 0)
                parent.click(b, 8, H / 2);
            else
                SendMessageA(b, BM_CLICK, 0, 0);
            EXPECT_EQ(check(b), c.afterEachClick[i]) << "click " << i;
        }
        // The plain kinds keep their state but still notify each click, since the parent is to
        // decide.
        EXPECT_EQ(clicksFrom(b), c.afterEachClick.size());
        // The next case puts its button at the same place, so this one has to go.
        DestroyWindow(b);
    }
    // BM_SETCHECK: indeterminate only where there are three states.
    HWND two = button("two", BS_CHECKBOX, 200);
    HWND three = button("three", BS_3STATE, 201, 10, 50);
    SendMessageA(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageA(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    // A box with two states takes the third as checked.
    EXPECT_EQ(check(two), BST_CHECKED);
    EXPECT_EQ(check(three), BST_INDETERMINATE);
    // The low two bits of BM_GETSTATE repeat the check state; the mask removes pushed and focus.
    EXPECT_EQ(state(three) & 3u, BST_INDETERMINATE);
    HWND push = button("push", BS_PUSHBUTTON, 202, 10, 90);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    // A push button has no check state, so the message leaves no trace.
    EXPECT_EQ(check(push), BST_UNCHECKED);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreInputUntilEnabled) {
    HWND b = button("Later", BS_AUTOCHECKBOX | WS_DISABLED, 9);
    // Read before enabling, to show later that EnableWindow alone makes the button repaint.
    const COLORREF disabledLook = parent.pixel(b, 4, H / 2);
    parent.click(b, 8, H / 2);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(check(b), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(GetFocus(), b);
    EXPECT_TRUE(parent.commands.empty());
    EnableWindow(b, TRUE);
    EXPECT_NE(parent.pixel(b, 4, H / 2), disabledLook); // repainted enabled
    parent.click(b, 8, H / 2);
    EXPECT_EQ(check(b), BST_CHECKED);
    EXPECT_EQ(clicksFrom(b), 1u);
    // Disabled while held down: it comes up and the release clicks nothing.
    parent.press(b, 8, H / 2);
    EnableWindow(b, FALSE);
    EXPECT_FALSE(state(b) & BST_PUSHED);
    parent.release(b, 8, H / 2);
    EXPECT_EQ(clicksFrom(b), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, DialogCodesFollowTheKindAndSetStyleMovesTheDefault) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        HWND b = button("x", c.style, 1);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    // BS_MULTILINE is there as a bit outside the kind, to be found again after BM_SETSTYLE.
    HWND b = button("OK", BS_PUSHBUTTON | BS_MULTILINE, 1);
    // The top edge, where a default button has its accent frame.
    const COLORREF plainEdge = parent.pixel(b, W / 2, 0);
    SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(parent.pixel(b, W / 2, 0), GetSysColor(COLOR_HIGHLIGHT)); // the accent frame
    EXPECT_NE(plainEdge, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & BS_MULTILINE); // the other bits stay
    SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(parent.pixel(b, W / 2, 0), plainEdge);
}

TEST_F(ButtonTest, GroupBoxesLetThePointerThroughAndClickNothing) {
    HWND group = parent.add(WC_BUTTONA, "Group", BS_GROUPBOX, 10, 10, 200, 120, 5);
    // The point is well inside the group, yet the press must arrive at the parent, as a group box
    // may enclose other controls.
    parent.click(group, 100, 60);
    EXPECT_EQ(parent.parentPresses, 1);
    SendMessageA(group, BM_CLICK, 0, 0);
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ButtonTest, TheParentsBrushesPaintTheBackgrounds) {
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    HBRUSH green = CreateSolidBrush(RGB(30, 160, 60));
    // A check box asks for its background with WM_CTLCOLORSTATIC, a push button with
    // WM_CTLCOLORBTN, hence two brushes.
    parent.setStaticBrush(red);
    parent.setButtonBrush(green);
    HWND box = button("", BS_AUTOCHECKBOX, 1);
    HWND push = button("", BS_PUSHBUTTON, 2, 10, 50);
    // Right of the check box's square lies its background; a push button's rounded corner is
    // smoothed over the brush.
    EXPECT_EQ(parent.pixel(box, W - 3, H / 2), RGB(200, 30, 30));
    const COLORREF corner = parent.pixel(push, 0, 0);
    // Only the lead of green is tested, as the smoothing mixes in other colours. The brush itself
    // leads by 130 over red and 100 over blue; an even mix with a grey would still leave 65 and
    // 50, above the 40 asked.
    EXPECT_GT(GetGValue(corner), GetRValue(corner) + 40);
    EXPECT_GT(GetGValue(corner), GetBValue(corner) + 40);
    // Taken from the parent before DeleteObject below, and the box must then go back to the
    // default face.
    parent.setStaticBrush(nullptr);
    parent.setButtonBrush(nullptr);
    InvalidateRect(box, nullptr, TRUE);
    EXPECT_EQ(parent.pixel(box, W - 3, H / 2), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(box);
    DestroyWindow(push);
    DeleteObject(red);
    DeleteObject(green);
}

TEST_F(ButtonTest, DefaultColoursAreTheFaceAndForAnEditTheWindow) {
    HWND child = button("x", BS_PUSHBUTTON, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        UINT message;
        int background;
    };
    const Case cases[] = {{WM_CTLCOLORSTATIC, COLOR_BTNFACE},
                          {WM_CTLCOLORBTN, COLOR_BTNFACE},
                          {WM_CTLCOLORDLG, COLOR_BTNFACE},
                          {WM_CTLCOLOREDIT, COLOR_WINDOW}};
    for (const Case& c : cases) {
        // Colours that are no default, so that the checks fail if the message leaves the device
        // context as it was.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        const LRESULT brush =
            DefWindowProcA(parent.window(), c.message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(child));
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(c.background))) << c.message;
        EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(GetBkColor(dc), GetSysColor(c.background));
    }
    DeleteDC(dc);
}

TEST_F(ButtonTest, TheFocusIsShownAroundTheLabel) {
    HWND box = button("Focus me", BS_AUTOCHECKBOX, 1);
    // Counts from x 20 on, to leave out the box's own square and look only at the label's part.
    auto accentPixels = [&] {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 20; x < W; ++x)
                n += parent.pixel(box, x, y) == GetSysColor(COLOR_HIGHLIGHT);
        return n;
    };
    EXPECT_EQ(accentPixels(), 0);
    SetFocus(box);
    // A bound instead of an exact count, which would depend on the font.
    EXPECT_GT(accentPixels(), 20);
    SetFocus(parent.window());
    EXPECT_EQ(accentPixels(), 0);
}

TEST_F(ButtonTest, KeepsTheFontItIsGiven) {
    HWND b = button("Font", BS_PUSHBUTTON, 1);
    // 0 means that no font was set and the default one is used.
    EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), 0);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "sans-serif");
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    parent.pixel(b, 0, 0); // painted with it
    // The window goes first, as the font must outlive its last use; the button does not own it.
    DestroyWindow(b);
    DeleteObject(font);
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
    HWND a = button("A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 10, 10);
    HWND b = button("B", BS_AUTORADIOBUTTON, 2, 10, 40);
    // Lies between the radio buttons in creation order, so clearing A from C has to pass over it.
    HWND box = button("box", BS_AUTOCHECKBOX, 3, 10, 70);
    HWND c = button("C", BS_AUTORADIOBUTTON, 4, 10, 100);
    // WS_GROUP starts a new group here, which ends the one begun by A.
    HWND other = button("Other group", BS_AUTORADIOBUTTON | WS_GROUP, 5, 200, 10);
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    parent.click(c, 8, H / 2);
    EXPECT_EQ(check(c), BST_CHECKED);
    EXPECT_EQ(check(a), BST_UNCHECKED);
    EXPECT_EQ(check(b), BST_UNCHECKED);
    EXPECT_EQ(check(box), BST_CHECKED); // no radio button
    EXPECT_EQ(check(other), BST_CHECKED);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(check(b), BST_CHECKED);
    EXPECT_EQ(check(c), BST_UNCHECKED);
    // Still 1: being cleared by B is no click and sends no BN_CLICKED.
    EXPECT_EQ(clicksFrom(c), 1u);
    EXPECT_EQ(clicksFrom(b), 1u);
}

TEST_F(ButtonTest, ControlsPaintedAndClickedLeaveNoWindowOrGdiObjectBehind) {
    // Once, so that what is made on first use (the class, the font, shared icons) is made.
    auto round = [&] {
        HWND made[] = {
            button("&Push", BS_PUSHBUTTON, 1),
            button("Default", BS_DEFPUSHBUTTON, 2, 10, 40),
            button("Check", BS_AUTO3STATE, 3, 10, 70),
            button("Radio", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100),
            parent.add(WC_BUTTONA, "Group", BS_GROUPBOX, 200, 10, 200, 100, 5),
            parent.add(WC_STATICA, "Label text", SS_LEFT | SS_SUNKEN, 200, 120, 100, 20, 6),
            parent.add(WC_STATICA, "#128", SS_ICON, 200, 150, 32, 32, 7),
            parent.add(WC_STATICA, "", SS_ETCHEDFRAME, 200, 190, 32, 32, 8),
        };
        for (HWND h : made) {
            parent.click(h, 5, 5);
            SetFocus(h);
            parent.pixel(h, 0, 0);
        }
        for (HWND h : made)
            DestroyWindow(h);
        // Handles what is still queued before the counts are read.
        session.pump();
    };
    round();
    // Taken after the first round as the base: an object lost in each round would make the second
    // count larger by one.
    const std::size_t windows = user::Desktop::instance().windowCount();
    const std::size_t objects = gdi::liveObjectCount();
    round();
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
}

} // namespace
