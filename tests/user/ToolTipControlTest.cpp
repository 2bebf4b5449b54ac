// The tooltip control on its own, driven the plain way: the program's loop relays every mouse
// message with TTM_RELAYEVENT. Rectangle tools with their own text, the delays and their
// settings, the tip at the pointer, the move from one tip to the next, TTM_ACTIVATE and
// TTS_ALWAYSTIP, deleting the tool under a shown tip, the text's '&' prefixes, a resting pointer
// that wakes nothing, and the ways off a tool that relay nothing (the desktop, a hole, the tip,
// an open menu, the tool's window changing under the pointer).
#include "platform/WinApi.h"
#include "platform/user/ToolTip.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/menu/internal/OpenMenu.h"
#include "platform/user/tooltip/internal/ToolTipPainter.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing_support::HeadlessSession;

namespace {

// Checks when a tip appears, where it stands and what it says, with the pointer and the clock both
// moved by the test. The fixture puts an owner window at screen (100, 100) and relays mouse
// messages to the tip. A test makes the tip, adds tools, hovers, then advances the clock just
// short of or past a delay. This list is shared by the tests, so the fixture's constructor empties
// it.
std::vector<UINT> notifications; // WM_NOTIFY codes the owner received

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY)
        notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return DefWindowProcA(window, message, wParam, lParam);
}

class ToolTipControlTest : public ::testing::Test {
protected:
    ToolTipControlTest() {
        notifications.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "ToolTipOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "ToolTipOwner", "owner", WS_POPUP, 100, 100, 400, 200, nullptr,
                                nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOWNA); // nothing is active
        session.pump();               // painted, and so on the display
        session.setPreTranslate([this](MSG* m) {
            if (tip && m->hwnd == tip && m->message == WM_TIMER)
                ++tipTimers;
            if (tip && ((m->message >= WM_MOUSEMOVE && m->message <= WM_MBUTTONDBLCLK) ||
                        (m->message >= WM_NCMOUSEMOVE && m->message <= WM_NCMBUTTONDBLCLK)))
                SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(m));
            return false;
        });
    }

    // The default style lets a tip appear although the owner is not active; a test that passes 0
    // depends on activation instead.
    void makeTip(DWORD style = TTS_ALWAYSTIP) {
        tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, 0, 0, 0, 0, owner,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
    }

    // A rectangle tool of the owner, client coordinates, with its own text.
    void addTool(UINT_PTR id, RECT r, const char* text) {
        // The flags stay zero: uId is then a plain number, the rectangle counts, and the control
        // does not subclass the owner, so it learns of the mouse through the relay.
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = owner;
        ti.uId = id;
        ti.rect = r;
        ti.lpszText = const_cast<char*>(text);
        EXPECT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    }

    void hover(int x, int y) {
        session.screen().movePointer(x, y);
        session.pump();
    }
    bool shown() { return IsWindowVisible(tip) != 0; }
    std::string text() {
        char buffer[128] = {};
        GetWindowTextA(tip, buffer, sizeof buffer);
        return buffer;
    }
    RECT frame() {
        RECT r{};
        GetWindowRect(tip, &r);
        return r;
    }

    HeadlessSession session;
    HWND owner = nullptr;
    HWND tip = nullptr;
    int tipTimers = 0; // WM_TIMER messages of the tip's window so far
};

