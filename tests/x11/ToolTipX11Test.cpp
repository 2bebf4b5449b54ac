// The framework's tooltip on a real X server with a window manager: hovering the tool with
// xdotool shows an override-redirect window of type _NET_WM_WINDOW_TYPE_TOOLTIP, kept above,
// centred below the tool, with the Japanese date painted in it; leaving the tool hides it, also
// where the program hears only the server's crossing events (the desktop, a hole of the tool's
// shape, the tool reshaped or moved from under the pointer), and the control's window gets no
// timer while the pointer rests.
#include "platform/afx/Afx.h"
#include "platform/afx/ToolTipSupport.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Puts a hidden frame behind a visible tool window and lets the framework's tooltip code ask the
// frame what to show. The hit test names the tool and defers the text, the notification handler
// supplies this string, and the test pumps messages while xdotool moves the pointer. The result is
// then checked from the server's side: window properties, position, stacking and pixels.
constexpr char DateText[] = "2026年12月20日 日曜日";

class CToolWnd : public CWnd {};

class CTipFrame : public CWnd {
public:
    // Ignores the point, as the tool is a whole window: TTF_IDISHWND makes uId a window handle.
    // The flags are added to those the caller already set.
    INT_PTR OnToolHitTest(CPoint, TOOLINFOA* info) const override {
        if (!info)
            return -1;
        info->hwnd = m_hWnd;
        info->uId = reinterpret_cast<UINT_PTR>(m_tool);
        info->uFlags |= TTF_IDISHWND | TTF_CENTERTIP | TTF_ALWAYSTIP | TTF_NOTBUTTON;
        // Defers the text: the tip asks for it with TTN_NEEDTEXTA, which reaches
        // OnToolTipNeedText.
        info->lpszText = LPSTR_TEXTCALLBACKA;
        return 0;
    }
    BOOL OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result) {
        // Only the pointer is handed over, so the text must outlive the call; DateText is static.
        reinterpret_cast<TOOLTIPTEXTA*>(header)->lpszText = const_cast<char*>(DateText);
        *result = 0;
        return TRUE;
    }
    // Filled in after both windows exist, since the tool needs the frame's handle as its parent.
    HWND m_tool = nullptr;
    DECLARE_MESSAGE_MAP()
};

// The id is 0 because that is the control id a framework tooltip sends its notifications with.
BEGIN_MESSAGE_MAP(CTipFrame, CWnd)
ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
END_MESSAGE_MAP()

// The frame with tooltips and its tool at (300, 200), 200 x 60, on a server with a window
// manager; pump() runs the framework's loop as the program does and counts the tip's WM_TIMERs.
class ToolTipX11 : public ::testing::Test {
protected:
    ToolTipX11() : server(true) {
        std::string whyNot;
        auto opened = display::openX11Backend(nullptr, whyNot);
        EXPECT_TRUE(opened) << whyNot;
        backend = opened.get();
        if (opened)
            user::Desktop::instance().attach(std::move(opened));
    }
    ~ToolTipX11() override {
        if (frame.m_hWnd)
            frame.DestroyWindow();
        user::Desktop::instance().detach();
    }

    void SetUp() override {
        ASSERT_NE(backend, nullptr);
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_HIGHLIGHT));
        ASSERT_TRUE(
            frame.CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(tool.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "tool", WS_POPUP,
                                  ToolRect.left, ToolRect.top, ToolRect.right - ToolRect.left,
                                  ToolRect.bottom - ToolRect.top, frame.m_hWnd, nullptr));
        frame.m_tool = tool.m_hWnd;
        tool.ShowWindow(SW_SHOWNA);
        frame.EnableToolTips(TRUE);
        pump(10);
    }

    void pump(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER && msg.hwnd && msg.hwnd == AfxGetToolTipWindow())
                    ++tipTimers;
                if (!thread.PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            display::x11::sync(*backend);
            testing_x11::run("sleep 0.02");
        }
    }

    // Rests the pointer on the tool until the tip shows.
    HWND hover() {
        testing_x11::run("xdotool mousemove 400 230 sleep 0.05 mousemove 401 230");
        pump(50); // a second: past the initial delay
        const HWND tip = AfxGetToolTipWindow();
        return tip && IsWindowVisible(tip) ? tip : nullptr;
    }

    static constexpr RECT ToolRect{300, 200, 500, 260};
    testing_x11::VirtualDisplay server;
    display::Backend* backend = nullptr;
    CWinThread thread;
    CTipFrame frame;
    CToolWnd tool;
    int tipTimers = 0;
};

