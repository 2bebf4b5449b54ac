// Windows on the headless display: region ownership, the close sequence, hit testing and the
// mouse messages it leads to.
#include "platform/WinApi.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::HeadlessSession;

namespace {

// One message as proc received it. The record is a global because a window procedure is a free
// function; tests clear it right before the action they examine, then search it after
// session.pump() has delivered the messages.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;
// What proc answers to WM_NCHITTEST. make() does not reset it, so a test that changes it sets it
// back to HTCLIENT for whatever runs next.
LRESULT hitAnswer = HTCLIENT;

// Hit tests are answered before the recording step, so they never show up in seen; painting and
// cursor messages are left out as noise. Everything recorded still goes on to DefWindowProcA,
// which the close test relies on to turn WM_SYSCOMMAND into WM_CLOSE and then destruction.
LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST)
        return hitAnswer;
    if (message != WM_PAINT && message != WM_ERASEBKGND && message != WM_SETCURSOR)
        seen.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

bool saw(UINT message) {
    return std::any_of(seen.begin(), seen.end(),
                       [&](const Seen& s) { return s.message == message; });
}

class WindowTest : public ::testing::Test {
protected:
    // The window covers 100..300 by 100..200 on the screen and has no frame, so client coordinates
    // are screen coordinates minus 100. The result of RegisterClassA is ignored: while "Probe" is
    // still registered, a different classStyle takes effect only after UnregisterClassA. Creation
    // messages are pumped and dropped before the window is returned.
    HWND make(UINT classStyle = 0) {
        WNDCLASSA wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "Probe";
        RegisterClassA(&wc);
        HWND w = CreateWindowExA(0, "Probe", "probe", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        session.pump();
        seen.clear();
        return w;
    }

    HeadlessSession session;
};

TEST_F(WindowTest, TheWindowOwnsItsRegionAndDeletesItWhenReplacedOrDestroyed) {
    HWND w = make();
    // Counted after the window exists, so later differences come from the regions alone. The test
    // never deletes a region itself: with two handed over, before + 1 means only the second is
    // left.
    const std::size_t before = gdi::liveObjectCount();
    HRGN first = CreateRectRgn(0, 0, 10, 10);
    ASSERT_TRUE(SetWindowRgn(w, first, TRUE));
    HRGN second = CreateRectRgn(0, 0, 20, 20);
    ASSERT_TRUE(SetWindowRgn(w, second, TRUE));
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced region is gone";
    EXPECT_EQ(gdi::liveObjectCount(), before + 1);
    const auto* s = session.screen().surface(session.surfaceOf(w));
    ASSERT_EQ(s->shape.size(), 1u);
    EXPECT_EQ(s->shape[0], (display::Box{0, 0, 20, 20}));
    // The refused call must leave the second region in place; destroying the window then brings
    // the count back to before.
    EXPECT_FALSE(SetWindowRgn(w, reinterpret_cast<HRGN>(first), TRUE)) << "a dead handle";
    DestroyWindow(w);
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

TEST_F(WindowTest, CloseRequestBecomesSysCommandCloseThenDestruction) {
    HWND w = make();
    session.screen().requestClose(session.surfaceOf(w));
    session.pump();
    std::vector<UINT> order;
    for (const Seen& s : seen)
        if (s.message == WM_SYSCOMMAND || s.message == WM_CLOSE || s.message == WM_DESTROY ||
            s.message == WM_NCDESTROY)
            order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(session.screen().surfaceCount(), 0u);
}

TEST_F(WindowTest, HitCodesChooseClientOrNonClientMessages) {
    struct Case {
        LRESULT hit;
        UINT down;
        LPARAM where; // client coordinates for HTCLIENT, screen coordinates otherwise
    };
    // The click is at screen (120, 130). For HTCLIENT the expected point is (120 - 100, 130 - 100)
    // = (20, 30); the non-client messages keep the screen point.
    const Case cases[] = {{HTCLIENT, WM_LBUTTONDOWN, MAKELPARAM(20, 30)},
                          {HTCAPTION, WM_NCLBUTTONDOWN, MAKELPARAM(120, 130)},
                          {HTBORDER, WM_NCLBUTTONDOWN, MAKELPARAM(120, 130)}};
    HWND w = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit " << c.hit);
        hitAnswer = c.hit;
        seen.clear();
        session.screen().click(1, 120, 130);
        session.pump();
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const Seen& s) { return s.message == c.down; });
        ASSERT_NE(it, seen.end());
        EXPECT_EQ(it->lParam, c.where);
        // Only non-client button messages carry the hit code in wParam; for client ones it holds
        // key and button flags.
        if (c.hit != HTCLIENT) {
            EXPECT_EQ(it->wParam, static_cast<WPARAM>(c.hit));
        }
        kernel::Clock::instance().advance(std::chrono::seconds(1)); // no double-click next
    }
    hitAnswer = HTNOWHERE;
    seen.clear();
    session.screen().click(1, 120, 130);
    session.pump();
    EXPECT_FALSE(saw(WM_LBUTTONDOWN) || saw(WM_NCLBUTTONDOWN));
    hitAnswer = HTCLIENT;
    DestroyWindow(w);
}

