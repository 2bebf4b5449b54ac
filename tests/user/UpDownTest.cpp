// The up-down control on the headless display, with a plain window holding text as its buddy:
// the buddy taken and aligned at creation, steps by clicks within (and around) the range, the
// buddy's text read back before a step, arrow keys in the buddy, the repeat while an arrow is
// held, UDN_DELTAPOS refusing a step, and the buddy's procedure given back.
#include "platform/WinApi.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing_support::HeadlessSession;

namespace {

struct Scroll {
    WORD code;
    int pos;
};

std::vector<Scroll> scrolls;  // WM_VSCROLL / WM_HSCROLL the parent received
std::vector<NMUPDOWN> deltas; // UDN_DELTAPOS the parent received
bool refuseSteps = false;     // the parent's answer to UDN_DELTAPOS
int stepsSeenByBuddy = 0;     // key messages that reached the buddy's own procedure

LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (nm->hdr.code == UDN_DELTAPOS) {
            deltas.push_back(*nm);
            return refuseSteps ? 1 : 0;
        }
    }
    if (message == WM_VSCROLL || message == WM_HSCROLL)
        scrolls.push_back({LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))});
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT buddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN)
        ++stepsSeenByBuddy;
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr DWORD Dialog = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
constexpr RECT BuddyRect{20, 30, 80, 54}; // in the parent
constexpr int Width = 16;
constexpr int ParentX = 100, ParentY = 100;

class UpDownTest : public ::testing::Test {
protected:
    UpDownTest() {
        scrolls.clear();
        deltas.clear();
        refuseSteps = false;
        stepsSeenByBuddy = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "UpDownParent";
        RegisterClassA(&wc);
        wc.lpfnWndProc = buddyProc;
        wc.lpszClassName = "UpDownBuddy";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "UpDownParent", "", WS_POPUP | WS_VISIBLE, ParentX, ParentY,
                                 300, 200, nullptr, nullptr, nullptr, nullptr);
    }

    HWND makeBuddy(const char* text, RECT r = BuddyRect) {
        return CreateWindowExA(0, "UpDownBuddy", text, WS_CHILD | WS_VISIBLE, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr,
                               nullptr);
    }
    // The control where the template would put it; the alignment moves it.
    HWND makeUpDown(DWORD style, int lower = 1, int upper = 60) {
        HWND h =
            CreateWindowExA(0, UPDOWN_CLASSA, "Spin1", WS_CHILD | WS_VISIBLE | style, 200, 150,
                            Width, 16, parent, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        SendMessageA(h, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
        session.pump();
        return h;
    }
    RECT rectInParent(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return {r.left - ParentX, r.top - ParentY, r.right - ParentX, r.bottom - ParentY};
    }
    std::string text(HWND w) {
        char b[64] = {};
        GetWindowTextA(w, b, sizeof b);
        return b;
    }
    // A click on the upper (right) or lower (left) half.
    void click(HWND updown, bool up) {
        const RECT r = rectInParent(updown);
        const bool horizontal = GetWindowLongA(updown, GWL_STYLE) & UDS_HORZ;
        const int x =
            ParentX + (horizontal ? (up ? r.right - 3 : r.left + 3) : (r.left + r.right) / 2);
        const int y =
            ParentY + (horizontal ? (r.top + r.bottom) / 2 : (up ? r.top + 3 : r.bottom - 3));
        session.screen().click(1, x, y);
        session.pump();
    }

    HeadlessSession session;
    HWND parent = nullptr;
};

TEST_F(UpDownTest, AutoBuddyIsTheSiblingBeforeAndTheAlignmentSharesItsRectangle) {
    HWND older = makeBuddy("older", {20, 100, 80, 120});
    HWND buddy = makeBuddy("10");
    HWND right = makeUpDown(Dialog);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(right, UDM_GETBUDDY, 0, 0)), buddy);
    // On the buddy's right edge, its height, covering the buddy's one-pixel border.
    const RECT r = rectInParent(right);
    EXPECT_EQ(r.left, BuddyRect.right - Width);
    EXPECT_EQ(r.right, BuddyRect.right);
    EXPECT_EQ(r.top, BuddyRect.top);
    EXPECT_EQ(r.bottom, BuddyRect.bottom);
    const RECT b = rectInParent(buddy);
    EXPECT_EQ(b.left, BuddyRect.left);
    EXPECT_EQ(b.right, BuddyRect.right - Width + 1);
    EXPECT_EQ(b.bottom - b.top, BuddyRect.bottom - BuddyRect.top);

    // On the left edge the buddy gives up its left part.
    HWND second = makeBuddy("5", {120, 30, 180, 50});
    HWND left = makeUpDown(UDS_ALIGNLEFT | UDS_AUTOBUDDY);
    EXPECT_EQ(rectInParent(left).left, 120);
    EXPECT_EQ(rectInParent(second).left, 120 + Width - 1);
    EXPECT_EQ(rectInParent(second).right, 180);
    EXPECT_EQ(rectInParent(older).right, 80); // untouched

    // Without UDS_AUTOBUDDY there is none, and the control stays where it was put.
    HWND alone = makeUpDown(UDS_ALIGNRIGHT);
    EXPECT_EQ(SendMessageA(alone, UDM_GETBUDDY, 0, 0), 0);
    EXPECT_EQ(rectInParent(alone).left, 200);
}

