// Popup menus and keys on a real X server with a window manager: the menu is an
// override-redirect popup-menu window that holds the pointer and keyboard grabs while open and
// lets go on every way out; a click chooses; xdotool's keys arrive with their codes and text.
#include "platform/WinApi.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/GrabProbe.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Popup menus run here inside TrackPopupMenu's own loop, so each test hands track() a step that
// the loop calls back, and that step drives the menu with xdotool. ownerProc cannot see the
// fixture, so it records into these file-level variables. The fixture empties them once start-up
// has settled, and the tests read them after track() or pump() has delivered the late messages.
std::vector<UINT> commands;
std::vector<WPARAM> keyDowns;
std::string typed;

// Records before passing every message on, so default handling stays intact. WM_CHAR turns up only
// because pump() calls TranslateMessage.
LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A menu choice has 0 in the high word, so the whole wParam equals the item id, e.g. 5001.
    if (message == WM_COMMAND)
        commands.push_back(static_cast<UINT>(wParam));
    if (message == WM_KEYDOWN)
        keyDowns.push_back(wParam);
    if (message == WM_CHAR)
        typed += static_cast<char>(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class MenuX11Test : public ::testing::Test {
protected:
    MenuX11Test() : server(true) {
        std::string whyNot;
        auto opened = display::openX11Backend(nullptr, whyNot);
        // Taken before the move below: the Desktop owns the backend from then on, and this pointer
        // is good only until detach().
        backend = opened.get();
        EXPECT_TRUE(opened) << whyNot;
        user::Desktop::instance().attach(std::move(opened));
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "MenuX11Owner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "MenuX11Owner", "owner", WS_POPUP | WS_VISIBLE, 50, 50, 200, 120,
                                nullptr, nullptr, nullptr, nullptr);
        // The menu's loop waits for the display or a timer; a timer keeps the steps coming.
        SetTimer(owner, 1, 50, nullptr);
        pump();
        // Drop whatever creating and activating the window produced, so the tests see only their
        // own input.
        commands.clear();
        keyDowns.clear();
        typed.clear();
    }
    ~MenuX11Test() override {
        user::Desktop::instance().detach();
        // The next test's fixture registers the same class name again.
        user::unregisterAllClasses();
    }

    // Each round empties the queue, syncs with the server and sleeps 20 ms, which gives the server
    // and window manager time to react. The default 20 rounds take at least 0.4 s.
    void pump(int rounds = 20) {
        for (int i = 0; i < rounds; ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            display::x11::sync(*backend);
            testing_x11::run("sleep 0.02");
        }
    }

    // The X id of the first open menu window, or 0 while none is open, which callers take as "try
    // again later".
    std::uint32_t menuWindow() {
        const auto windows = user::Desktop::instance().openMenu().windows();
        if (windows.empty())
            return 0;
        return display::x11::nativeWindow(
            *backend, user::Desktop::instance().window(windows.front())->surface);
    }

    // Run the menu, calling `during` once it is shown; it returns true when it has done its
    // part (false: call again later).
    BOOL track(HMENU menu, std::function<bool()> during) {
        int idle = 0;
        user::Desktop::instance().openMenu().setIdleStep([&] {
            if (++idle == 400) // about 20 s of the 50 ms timer: the menu never closed
                EndMenu();
            // The first two idle calls are skipped, so `during` runs at the third at the earliest.
            if (!during || idle < 3)
                return false;
            // `during` runs on the menu's own thread: input it sends waits until it returns,
            // unless it pumps messages itself. Clearing it after success makes it act once.
            if (during())
                during = nullptr;
            return false;
        });
        const BOOL result =
            TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 300, 200, 0, owner, nullptr);
        // The step holds references to `idle` and `during`, which die with this call, so it must
        // not stay installed.
        user::Desktop::instance().openMenu().setIdleStep(nullptr);
        // Without TPM_RETURNCMD the choice is posted to the owner as WM_COMMAND; it has to be
        // dispatched before the caller looks at `commands`.
        pump(5);
        return result;
    }

    // Rows count from 0 and the separator takes one, so &Close is row 4. The caller destroys the
    // menu.
    HMENU makeMenu() {
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 5000, "&Option...");
        AppendMenuA(menu, MF_STRING | MF_CHECKED, 5002, "Show &date");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 5003, "Grayed");
        AppendMenuA(menu, MF_STRING, 5001, "&Close");
        return menu;
    }

    // Declared first, so the server runs before the constructor body connects and ends only after
    // the destructor body has detached the backend.
    testing_x11::VirtualDisplay server;
    display::Backend* backend = nullptr;
    HWND owner = nullptr;
};