TEST_F(WindowTest, DoubleClicksNeedTheClassStyleInTheClientAreaOnly) {
    struct Case {
        UINT classStyle;
        LRESULT hit;
        UINT expected;
    };
    const Case cases[] = {{0, HTCLIENT, WM_LBUTTONDOWN},
                          {CS_DBLCLKS, HTCLIENT, WM_LBUTTONDBLCLK},
                          {0, HTCAPTION, WM_NCLBUTTONDBLCLK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.classStyle << " hit " << c.hit);
        // Drops the previous case's class so that make() can register "Probe" with this case's
        // style. It works because each case destroys its window at the end; a class with live
        // windows cannot be unregistered.
        UnregisterClassA("Probe", nullptr);
        HWND w = make(c.classStyle);
        hitAnswer = c.hit;
        session.screen().click(1, 150, 150);
        session.pump();
        kernel::Clock::instance().advance(std::chrono::milliseconds(200));
        seen.clear();
        // 200 ms later and one pixel to the right, still close enough in time and place to count
        // as a double-click.
        session.screen().click(1, 151, 150);
        session.pump();
        ASSERT_FALSE(seen.empty());
        // Used only in the failure text, and left 0 for non-client cases. The check itself
        // searches the whole record, as other messages may come before the expected one.
        const UINT first = c.hit == HTCLIENT ? seen.front().message : 0;
        bool found = false;
        for (const Seen& s : seen)
            found |= s.message == c.expected;
        EXPECT_TRUE(found) << "first " << first;
        hitAnswer = HTCLIENT;
        DestroyWindow(w);
        // Keeps the next case's first click from pairing with this one's second.
        kernel::Clock::instance().advance(std::chrono::seconds(1));
    }
}

TEST_F(WindowTest, CaptureTakesTheMouseEvenOutsideTheWindow) {
    HWND w = make();
    session.screen().pressButton(1, 150, 150);
    session.pump();
    SetCapture(w);
    seen.clear();
    session.screen().movePointer(5, 5); // the desktop, far left of the window
    session.pump();
    ASSERT_TRUE(saw(WM_MOUSEMOVE));
    // A reference into seen, so it must be read before the next pump, which may append to the
    // vector and reallocate it.
    const Seen& move = *std::find_if(seen.begin(), seen.end(),
                                     [](const Seen& s) { return s.message == WM_MOUSEMOVE; });
    // 5 - 100 = -95. The coordinates are signed 16-bit values; LOWORD would give 65441 here.
    EXPECT_EQ(GET_X_LPARAM(move.lParam), -95);
    EXPECT_EQ(GET_Y_LPARAM(move.lParam), -95);
    session.screen().releaseButton(1, 5, 5);
    session.pump();
    EXPECT_TRUE(saw(WM_LBUTTONUP));
    ReleaseCapture();
    DestroyWindow(w);
}

} // namespace

namespace {

std::vector<HWND> focusedNow; // windows told WM_SETFOCUS and not yet WM_KILLFOCUS
// While null, activation takes the default path in focusProc.
HWND focusOnActivate = nullptr;

// SetFocus inside WM_ACTIVATE re-enters this procedure with the focus messages. Returning 0
// afterwards skips DefWindowProcA, whose default on activation is to focus the activated window
// itself and so would take the focus from the control.
LRESULT focusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS)
        focusedNow.push_back(window);
    if (message == WM_KILLFOCUS)
        std::erase(focusedNow, window);
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && focusOnActivate) {
        SetFocus(focusOnActivate); // as a dialog gives its control the focus back
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// The focus moving into another top-level window whose activation focuses one of its controls:
// that control is told it lost the focus again, so that only one window ever believes it has it.
TEST(WindowFocus, AControlFocusedByActivationIsToldWhenTheFocusMovesOn) {
    HeadlessSession session;
    WNDCLASSA wc{};
    wc.lpfnWndProc = focusProc;
    wc.lpszClassName = "FocusProbe";
    RegisterClassA(&wc);
    auto popup = [] {
        return CreateWindowExA(0, "FocusProbe", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    };
    auto child = [](HWND parent) {
        return CreateWindowExA(0, "FocusProbe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                               nullptr, nullptr, nullptr);
    };
    HWND first = popup();
    HWND inFirst = child(first);
    HWND second = popup();
    HWND restored = child(second), chosen = child(second);
    SetActiveWindow(first);
    SetFocus(inFirst);
    // Set only once first is active and inFirst has the focus, so the activations during setup are
    // not redirected.
    focusOnActivate = restored;
    // Focusing chosen activates second, whose WM_ACTIVATE first focuses restored. focusedNow
    // should go from {inFirst} through {restored} to {chosen}; if restored missed its
    // WM_KILLFOCUS, the list would end as {restored, chosen}.
    SetFocus(chosen);
    // Cleared before the windows are destroyed, so that an activation during the teardown does not
    // focus restored.
    focusOnActivate = nullptr;
    EXPECT_EQ(GetFocus(), chosen);
    EXPECT_EQ(focusedNow, std::vector<HWND>{chosen});
    DestroyWindow(second);
    DestroyWindow(first);
    focusedNow.clear();
}
