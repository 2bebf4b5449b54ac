// The framework's tooltips on the headless display, set up as the clock program does: a hidden
// frame with tooltips enabled owns a topmost popup (the tool), answers OnToolHitTest with a
// tick counter as the hit value and supplies the text from ON_NOTIFY_EX(TTN_NEEDTEXTA). The
// messages go through CWinThread::PreTranslateMessage, as in the framework's loop; nothing is
// ever active.
#include "platform/afx/Afx.h"
#include "platform/afx/ToolTipSupport.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace std::chrono_literals;
using testing_support::HeadlessSession;

namespace {

// Pointer moves and clock steps drive a tooltip from hover to text, and the tests look at the
// resulting surface. hover() moves the pointer and pumps, the fixture's hook hands each message to
// CWinThread::PreTranslateMessage, and that leads to CTipFrame::OnToolHitTest, which describes the
// tool. Once session.advance() has passed the delay, the tip asks OnToolTipNeedText for its text
// and appears. makeTool() has to run first, since it creates the frame, then the tool it owns, and
// enables tooltips. Loops that rebuild the windows destroy the frame and move the pointer away
// before the next round.
constexpr UINT ClockFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_ALWAYSTIP | TTF_NOTBUTTON;

LPCSTR frameworkClass() {
    return AfxRegisterWndClass(0);
}

class CToolWnd : public CWnd {
public:
    // The frame is passed as the owner, so destroying the frame destroys this window too. The
    // loops below rely on that when they call only frame.DestroyWindow().
    BOOL Make(CWnd* owner, const RECT& r) {
        return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, frameworkClass(), "tool", WS_POPUP,
                        r.left, r.top, r.right - r.left, r.bottom - r.top, owner->m_hWnd, nullptr);
    }
};

// How the owner hands the text over.
enum class TextWay { StaticBuffer, IntoSzText };

class CTipFrame : public CWnd {
public:
    BOOL Make() {
        return CreateEx(0, frameworkClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }

    // The point is ignored: a call that passes info reports a hit on the one tool. The result is
    // the hit value that the framework compares with the previous one, so a new m_ticks makes the
    // same window count as a different tool.
    INT_PTR OnToolHitTest(CPoint, TOOLINFOA* info) const override {
        if (!info)
            return -1;
        info->hwnd = m_hWnd;
        // With TTF_IDISHWND the tool id is a window handle, not a control number.
        info->uId = reinterpret_cast<UINT_PTR>(m_tool->m_hWnd);
        // Added with |= so that flags already set by the caller survive.
        info->uFlags |= m_flags;
        // The callback marker makes the tip ask for its text by notification when it needs it,
        // instead of keeping a fixed string.
        info->lpszText = LPSTR_TEXTCALLBACKA;
        return m_ticks;
    }

    BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result) {
        auto* ttt = reinterpret_cast<TOOLTIPTEXTA*>(header);
        m_asked.push_back(id);
        // FALSE leaves the notification unhandled, so a request without a window handle as its id
        // gets no text from here.
        if (!(ttt->uFlags & TTF_IDISHWND))
            return FALSE;
        // Static because only the pointer is handed over, and it is read after this function has
        // returned.
        static char text[128];
        if (m_way == TextWay::StaticBuffer) {
            ttt->lpszText = text;
            // Written after the pointer is set: the control reads it once the handler returned.
            std::snprintf(text, sizeof text, "%s %d", m_text.c_str(), m_ticks);
        } else {
            // The text is copied into the notification's own 80-byte array. In UTF-8 the default
            // date takes 27 bytes, and a space and one digit make 29; a longer text would be cut
            // and still terminated.
            std::snprintf(ttt->szText, sizeof ttt->szText, "%s %d", m_text.c_str(), m_ticks);
        }
        // A null instance marks lpszText as a string and not as a string resource of some module.
        ttt->hinst = nullptr;
        *result = 0;
        return TRUE;
    }

    // Not owned. The fixture points it at its own tool before any message can reach OnToolHitTest.
    CToolWnd* m_tool = nullptr;
    int m_ticks = 0;
    UINT m_flags = ClockFlags;
    TextWay m_way = TextWay::StaticBuffer;
    std::string m_text = "2026年12月20日 日曜日";
    // One id for each request, so its size tells how often the tip asked for text.
    std::vector<UINT> m_asked;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipFrame, CWnd)
ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
END_MESSAGE_MAP()

class ToolTipTest : public ::testing::Test {
protected:
    ToolTipTest() {
        session.setPreTranslate([this](MSG* m) { return thread.PreTranslateMessage(m) != 0; });
        // Both baselines are taken before any window of the test exists, so a later equal count
        // means that the windows, the tip and its drawing objects are gone.
        windows = user::Desktop::instance().windowCount();
        objects = gdi::liveObjectCount();
        frame.m_tool = &tool;
    }

