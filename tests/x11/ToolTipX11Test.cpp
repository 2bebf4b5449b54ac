// The framework's tooltip on a real X server with a window manager: hovering the tool with
// xdotool shows an override-redirect window of type _NET_WM_WINDOW_TYPE_TOOLTIP, kept above,
// centred below the tool, with the Japanese date painted in it; leaving the tool hides it.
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

TEST(ToolTipX11, HoveringShowsATooltipWindowBelowTheToolAndLeavingHidesIt) {
    testing_x11::VirtualDisplay server(true);
    std::string whyNot;
    auto opened = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(opened) << whyNot;
    display::Backend* backend = opened.get();
    user::Desktop::instance().attach(std::move(opened));
    {
        CWinThread thread;
        const auto pump = [&](int rounds) {
            for (int i = 0; i < rounds; ++i) {
                MSG msg;
                // The framework follows the mouse for tooltips in PreTranslateMessage, so a plain
                // dispatch loop would show none. Messages it consumes are not dispatched.
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    if (!thread.PreTranslateMessage(&msg)) {
                        TranslateMessage(&msg);
                        DispatchMessageA(&msg);
                    }
                display::x11::sync(*backend);
                testing_x11::run("sleep 0.02");
            }
        };
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_HIGHLIGHT));
        CTipFrame frame;
        ASSERT_TRUE(
            frame.CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        CToolWnd tool;
        ASSERT_TRUE(tool.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "tool", WS_POPUP, 300, 200,
                                  200, 60, frame.m_hWnd, nullptr));
        frame.m_tool = tool.m_hWnd;
        tool.ShowWindow(SW_SHOWNA);
        frame.EnableToolTips(TRUE);
        pump(10);

        // The tool covers 300 to 500 by 200 to 260. The second move, one pixel on, gives a motion
        // inside it.
        testing_x11::run("xdotool mousemove 400 230 sleep 0.05 mousemove 401 230");
        pump(50); // a second: past the initial delay
        const HWND tip = AfxGetToolTipWindow();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(IsWindowVisible(tip));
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
        // The tool's bottom edge: 200 + 60.
        EXPECT_EQ(at->top, 260);
        // An odd width cannot be centred exactly: 349 to 450 gives 399, one off the tool's centre
        // at 400.
        EXPECT_LE(std::abs((at->left + at->right) / 2 - 400), 1);
        const auto stack = inspector.stacking();
        EXPECT_EQ(stack.back(), window) << "the tip is the top window";

        // The pale background and dark text reached the screen.
        const auto pixels = inspector.pixels(*at);
        // Dark means a low byte under 0x80; the pale background's is 0xE1, so it is not counted as
        // ink.
        const auto ink = std::count_if(pixels.begin(), pixels.end(),
                                       [](std::uint32_t p) { return (p & 0xFF) < 0x80; });
        const auto pale = std::count(pixels.begin(), pixels.end(), 0x00FFFFE1u);
        EXPECT_GT(ink, 100);
        EXPECT_GT(pale, ink);
        testing_x11::run("import -window root " HLVRY_BINARY_DIR "/tooltip-x11.png");

        testing_x11::run("xdotool mousemove 900 700");
        pump(15);
        // Hidden on both sides: in the window's own state and on the X server.
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_FALSE(inspector.viewable(window));
        frame.DestroyWindow();
    }
    user::Desktop::instance().detach();
}

} // namespace
