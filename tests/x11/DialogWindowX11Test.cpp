// Dialog windows on a real X server with a window manager: an owned top-level window with a
// caption is a dialog transient for its owner, in the task bar only as an app window, modal when
// asked, with the owner's icon and fixed size; the manager's frame lies around the client area,
// the manager gives it the keyboard (activation follows), and its close box sends WM_CLOSE.
#include "platform/WinApi.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/dialog/internal/SurfaceModal.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/SurfaceIcon.h"
#include "tests/support/TestIcon.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr COLORREF IconColour = RGB(200, 10, 20);

std::vector<WPARAM> activations; // WM_ACTIVATE's states, in order
int closes = 0;
HWND savedFocus = nullptr;

// Keeps the focus of its window over deactivation as a dialog does, and is not closed by WM_CLOSE.
LRESULT dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        activations.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == WA_INACTIVE)
            savedFocus = GetFocus();
        else if (savedFocus)
            SetFocus(savedFocus);
        return 0;
    case WM_CLOSE:
        ++closes;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class DialogWindowX11Test : public ::testing::Test {
protected:
    DialogWindowX11Test() : server(true) {
        std::string whyNot;
        auto opened = display::openX11Backend(nullptr, whyNot);
        backend = opened.get();
        EXPECT_TRUE(opened) << whyNot;
        user::Desktop::instance().attach(std::move(opened));
        icon = testing_support::makeTestIcon(IconColour);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "DialogX11Owner";
        wc.hIcon = icon;
        RegisterClassA(&wc);
        wc.lpfnWndProc = dialogProc;
        wc.lpszClassName = "DialogX11";
        wc.hIcon = nullptr;
        RegisterClassA(&wc);
        // The owner stands for the clock: a popup without caption, out of the task bar.
        owner = CreateWindowExA(WS_EX_TOOLWINDOW, "DialogX11Owner", "owner", WS_POPUP | WS_VISIBLE,
                                20, 20, 80, 40, nullptr, nullptr, nullptr, nullptr);
        activations.clear();
        closes = 0;
        savedFocus = nullptr;
    }
    ~DialogWindowX11Test() override {
        user::Desktop::instance().detach();
        user::unregisterAllClasses();
        DestroyIcon(icon);
    }

    HWND makeDialog(DWORD exStyle) {
        HWND w = CreateWindowExA(exStyle, "DialogX11", "Options", DialogStyle | WS_VISIBLE, 200,
                                 150, 300, 220, owner, nullptr, nullptr, nullptr);
        pump();
        return w;
    }

    void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        display::x11::sync(*backend);
    }
    // Pumps until `done` holds, for up to five seconds.
    template <typename Done> bool pumpUntil(Done done) {
        return testing_x11::eventually([&] {
            pump();
            return done();
        });
    }

    std::uint32_t xWindow(HWND w) {
        return display::x11::nativeWindow(*backend, user::Desktop::instance().window(w)->surface);
    }
    static display::Box clientOnScreen(HWND w) {
        RECT c;
        GetClientRect(w, &c);
        POINT o{0, 0};
        ClientToScreen(w, &o);
        return {o.x, o.y, o.x + c.right, o.y + c.bottom};
    }

    testing_x11::VirtualDisplay server;
    testing_x11::Inspector inspector;
    display::Backend* backend = nullptr;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