TEST_F(UpDownTest, StepsStayInTheRange) {
    struct Case {
        int lower, upper, start;
        bool up;
        DWORD style;
        int expected;
    } const cases[] = {
        {1, 60, 10, true, 0, 11},  {1, 60, 10, false, 0, 9},       {1, 60, 60, true, 0, 60},
        {1, 60, 1, false, 0, 1},   {1, 60, 60, true, UDS_WRAP, 1}, {1, 60, 1, false, UDS_WRAP, 60},
        {10, 0, 5, true, 0, 4},    {10, 0, 0, true, 0, 0}, // reversed: up goes down
        {10, 0, 5, false, 0, 6},   {10, 0, 10, false, 0, 10},      {10, 0, 0, true, UDS_WRAP, 10},
        {-5, 5, -5, false, 0, -5}, {0, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " from " << c.start
                                        << (c.up ? " up" : " down"));
        HWND h = makeUpDown(c.style, c.lower, c.upper);
        SendMessageA(h, UDM_SETPOS32, 0, c.start);
        click(h, c.up);
        BOOL error = TRUE;
        EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), c.expected);
        EXPECT_FALSE(error);
        DestroyWindow(h);
    }
}

TEST_F(UpDownTest, PositionsAreClampedAndTheSixteenBitCallsPackTheirWords) {
    HWND h = makeUpDown(0, 0, 0);
    SendMessageA(h, UDM_SETRANGE, 0, 0x0001003C); // upper 60 in the low word, lower 1 in the high
    EXPECT_EQ(SendMessageA(h, UDM_GETRANGE, 0, 0), 0x0001003C);
    int lower = 0, upper = 0;
    SendMessageA(h, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                 reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 60);
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS, 0, 0), 1); // the position moved into the new range
    SendMessageA(h, UDM_SETPOS, 0, 99);
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS, 0, 0), 60);
    EXPECT_EQ(SendMessageA(h, UDM_SETPOS, 0, MAKELPARAM(-3, 0)), 60); // the previous position
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 1);
    SendMessageA(h, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
    SendMessageA(h, UDM_SETPOS32, 0, -70000);
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), -70000);
    // A reversed range clamps the same way.
    SendMessageA(h, UDM_SETRANGE32, 50, 20);
    SendMessageA(h, UDM_SETPOS32, 0, 70);
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 50);
}

TEST_F(UpDownTest, TheBuddyShowsThePositionAndIsReadBackBeforeEachStep) {
    HWND buddy = makeBuddy("10");
    HWND h = makeUpDown(Dialog);
    click(h, true);
    EXPECT_EQ(text(buddy), "11");

    struct Case {
        const char* typed;
        bool up;
        const char* expected;
    } const cases[] = {
        {"25", true, "26"}, {" 25 ", false, "24"}, {"90", true, "60"},  {"90", false, "59"},
        {"0", true, "2"},   {"-4", false, "1"},    {"abc", true, "12"}, {"", false, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << '"' << (c.up ? " up" : " down"));
        SendMessageA(h, UDM_SETPOS32, 0, 11);
        SetWindowTextA(buddy, c.typed);
        click(h, c.up);
        EXPECT_EQ(text(buddy), c.expected);
    }

    // UDM_GETPOS reads the buddy too: the high word tells a text that is no number in range.
    for (const char* bad : {"abc", "90", ""}) {
        SetWindowTextA(buddy, "33");
        EXPECT_EQ(SendMessageA(h, UDM_GETPOS, 0, 0), 33);
        SetWindowTextA(buddy, bad);
        const LRESULT r = SendMessageA(h, UDM_GETPOS, 0, 0);
        EXPECT_NE(HIWORD(static_cast<DWORD_PTR>(r)), 0) << bad;
        EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(r)), 33) << bad;
    }
}