    // SW_SHOWNA shows the tool without activating it, which keeps the active window null as the
    // tests need. A failed assertion returns from this helper only.
    void makeTool(const RECT& r) {
        ASSERT_TRUE(frame.Make());
        ASSERT_TRUE(tool.Make(&frame, r));
        tool.ShowWindow(SW_SHOWNA);
        frame.EnableToolTips(TRUE);
        session.pump();
    }

    void hover(int x, int y) {
        session.screen().movePointer(x, y);
        session.pump();
    }

    HWND tip() const { return AfxGetToolTipWindow(); }
    const display::HeadlessBackend::SurfaceState* tipSurface() {
        // The surface is looked up on each call, and a missing tooltip window gives null, which
        // tipShown() reports as not shown.
        return tip() ? session.screen().surface(session.surfaceOf(tip())) : nullptr;
    }
    bool tipShown() {
        const auto* s = tipSurface();
        return s && s->shown;
    }
    std::string tipText() {
        char text[256] = {};
        GetWindowTextA(tip(), text, sizeof text);
        return text;
    }

    // Declared before the thread and the windows, so it is destroyed after them and their
    // destructors still have a session to work with.
    HeadlessSession session;
    CWinThread thread;
    CTipFrame frame;
    CToolWnd tool;
    std::size_t windows = 0;
    std::size_t objects = 0;
};

struct PlacementCase {
    const char* name;
    RECT tool;
    display::Box workArea;
    bool above; // no room below: the tip goes above the tool
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayCentredBelowTheToolInsideTheWorkArea) {
    // At the bottom edge the tool ends at 1080, where the work area ends, so the tip must end at
    // the tool's top, 1040. Above the task bar only 10 pixels remain, 1030 to 1040, which is too
    // few. In the last row the tool's centre is x = 50 but the work area starts at 200, so the tip
    // is pushed right and cannot be centred.
    const PlacementCase cases[] = {
        {"middle", {800, 400, 1000, 460}, {0, 0, 1920, 1080}, false},
        {"left edge", {0, 400, 60, 460}, {0, 0, 1920, 1080}, false},
        {"right edge", {1880, 400, 1920, 460}, {0, 0, 1920, 1080}, false},
        {"bottom edge", {800, 1040, 1000, 1080}, {0, 0, 1920, 1080}, true},
        {"above a task bar", {800, 980, 1000, 1030}, {0, 0, 1920, 1040}, true},
        {"work area to the right", {0, 300, 100, 360}, {200, 0, 1920, 1080}, false},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        session.screen().setWorkArea(c.workArea);
        makeTool(c.tool);
        const int cx = (c.tool.left + c.tool.right) / 2, cy = (c.tool.top + c.tool.bottom) / 2;
        hover(cx, cy);
        // The two steps bracket the delay: still hidden at 450 ms, shown by 550 ms.
        session.advance(450ms);
        EXPECT_FALSE(tipShown()) << "before the initial delay";
        session.advance(100ms);
        ASSERT_TRUE(tipShown());
        EXPECT_EQ(GetActiveWindow(), nullptr) << "shown while nothing of ours is active";
        const auto* s = tipSurface();
        EXPECT_EQ(s->hints.role, display::SurfaceRole::Tooltip);
        EXPECT_TRUE(s->hints.topmost);
        const display::Box f = s->frame;
        const display::Box& work = c.workArea;
        EXPECT_GE(f.left, work.left);
        EXPECT_LE(f.right, work.right);
        EXPECT_GE(f.top, work.top);
        EXPECT_LE(f.bottom, work.bottom);
        // Centring can be checked only when the tip touches neither side of the work area. One
        // pixel of slack covers the halving of odd widths.
        if (f.left > work.left && f.right < work.right) {
            EXPECT_LE(std::abs((f.left + f.right) / 2 - cx), 1) << "centred on the tool";
        }
        if (c.above)
            EXPECT_EQ(f.bottom, c.tool.top);
        else
            EXPECT_EQ(f.top, c.tool.bottom);
        EXPECT_EQ(tipText(), "2026年12月20日 日曜日 0");
        EXPECT_EQ(frame.m_asked, std::vector<UINT>{0}) << "asked once, from control id 0";
        // The stacking: the tip is above the tool.
        const auto order = session.screen().stacking();
        // The stacking order runs from bottom to top, so the last surface is the topmost.
        EXPECT_EQ(order.back(), session.surfaceOf(tip()));
        frame.DestroyWindow();
        frame.m_asked.clear();
        // Moves off the tool so that the next round's hover counts as entering it afresh.
        hover(5, 5);
    }
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
}