TEST_F(ToolTipControlTest, TheDelaysFollowTheDoubleClickTimeUnlessSet) {
    makeTip();
    struct Case {
        WPARAM which;
        LRESULT standard;
    };
    // These derive from a double-click time of 500 ms: the initial delay equals it, autopop is ten
    // times it and reshow a fifth of it.
    for (const Case& c :
         {Case{TTDT_INITIAL, 500}, Case{TTDT_AUTOPOP, 5000}, Case{TTDT_RESHOW, 100}})
        EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, c.which, 0), c.standard);
    // One number sets all three delays: 200 gives an initial delay of 200 and an autopop of 200 *
    // 10 = 2000. The calls below then replace autopop with 700 and, by -1, return reshow to its
    // standard 100.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 700);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_RESHOW, -1);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);

    addTool(1, {0, 0, 100, 100}, "first");
    hover(150, 150);
    // The tip is due at 200 ms: 190 is too early, 210 is enough. It stays for 700 ms, so it still
    // shows at 210 + 680 = 890 and is gone at 910.
    session.advance(190ms);
    EXPECT_FALSE(shown());
    session.advance(20ms);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "first");
    session.advance(680ms);
    EXPECT_TRUE(shown());
    session.advance(20ms);
    EXPECT_FALSE(shown());
    EXPECT_EQ(notifications, (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

TEST_F(ToolTipControlTest, ATipWithoutCentreFlagGoesBelowThePointerOrAboveIt) {
    makeTip();
    // The work area ends at y = 320, so a pointer at 150 has room below it, while one at 290 has
    // only 30 pixels.
    session.screen().setWorkArea({0, 0, 1920, 320});
    addTool(1, {0, 0, 400, 200}, "at the pointer");
    hover(200, 150);
    session.advance(600ms);
    ASSERT_TRUE(shown());
    const int cursorHeight = user::ToolTipMetrics::forDpi(96).cursorHeight;
    EXPECT_EQ(frame().left, 200);
    EXPECT_EQ(frame().top, 150 + cursorHeight);

    // Where the work area ends too soon below the pointer, above it.
    hover(5, 5);
    session.advance(200ms);
    hover(210, 290);
    session.advance(600ms);
    ASSERT_TRUE(shown());
    EXPECT_EQ(frame().bottom, 290);
}

TEST_F(ToolTipControlTest, FromOneTipStraightToTheNextToolTakesTheReshowDelay) {
    makeTip();
    addTool(1, {0, 0, 100, 100}, "one");
    addTool(2, {100, 0, 200, 100}, "two");
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    hover(150, 150);
    session.advance(600ms);
    ASSERT_EQ(text(), "one");
    hover(250, 150);
    EXPECT_FALSE(shown());
    // 110 ms covers the reshow delay of 100 but not the initial 500, so a tip shown now proves
    // which delay was used.
    session.advance(110ms);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "two");

    // Deleting the tool under the shown tip hides it.
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner;
    ti.uId = 2;
    SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(shown());
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    DestroyWindow(tip);
}

TEST_F(ToolTipControlTest, AnInactiveControlOrProgramShowsNothing) {
    struct Case {
        const char* name;
        DWORD style;
        bool activate; // TTM_ACTIVATE TRUE
        bool ownerActive;
        bool shows;
    };
    const Case cases[] = {
        {"always tip", TTS_ALWAYSTIP, true, false, true},
        {"control deactivated", TTS_ALWAYSTIP, false, false, false},
        {"nothing active", 0, true, false, false},
        {"owner active", 0, true, true, true}, // last: the owner stays active
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTip(c.style);
        SendMessageA(tip, TTM_ACTIVATE, c.activate, 0);
        addTool(1, {0, 0, 400, 200}, "tip");
        if (c.ownerActive)
            SetActiveWindow(owner);
        hover(300, 200);
        session.advance(600ms);
        EXPECT_EQ(shown(), c.shows);
        DestroyWindow(tip);
        // Taking the pointer off the owner makes the next case's hover a real move into its tool.
        hover(5, 5);
        session.advance(200ms);
    }
}

TEST_F(ToolTipControlTest, APointerRestingOnAToolWakesTheControlOnlyToShowAndToHide) {
    makeTip();
    addTool(1, {0, 0, 400, 200}, "resting");
    // A move within the tool starts the wait again.
    hover(200, 200);
    session.advance(300ms);
    hover(201, 200);
    session.advance(300ms);
    EXPECT_FALSE(shown());
    session.advance(250ms);
    ASSERT_TRUE(shown());
    EXPECT_EQ(tipTimers, 1) << "the initial delay's";

    // A minute's rest: the autopop delay, and nothing else.
    session.advance(4s);
    EXPECT_TRUE(shown());
    session.advance(56s);
    EXPECT_FALSE(shown());
    EXPECT_EQ(tipTimers, 2);
    EXPECT_TRUE(user::Desktop::instance().timers().empty());

    // Off the tool before the delay is over, for the desktop: no tip comes.
    hover(5, 5);
    hover(200, 200);
    session.advance(300ms);
    hover(1500, 900);
    session.advance(1s);
    EXPECT_FALSE(shown());
    EXPECT_EQ(tipTimers, 2);
}

TEST_F(ToolTipControlTest, ATipGoesWhenThePointerLeavesTheToolWithoutAMessage) {
    // The tool is the owner's top 80 rows, the owner at (100, 100); the tip shows 20 rows below
    // the pointer, here over the tool's lower edge.
    HWND other = CreateWindowExA(0, "ToolTipOwner", "other", WS_POPUP, 700, 100, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ShowWindow(other, SW_SHOWNA);
    const RECT ownerRect{100, 100, 500, 300};
    struct Way {
        const char* name;
        std::function<void()> go;
        bool stays = false;
    };
    const Way ways[] = {
        {"to the desktop", [this] { hover(1500, 900); }},
        {"to another window of ours", [this] { hover(750, 150); }},
        {"into a hole of the owner's shape",
         [this] {
             HRGN holed = CreateRectRgn(0, 0, 400, 200);
             HRGN hole = CreateRectRgn(250, 10, 300, 60);
             CombineRgn(holed, holed, hole, RGN_DIFF);
             DeleteObject(hole);
             SetWindowRgn(owner, holed, TRUE);
             session.pump();
             hover(370, 130);
         }},
        {"onto the tip over the tool", [this] { hover(310, 175); }, true},
        {"onto the tip past the tool", [this] { hover(310, 185); }},
        {"the owner's shape cut away under it",
         [this] {
             SetWindowRgn(owner, CreateRectRgn(0, 0, 100, 200), TRUE);
             session.pump();
         }},
        {"the owner moved away",
         [this] {
             SetWindowPos(owner, nullptr, 900, 500, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             session.pump();
         }},
        {"the owner hidden",
         [this] {
             ShowWindow(owner, SW_HIDE);
             session.pump();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        makeTip();
        addTool(1, {0, 0, 400, 80}, "tool");
        hover(300, 150);
        session.advance(600ms);
        ASSERT_TRUE(shown());
        ASSERT_LT(frame().top, ownerRect.top + 80);
        ASSERT_GT(frame().bottom, ownerRect.top + 80);
        way.go();
        EXPECT_EQ(shown(), way.stays);
        session.advance(1s);
        EXPECT_EQ(shown(), way.stays) << "a second later";
        DestroyWindow(tip);
        SetWindowRgn(owner, nullptr, TRUE);
        SetWindowPos(owner, nullptr, ownerRect.left, ownerRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(owner, SW_SHOWNA);
        hover(5, 5);
        session.pump();
    }
    DestroyWindow(other);
}

TEST_F(ToolTipControlTest, AToolLeftWhileAMenuHadThePointerShowsItsTipAgain) {
    makeTip();
    addTool(1, {0, 0, 400, 200}, "tool");
    hover(300, 200);
    session.advance(600ms);
    ASSERT_TRUE(shown());
    // A click puts the tip away until the pointer leaves the tool; meanwhile a menu opens, and
    // the pointer goes off the tool and back while the menu has it.
    session.screen().click(1, 300, 200);
    session.pump();
    EXPECT_FALSE(shown());
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Item");
    int step = 0;
    user::Desktop::instance().openMenu().setIdleStep([&] {
        switch (step++) {
        case 0:
            session.screen().movePointer(1500, 900);
            return true;
        case 1:
            session.screen().movePointer(300, 200);
            return true;
        default:
            session.screen().pressKey(VK_ESCAPE);
            session.screen().releaseKey(VK_ESCAPE);
            return true;
        }
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN, 300, 250, 0, owner, nullptr);
    user::Desktop::instance().openMenu().setIdleStep(nullptr);
    DestroyMenu(menu);
    EXPECT_GE(step, 3);
    hover(301, 200);
    session.advance(600ms);
    EXPECT_TRUE(shown());
}

// A single '&' is dropped and a doubled one becomes one, unless noPrefix keeps both as typed.
// "\r\n" counts as one break, with no empty line between, and text outside ASCII comes through
// unchanged.
TEST(ToolTipLines, PrefixesAndLineBreaks) {
    struct Case {
        const char* text;
        bool noPrefix;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"&Save && quit", false, {"Save & quit"}},
        {"&Save && quit", true, {"&Save && quit"}},
        {"one\r\ntwo", true, {"one", "two"}},
        {"2026年12月20日", false, {"2026年12月20日"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(user::toolTipLines(c.text, c.noPrefix), c.lines) << c.text;
}

} // namespace