TEST_F(UpDownTest, ThousandsAreSeparatedUnlessToldNot) {
    HWND buddy = makeBuddy("999");
    HWND h = makeUpDown(UDS_SETBUDDYINT | UDS_AUTOBUDDY, 0, 5000);
    click(h, true);
    EXPECT_EQ(text(buddy), "1,000");
    SetWindowTextA(buddy, "1,234");
    click(h, true);
    EXPECT_EQ(text(buddy), "1,235");
    DestroyWindow(h);
    HWND plainBuddy = makeBuddy("999", {100, 30, 160, 54});
    HWND plain = makeUpDown(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, -5000, 5000);
    click(plain, true);
    EXPECT_EQ(text(plainBuddy), "1000");
    SendMessageA(plain, UDM_SETPOS32, 0, -1234);
    EXPECT_EQ(text(plainBuddy), "-1234");
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepAndItsProcedureComesBack) {
    HWND buddy = makeBuddy("10");
    const LONG_PTR own = GetWindowLongPtrA(buddy, GWLP_WNDPROC);
    HWND h = makeUpDown(Dialog);
    EXPECT_NE(GetWindowLongPtrA(buddy, GWLP_WNDPROC), own);
    SetFocus(buddy);
    for (int i = 0; i < 3; ++i)
        session.screen().pressKey(VK_UP); // held: the display's repeat
    session.screen().releaseKey(VK_UP);
    session.screen().pressKey(VK_DOWN);
    session.screen().releaseKey(VK_DOWN);
    session.pump();
    EXPECT_EQ(text(buddy), "12");
    EXPECT_EQ(stepsSeenByBuddy, 0); // the arrows were the control's
    session.screen().pressKey('A', "a");
    session.screen().releaseKey('A');
    session.pump();
    EXPECT_EQ(stepsSeenByBuddy, 1); // other keys pass on

    DestroyWindow(h);
    EXPECT_EQ(GetWindowLongPtrA(buddy, GWLP_WNDPROC), own);
    session.screen().pressKey(VK_UP);
    session.screen().releaseKey(VK_UP);
    session.pump();
    EXPECT_EQ(text(buddy), "12");

    // Without UDS_ARROWKEYS the keys stay the buddy's; a buddy that goes first leaves none.
    HWND keyless = makeUpDown(UDS_SETBUDDYINT);
    ASSERT_EQ(SendMessageA(keyless, UDM_GETBUDDY, 0, 0), 0);
    SendMessageA(keyless, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    session.screen().pressKey(VK_UP);
    session.screen().releaseKey(VK_UP);
    session.pump();
    EXPECT_EQ(text(buddy), "12");
    DestroyWindow(buddy);
    EXPECT_EQ(SendMessageA(keyless, UDM_GETBUDDY, 0, 0), 0);
    click(keyless, true); // no buddy to write into
}

TEST_F(UpDownTest, AHeldArrowRepeatsAfterADelayUntilReleased) {
    HWND buddy = makeBuddy("0");
    HWND h = makeUpDown(Dialog, 0, 1000);
    const RECT r = rectInParent(h);
    const int x = ParentX + (r.left + r.right) / 2, y = ParentY + r.top + 3;
    session.screen().pressButton(1, x, y);
    session.pump();
    EXPECT_EQ(text(buddy), "1");
    session.advance(399ms);
    EXPECT_EQ(text(buddy), "1");
    session.advance(601ms); // a second in all: repeats at 400, 500, ... 1000 ms
    EXPECT_EQ(text(buddy), "8");
    // Off the arrow the repeat waits; back on it, it goes on.
    session.screen().movePointer(x + 100, y);
    session.advance(300ms);
    EXPECT_EQ(text(buddy), "8");
    session.screen().movePointer(x, y);
    session.advance(100ms);
    EXPECT_EQ(text(buddy), "9");
    session.screen().releaseButton(1, x, y);
    session.pump();
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    const std::size_t seen = scrolls.size();
    session.advance(1s);
    EXPECT_EQ(text(buddy), "9");
    EXPECT_EQ(scrolls.size(), seen);
    for (std::size_t i = 0; i + 1 < seen; ++i)
        EXPECT_EQ(scrolls[i].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[seen - 2].pos, 9);

    // Held for longer, the repeat takes bigger steps: three seconds bring more than one a tick.
    SetWindowTextA(buddy, "0");
    session.screen().pressButton(1, x, y);
    session.advance(3s);
    session.screen().releaseButton(1, x, y);
    session.pump();
    EXPECT_GT(std::stoi(text(buddy)), 1 + 26);
}

TEST_F(UpDownTest, TheParentIsAskedBeforeEachStepAndMayRefuse) {
    HWND buddy = makeBuddy("10");
    HWND h = makeUpDown(Dialog);
    click(h, false);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].hdr.hwndFrom, h);
    EXPECT_EQ(deltas[0].hdr.idFrom, 1000u);
    EXPECT_EQ(deltas[0].iPos, 10);
    EXPECT_EQ(deltas[0].iDelta, -1);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[0].pos, 9);

    refuseSteps = true;
    scrolls.clear();
    click(h, true);
    EXPECT_EQ(deltas.size(), 2u);
    EXPECT_EQ(text(buddy), "9");
    EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 9);
    ASSERT_EQ(scrolls.size(), 1u); // only the end of the scroll
    EXPECT_EQ(scrolls[0].code, SB_ENDSCROLL);

    // At the end of the range there is no step to ask about.
    refuseSteps = false;
    SendMessageA(h, UDM_SETPOS32, 0, 60);
    click(h, true);
    EXPECT_EQ(deltas.size(), 2u);
}