TEST_F(DialogWindowX11Test, AnOwnedDialogIsTypedTransientIconedAndModalWhenAsked) {
    for (DWORD exStyle : {DWORD{0}, WS_EX_APPWINDOW}) {
        SCOPED_TRACE(exStyle ? "app window" : "owned window");
        HWND dialog = makeDialog(exStyle);
        const std::uint32_t window = xWindow(dialog);
        EXPECT_EQ(inspector.atomList(window, "_NET_WM_WINDOW_TYPE"),
                  std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
        const auto transient = inspector.cardinals(window, "WM_TRANSIENT_FOR");
        ASSERT_EQ(transient.size(), 1u);
        EXPECT_EQ(static_cast<std::uint32_t>(transient[0]), xWindow(owner));
        // Only an app window has a task-bar button.
        ASSERT_TRUE(pumpUntil([&] { return inspector.viewable(window); }));
        const auto state = inspector.atomList(window, "_NET_WM_STATE");
        EXPECT_EQ(contains(state, "_NET_WM_STATE_SKIP_TASKBAR"), exStyle == 0);
        EXPECT_EQ(contains(state, "_NET_WM_STATE_SKIP_PAGER"), exStyle == 0);
        // The manager gives it the keyboard: the input hint, and WM_TAKE_FOCUS.
        const auto hints = inspector.cardinals(window, "WM_HINTS");
        ASSERT_GE(hints.size(), 2u);
        EXPECT_TRUE(hints[0] & 1) << "InputHint";
        EXPECT_EQ(hints[1], 1);
        const auto protocols = inspector.atomList(window, "WM_PROTOCOLS");
        EXPECT_TRUE(contains(protocols, "WM_TAKE_FOCUS"));
        EXPECT_TRUE(contains(protocols, "WM_DELETE_WINDOW"));
        // Fixed size: the smallest and the largest size are its client area's.
        const auto size = inspector.cardinals(window, "WM_NORMAL_HINTS");
        ASSERT_GE(size.size(), 9u);
        const display::Box client = clientOnScreen(dialog);
        EXPECT_EQ(size[5], client.width());
        EXPECT_EQ(size[6], client.height());
        EXPECT_EQ(size[7], client.width());
        EXPECT_EQ(size[8], client.height());
        // The owner's icon, 32 x 32 then 16 x 16, transparent in its corner.
        const auto iconData = inspector.cardinals(window, "_NET_WM_ICON");
        ASSERT_EQ(iconData.size(), 2u + 32 * 32 + 2u + 16 * 16);
        EXPECT_EQ(iconData[0], 32);
        EXPECT_EQ(iconData[1], 32);
        EXPECT_EQ(iconData[2], 0) << "the transparent corner";
        EXPECT_EQ(static_cast<std::uint32_t>(iconData[2 + 31 * 32 + 31]), 0xFFC80A14u);
        EXPECT_EQ(iconData[2 + 32 * 32], 16);

        // Modal while the dialog manager's loop runs, then no longer.
        EXPECT_FALSE(contains(state, "_NET_WM_STATE_MODAL"));
        user::setSurfaceModal(dialog, true);
        EXPECT_TRUE(pumpUntil([&] {
            return contains(inspector.atomList(window, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL");
        }));
        user::setSurfaceModal(dialog, false);
        EXPECT_TRUE(pumpUntil([&] {
            return !contains(inspector.atomList(window, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL");
        }));
        DestroyWindow(dialog);
        pump();
    }
    // The owner, like the clock, keeps the focus model it had: no WM_TAKE_FOCUS.
    EXPECT_FALSE(contains(inspector.atomList(xWindow(owner), "WM_PROTOCOLS"), "WM_TAKE_FOCUS"));
}

TEST_F(DialogWindowX11Test, TheClientAreaLiesInsideTheManagersFrame) {
    HWND dialog = makeDialog(WS_EX_APPWINDOW);
    const std::uint32_t window = xWindow(dialog);
    std::vector<long> extents;
    ASSERT_TRUE(pumpUntil([&] {
        extents = inspector.cardinals(window, "_NET_FRAME_EXTENTS");
        if (extents.size() != 4 || !inspector.viewable(window))
            return false;
        RECT r;
        GetWindowRect(dialog, &r);
        const display::Box c = clientOnScreen(dialog);
        return c.left - r.left == extents[0] && r.right - c.right == extents[1] &&
               c.top - r.top == extents[2] && r.bottom - c.bottom == extents[3];
    })) << "the window rectangle is the client area and the manager's frame";
    EXPECT_GT(extents[2], 0) << "a title bar";
    // The X window is the client area, where the window system thinks it is.
    EXPECT_TRUE(pumpUntil([&] { return inspector.placement(window) == clientOnScreen(dialog); }));
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(inspector.placement(inspector.topLevelOf(window)),
              (display::Box{r.left, r.top, r.right, r.bottom}))
        << "the manager's frame is the window rectangle";
    // Moving the window moves the frame with it.
    SetWindowPos(dialog, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(pumpUntil([&] {
        const auto frame = inspector.placement(inspector.topLevelOf(window));
        return frame && frame->left == 400 && frame->top == 300;
    }));
    EXPECT_EQ(inspector.placement(window), clientOnScreen(dialog));
}

TEST_F(DialogWindowX11Test, TheManagerGivesTheKeyboardAndTheFocusComesBackToTheControl) {
    HWND dialog = makeDialog(WS_EX_APPWINDOW);
    HWND control = CreateWindowExA(0, "DialogX11", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                   dialog, nullptr, nullptr, nullptr);
    SetFocus(control);
    const std::uint32_t window = xWindow(dialog);
    ASSERT_TRUE(pumpUntil([&] { return inspector.focusWindow() == window; }));
    EXPECT_EQ(GetActiveWindow(), dialog);

    // The manager gives the keyboard to another window: the dialog hears it is inactive.
    HWND other = CreateWindowExA(0, "DialogX11Owner", "other", WS_OVERLAPPEDWINDOW, 600, 100, 200,
                                 150, nullptr, nullptr, nullptr, nullptr);
    activations.clear();
    ShowWindow(other, SW_SHOWNA);
    ASSERT_TRUE(pumpUntil([&] { return inspector.viewable(xWindow(other)); }));
    testing_x11::run("xdotool windowactivate " + std::to_string(xWindow(other)));
    ASSERT_TRUE(pumpUntil([&] { return inspector.focusWindow() == xWindow(other); }));
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == other; }));
    EXPECT_EQ(activations, std::vector<WPARAM>{WA_INACTIVE});

    // The manager gives it back: active again, and the control has the focus it had.
    activations.clear();
    testing_x11::run("xdotool windowactivate " + std::to_string(window));
    ASSERT_TRUE(pumpUntil([&] { return inspector.focusWindow() == window; }));
    ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == dialog; }));
    ASSERT_FALSE(activations.empty());
    EXPECT_NE(activations.back(), static_cast<WPARAM>(WA_INACTIVE));
    EXPECT_EQ(GetFocus(), control);
}

TEST_F(DialogWindowX11Test, TheCloseBoxSendsWmClose) {
    HWND dialog = makeDialog(0);
    ASSERT_TRUE(pumpUntil([&] { return inspector.viewable(xWindow(dialog)); }));
    inspector.requestClose(xWindow(dialog));
    EXPECT_TRUE(pumpUntil([] { return closes == 1; }));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog decides what a close means";
}

} // namespace
