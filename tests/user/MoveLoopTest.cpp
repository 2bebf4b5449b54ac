// Moving a window by its caption: by the window system or by the display, step by step or with
// the whole drag arriving at once, with and without a drag of the window's own that holds the
// capture. Every way ends where the button came up, and nothing moves the window afterwards.
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::HeadlessSession;

namespace {

// A caption everywhere, and optionally a drag of its own as a program might do it: capture on
// the press, follow the pointer, release on the button's release.
struct DragState {
    bool own = false;
    bool dragging = false;
    POINT offset{0, 0};
    int entered = 0, exited = 0;
    std::function<void()> duringPress; // runs once the own drag has the capture
} drag;

LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTCAPTION;
    case WM_NCLBUTTONDOWN:
        if (drag.own) {
            RECT r;
            GetWindowRect(window, &r);
            drag.offset = {GET_X_LPARAM(lParam) - r.left, GET_Y_LPARAM(lParam) - r.top};
            SetCapture(window);
            drag.dragging = true;
        }
        if (drag.duringPress)
            std::exchange(drag.duringPress, nullptr)();
        break;
    case WM_MOUSEMOVE:
        if (drag.dragging) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &p);
            SetWindowPos(window, nullptr, p.x - drag.offset.x, p.y - drag.offset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_LBUTTONUP:
        if (drag.dragging) {
            drag.dragging = false;
            ReleaseCapture();
        }
        break;
    case WM_ENTERSIZEMOVE:
        ++drag.entered;
        break;
    case WM_EXITSIZEMOVE:
        ++drag.exited;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

RECT rectOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

TEST(MoveLoopTest, ADragEndsWhereTheButtonComesUpHoweverItArrives) {
    for (const bool byDisplay : {false, true})
        for (const bool own : {false, true})
            for (const bool burst : {false, true}) {
                SCOPED_TRACE(std::string(byDisplay ? "moved by the display" : "moved by us") +
                             (own ? ", own drag" : "") + (burst ? ", in one burst" : ""));
                HeadlessSession session;
                session.screen().setMovesWindows(byDisplay);
                WNDCLASSA wc{};
                wc.lpfnWndProc = proc;
                wc.lpszClassName = "Movable";
                RegisterClassA(&wc);
                HWND w = CreateWindowExA(0, "Movable", "", WS_POPUP | WS_VISIBLE, 100, 100, 80, 40,
                                         nullptr, nullptr, nullptr, nullptr);
                session.pump();
                drag = {};
                drag.own = own;

                auto step = [&] {
                    if (!burst)
                        session.pump();
                };
                session.screen().pressButton(1, 120, 110);
                step();
                session.screen().movePointer(140, 120);
                step();
                session.screen().movePointer(180, 140);
                step();
                session.screen().releaseButton(1, 180, 140);
                session.pump();
                EXPECT_EQ(rectOf(w).left, 160);
                EXPECT_EQ(rectOf(w).top, 130);
                EXPECT_EQ(GetCapture(), nullptr);
                EXPECT_FALSE(drag.dragging);

                // The pointer passing over the window afterwards leaves it where it is.
                session.screen().movePointer(185, 142);
                session.pump();
                session.screen().movePointer(190, 150);
                session.pump();
                EXPECT_EQ(rectOf(w).left, 160);
                EXPECT_EQ(rectOf(w).top, 130);
                EXPECT_EQ(drag.entered, 1);
                EXPECT_EQ(drag.exited, 1);
                EXPECT_EQ(session.screen().surface(session.surfaceOf(w))->frame.left, 160);
                DestroyWindow(w);
            }
}

TEST(MoveLoopTest, AClickMovesNothingAndEndsAnOwnDrag) {
    for (const bool burst : {false, true}) {
        SCOPED_TRACE(burst ? "in one burst" : "step by step");
        HeadlessSession session;
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "Movable";
        RegisterClassA(&wc);
        HWND w = CreateWindowExA(0, "Movable", "", WS_POPUP | WS_VISIBLE, 100, 100, 80, 40, nullptr,
                                 nullptr, nullptr, nullptr);
        session.pump();
        drag = {};
        drag.own = true;
        session.screen().pressButton(1, 120, 110);
        if (!burst)
            session.pump();
        session.screen().releaseButton(1, 120, 110);
        session.pump();
        EXPECT_EQ(rectOf(w).left, 100);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(drag.dragging);
        session.screen().movePointer(150, 130);
        session.pump();
        EXPECT_EQ(rectOf(w).left, 100);
        EXPECT_EQ(drag.entered, drag.exited);
        DestroyWindow(w);
    }
}

// The rest of the drag reaches the window system while the window handles the press: the moves
// come to the own drag as mouse messages for the window where it was, and the whole drag moves
// it once, not once for the move and again for the own drag's view of the pointer.
TEST(MoveLoopTest, TheRestOfADragArrivingDuringThePressMovesTheWindowOnce) {
    HeadlessSession session;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "Movable";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "Movable", "", WS_POPUP | WS_VISIBLE, 100, 100, 80, 40, nullptr,
                             nullptr, nullptr, nullptr);
    session.pump();
    drag = {};
    drag.own = true;
    drag.duringPress = [&] {
        session.screen().movePointer(150, 130);
        session.screen().releaseButton(1, 150, 130);
    };
    session.screen().pressButton(1, 120, 110);
    session.pump();
    EXPECT_EQ(rectOf(w).left, 130);
    EXPECT_EQ(rectOf(w).top, 120);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(drag.dragging);
    DestroyWindow(w);
}

} // namespace