// The options dialog's pair: an edit, then the control with the range set as the dialog does.
TEST_F(UpDownTest, WithTheEditAsBuddyTypedTextIsTakenBackIntoTheRange) {
    HWND edit =
        CreateWindowExA(0, WC_EDITA, "10",
                        WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP,
                        BuddyRect.left, BuddyRect.top, 60, 24, parent, nullptr, nullptr, nullptr);
    HWND h = makeUpDown(Dialog, 0, 0);
    SendMessageA(h, UDM_SETRANGE, 0, 0x0001003C);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(h, UDM_GETBUDDY, 0, 0)), edit);
    EXPECT_EQ(rectInParent(edit).right, rectInParent(h).left + 1);
    SetFocus(edit);
    const auto key = [&](int vk) {
        session.screen().pressKey(vk);
        session.screen().releaseKey(vk);
        session.pump();
    };
    key(VK_UP);
    EXPECT_EQ(text(edit), "11");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    session.screen().typeText("90");
    session.pump();
    ASSERT_EQ(text(edit), "90");
    key(VK_UP);
    EXPECT_EQ(text(edit), "60");
    key(VK_DOWN);
    EXPECT_EQ(text(edit), "59");
    click(h, true);
    EXPECT_EQ(text(edit), "60");
    EXPECT_EQ(GetFocus(), edit);
}