TEST_F(MenuX11Test, TheMenuIsAnOverrideRedirectPopupMenuThatGrabsUntilEscape) {
    HMENU menu = makeMenu();
    std::string type, info;
    testing_x11::GrabState whileOpen;
    const BOOL result = track(menu, [&] {
        const std::uint32_t w = menuWindow();
        if (!w)
            return false;
        const std::string id = std::to_string(w);
        type = testing_x11::run("xprop -id " + id + " _NET_WM_WINDOW_TYPE");
        info = testing_x11::run("xwininfo -id " + id);
        // The grabs exist only while the menu is open, so they are sampled here and checked after
        // track() returns.
        whileOpen = testing_x11::probeGrabs();
        // Hover the second row, then look at it.
        testing_x11::run("xdotool mousemove 320 225 sleep 0.2");
        // Handles the pointer motion now, so the highlight is painted before the screenshot.
        pump(3);
        testing_x11::run("import -window root " HLVRY_BINARY_DIR "/menu-x11.png");
        testing_x11::run("xdotool key Escape");
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_POPUP_MENU"), std::string::npos) << type;
    EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;
    EXPECT_TRUE(whileOpen.pointerTaken);
    EXPECT_TRUE(whileOpen.keyboardTaken);
    const testing_x11::GrabState after = testing_x11::probeGrabs();
    EXPECT_FALSE(after.pointerTaken);
    EXPECT_FALSE(after.keyboardTaken);
    EXPECT_TRUE(commands.empty());
    DestroyMenu(menu);
}

TEST_F(MenuX11Test, AClickOnAnItemChoosesItAndAClickOutsideClosesTheMenu) {
    HMENU menu = makeMenu();
    std::optional<RECT> close;
    EXPECT_TRUE(track(menu, [&] {
        // Row 4 is &Close, id 5001. There is no rectangle until the row is on screen, hence the
        // retry.
        close = user::Desktop::instance().openMenu().rowOnScreen(0, 4);
        if (!close)
            return false;
        const int x = (close->left + close->right) / 2, y = (close->top + close->bottom) / 2;
        testing_x11::run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                         " sleep 0.1 click 1");
        return true;
    }));
    EXPECT_EQ(commands, std::vector<UINT>{5001});

    commands.clear();
    EXPECT_FALSE(track(menu, [&] {
        // Far from both the menu at 300,200 and the owner, which ends at 250,170.
        testing_x11::run("xdotool mousemove 900 700 sleep 0.1 click 1");
        return true;
    }));
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(testing_x11::probeGrabs().pointerTaken);
    DestroyMenu(menu);
}

TEST_F(MenuX11Test, KeysArriveWithTheirCodesAndTypedText) {
    const std::uint32_t w =
        display::x11::nativeWindow(*backend, user::Desktop::instance().window(owner)->surface);
    // xdotool types into the focused window, so the owner must be active first; --sync waits for
    // that.
    testing_x11::run("xdotool windowactivate --sync " + std::to_string(w) + " 2>/dev/null");
    pump(5);
    testing_x11::run("xdotool type --delay 30 'aZ' && xdotool key Return");
    pump(10);
    EXPECT_EQ(typed, "aZ\r");
    // Key codes name the key, not the character: 'a' arrives as 'A', and the capital Z needs a
    // Shift press before it.
    const std::vector<WPARAM> letters = {'A', VK_SHIFT, 'Z', VK_RETURN};
    std::vector<WPARAM> seen;
    for (WPARAM k : keyDowns)
        if (k == 'A' || k == 'Z' || k == VK_SHIFT || k == VK_RETURN)
            seen.push_back(k);
    EXPECT_EQ(seen, letters);
}

} // namespace