TEST_F(ToolTipTest, TheTextIsReadAfterTheHandlerReturnsAndPainted) {
    for (TextWay way : {TextWay::StaticBuffer, TextWay::IntoSzText}) {
        SCOPED_TRACE(way == TextWay::StaticBuffer ? "static buffer" : "szText");
        frame.m_way = way;
        makeTool({600, 300, 800, 360});
        hover(700, 330);
        session.advance(600ms);
        ASSERT_TRUE(tipShown());
        EXPECT_EQ(tipText(), "2026年12月20日 日曜日 0");
        // Border, pale background and dark text all reached the screen.
        const display::Box f = tipSurface()->frame;
        // The two counts cannot overlap: ink needs a low byte below 0x80, and the background's low
        // byte is 0xE1. Smoothed glyph edges may fall into neither.
        int ink = 0, background = 0;
        for (int y = f.top + 2; y < f.bottom - 2; ++y)
            for (int x = f.left + 2; x < f.right - 2; ++x) {
                const std::uint32_t p = session.screen().pixelAt(x, y);
                ink += (p & 0xFF) < 0x80;
                background += p == 0x00FFFFE1;
            }
        EXPECT_GT(ink, 50);
        EXPECT_GT(background, ink);
        EXPECT_NE(session.screen().pixelAt(f.left, f.top), 0x00FFFFE1u) << "a border";
        frame.DestroyWindow();
        hover(5, 5);
    }
}

TEST_F(ToolTipTest, AChangedHitValueRegistersTheToolAnewAndTheTextIsAskedAgain) {
    makeTool({600, 300, 800, 360});
    hover(700, 330);
    session.advance(600ms);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(frame.m_asked.size(), 1u);

    // Moves without a tick: the same tool, the tip stays, nothing is asked.
    hover(701, 331);
    // Longer than the initial delay, so a tool wrongly registered again would have asked a second
    // time by now.
    session.advance(600ms);
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(frame.m_asked.size(), 1u);

    // A tick: the next move registers the tool again, and its tip asks for the text anew.
    frame.m_ticks = 1;
    hover(702, 331);
    EXPECT_FALSE(tipShown());
    // Still one tool: the old registration was replaced, not joined by a second.
    EXPECT_EQ(SendMessageA(tip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    session.advance(600ms);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(frame.m_asked.size(), 2u);
    EXPECT_EQ(tipText(), "2026年12月20日 日曜日 1");
}

TEST_F(ToolTipTest, LeavingTheToolOrTheAutopopDelayHidesTheTip) {
    makeTool({600, 300, 800, 360});
    CToolWnd other; // a window of ours without tooltips
    ASSERT_TRUE(other.CreateEx(0, frameworkClass(), "other", WS_POPUP | WS_VISIBLE, 100, 100, 100,
                               100, nullptr, nullptr));
    struct Way {
        const char* name;
        POINT to;
    };
    for (const Way& way :
         {Way{"to the desktop", {1500, 900}}, Way{"to another window", {150, 150}}}) {
        SCOPED_TRACE(way.name);
        hover(700, 330);
        session.advance(600ms);
        ASSERT_TRUE(tipShown());
        hover(way.to.x, way.to.y);
        session.advance(150ms);
        EXPECT_FALSE(tipShown());
        // Twice the initial delay and more, enough for a pending timer to bring the tip back if
        // one were left.
        session.advance(1s);
        EXPECT_FALSE(tipShown()) << "and it does not come back";
    }

    hover(700, 330);
    session.advance(600ms);
    ASSERT_TRUE(tipShown());
    // The tip appeared between 450 and 550 ms, so it has been up for 50 to 150 ms. This step
    // brings that to 4950 ms at most and the next one to at least 5150 ms, which brackets a
    // five-second limit.
    session.advance(4800ms);
    EXPECT_TRUE(tipShown());
    session.advance(300ms);
    EXPECT_FALSE(tipShown()) << "the autopop delay";
    session.advance(3s);
    EXPECT_FALSE(tipShown()) << "stays away while the pointer rests on the tool";
    other.DestroyWindow();
}

TEST_F(ToolTipTest, WithoutTheFrameworksAlwaysFlagNoTipShowsWhileNothingIsActive) {
    frame.m_flags = TTF_IDISHWND | TTF_CENTERTIP;
    makeTool({600, 300, 800, 360});
    hover(700, 330);
    session.advance(1s);
    EXPECT_FALSE(tipShown());
    // The tip was not merely hidden: it never got as far as asking for its text.
    EXPECT_TRUE(frame.m_asked.empty());
}

TEST_F(ToolTipTest, AClickPutsTheTipAwayForAButtonUntilThePointerLeavesButNotForOtherTools) {
    struct Case {
        const char* name;
        UINT flags;
        bool back; // the tip comes back while the pointer stays on the tool
    };
    for (const Case& c : {Case{"no button", ClockFlags, true},
                          Case{"a button", ClockFlags & ~TTF_NOTBUTTON, false}}) {
        SCOPED_TRACE(c.name);
        frame.m_flags = c.flags;
        makeTool({600, 300, 800, 360});
        hover(700, 330);
        session.advance(600ms);
        ASSERT_TRUE(tipShown());
        // The click lands where the pointer already rests, so only the button press can put the
        // tip away.
        session.screen().click(1, 700, 330);
        session.pump();
        EXPECT_FALSE(tipShown());
        session.advance(1s);
        EXPECT_EQ(tipShown(), c.back);
        frame.DestroyWindow();
        hover(5, 5);
    }
}

} // namespace