// From a dialog template, as the options dialog has them: the edit's rectangle is shared, the
// control's own rectangle (which overlaps the edit's middle) counts only for its width.
TEST_F(UpDownTest, InADialogTheEditBeforeIsTheBuddy) {
    user::DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 236, 224,
                                  "Options");
    b.font(8, "MS Sans Serif");
    b.item(WC_EDITA, "", 1001, WS_BORDER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, 176, 122, 25,
           12);
    b.item(UPDOWN_CLASSA, "Spin1", 1000, Dialog, 179, 122, 11, 11);
    HWND dialog = CreateDialogIndirectParamA(nullptr, b.get(), parent, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, 1001), spin = GetDlgItem(dialog, 1000);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
    RECT e{}, u{}, original{176, 122, 176 + 25, 122 + 12}, width{179, 0, 179 + 11, 0};
    MapDialogRect(dialog, &original);
    MapDialogRect(dialog, &width);
    GetWindowRect(edit, &e);
    GetWindowRect(spin, &u);
    EXPECT_EQ(u.right - u.left, width.right - width.left);
    EXPECT_EQ(u.right, e.left + (original.right - original.left));
    EXPECT_EQ(e.right, u.left + 1);
    EXPECT_EQ(u.top, e.top);
    EXPECT_EQ(u.bottom, e.bottom);
    SendMessageA(spin, UDM_SETRANGE, 0, 0x0001003C);
    SetDlgItemInt(dialog, 1001, 5, FALSE);
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(GetDlgItemInt(dialog, 1001, nullptr, FALSE), 4u);
    DestroyWindow(dialog);
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(UpDownTest, ADisabledControlDoesNotStep) {
    HWND buddy = makeBuddy("10");
    HWND h = makeUpDown(Dialog);
    EnableWindow(h, FALSE);
    click(h, true);
    SetFocus(buddy);
    session.screen().pressKey(VK_UP);
    session.screen().releaseKey(VK_UP);
    session.pump();
    EXPECT_EQ(text(buddy), "10");
    EXPECT_TRUE(deltas.empty());
}

} // namespace

namespace {

// The look at 96 and 192 DPI, written out to be looked at: a vertical pair on its edit, the same
// with the upper arrow held (the edit has the focus then), a disabled one and a horizontal one. The
// held half is darker than the free one, and at 192 DPI the arrow is about twice as large. The rows
// of black (the arrows' ink) in a part of the screen.
int inkRows(HeadlessSession& session, RECT screenRect) {
    int rows = 0;
    for (int y = screenRect.top; y < screenRect.bottom; ++y) {
        bool ink = false;
        for (int x = screenRect.left + 3; x < screenRect.right - 3; ++x)
            ink = ink || session.screen().pixelAt(x, y) == 0;
        rows += ink;
    }
    return rows;
}

class UpDownLookTest : public ::testing::TestWithParam<int> {};

TEST_P(UpDownLookTest, ArrowsPressedAndDisabled) {
    const int dpi = GetParam();
    display::ScreenFacts facts;
    facts.dpi = dpi;
    HeadlessSession session(testing_support::utc(2026, 12, 20, 12, 0, 0), facts);
    const int s = dpi / 96;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "UpDownLook";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "UpDownLook", "", WS_POPUP | WS_VISIBLE, 0, 0, 240 * s, 60 * s,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND updowns[4] = {};
    const DWORD styles[4] = {0, 0, 0, UDS_HORZ};
    for (int i = 0; i < 4; ++i) {
        CreateWindowExA(0, WC_EDITA, "10", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER,
                        (10 + 55 * i) * s, 10 * s, 46 * s, 22 * s, parent, nullptr, nullptr,
                        nullptr);
        updowns[i] = CreateWindowExA(
            0, UPDOWN_CLASSA, "",
            WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | styles[i], 0,
            0, (i == 3 ? 28 : 16) * s, 10, parent, nullptr, nullptr, nullptr);
        SendMessageA(updowns[i], UDM_SETRANGE32, 0, 100);
    }
    EnableWindow(updowns[2], FALSE);
    session.pump();
    RECT held{};
    GetWindowRect(updowns[1], &held);
    session.screen().pressButton(1, held.left + 4 * s, held.top + 4 * s);
    session.pump();
    session.screen().writePng(std::string(HLVRY_BINARY_DIR "/updown-") + std::to_string(dpi) +
                              ".png");
    RECT free{};
    GetWindowRect(updowns[0], &free);
    const std::uint32_t pressedFace = session.screen().pixelAt(held.left + 3 * s, held.top + 3 * s);
    const std::uint32_t freeFace = session.screen().pixelAt(free.left + 3 * s, free.top + 3 * s);
    EXPECT_NE(pressedFace, freeFace);
    const RECT upperHalf{free.left, free.top, free.right, (free.top + free.bottom) / 2};
    const int rows = inkRows(session, upperHalf);
    EXPECT_GE(rows, 3 * s);
    session.screen().releaseButton(1, held.left + 4 * s, held.top + 4 * s);
    session.pump();
    DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(Dpi, UpDownLookTest, ::testing::Values(96, 192));

} // namespace