TEST_F(ToolTipX11, HoveringShowsATooltipWindowBelowTheToolAndLeavingHidesIt) {
    const HWND tip = hover();
    ASSERT_NE(tip, nullptr);
    const std::uint32_t window =
        display::x11::nativeWindow(*backend, user::Desktop::instance().window(tip)->surface);
    ASSERT_NE(window, 0u);

    testing_x11::Inspector inspector;
    const auto types = inspector.atomList(window, "_NET_WM_WINDOW_TYPE");
    EXPECT_EQ(types, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLTIP"});
    const auto state = inspector.atomList(window, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end());
    EXPECT_TRUE(inspector.overrideRedirect(window));
    EXPECT_TRUE(inspector.viewable(window));
    const auto at = inspector.placement(window);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->top, 260);
    EXPECT_LE(std::abs((at->left + at->right) / 2 - 400), 1);
    const auto stack = inspector.stacking();
    EXPECT_EQ(stack.back(), window) << "the tip is the top window";

    // The pale background and dark text reached the screen.
    const auto pixels = inspector.pixels(*at);
    const auto ink = std::count_if(pixels.begin(), pixels.end(),
                                   [](std::uint32_t p) { return (p & 0xFF) < 0x80; });
    const auto pale = std::count(pixels.begin(), pixels.end(), 0x00FFFFE1u);
    EXPECT_GT(ink, 100);
    EXPECT_GT(pale, ink);
    testing_x11::run("import -window root " HLVRY_BINARY_DIR "/tooltip-x11.png");

    testing_x11::run("xdotool mousemove 900 700");
    pump(15);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(inspector.viewable(window));
}

// Each way off the tool brings the program no mouse message, only the server's LeaveNotify;
// meanwhile the pointer rests, and the control's window wakes only for the initial delay.
TEST_F(ToolTipX11, ATipRestsWithoutATimerAndGoesWhereverThePointerLeavesTheTool) {
    struct Way {
        const char* name;
        std::function<void()> go;
    };
    const Way ways[] = {
        {"to the desktop", [] { testing_x11::run("xdotool mousemove 900 700"); }},
        {"into a hole of the tool's shape",
         [this] {
             HRGN holed = CreateRectRgn(0, 0, 200, 60);
             HRGN hole = CreateRectRgn(150, 10, 190, 50);
             CombineRgn(holed, holed, hole, RGN_DIFF);
             DeleteObject(hole);
             SetWindowRgn(tool.m_hWnd, holed, TRUE);
             pump(5);
             testing_x11::run("xdotool mousemove 470 230");
         }},
        {"the tool's shape cut away under it",
         [this] { SetWindowRgn(tool.m_hWnd, CreateRectRgn(0, 0, 50, 60), TRUE); }},
        {"the tool moved away",
         [this] {
             SetWindowPos(tool.m_hWnd, nullptr, 600, 400, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        tipTimers = 0;
        const HWND tip = hover();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tipTimers, 1) << "the initial delay's";
        pump(50); // a second's rest with the tip shown
        EXPECT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(tipTimers, 1) << "no timer while the pointer rests";

        way.go();
        pump(15);
        EXPECT_FALSE(IsWindowVisible(tip));
        SetWindowRgn(tool.m_hWnd, nullptr, TRUE);
        SetWindowPos(tool.m_hWnd, nullptr, ToolRect.left, ToolRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        testing_x11::run("xdotool mousemove 900 700");
        pump(10);
    }
}

} // namespace
