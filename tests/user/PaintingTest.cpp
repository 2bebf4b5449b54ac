// Painting's bookkeeping: what is left to paint after a WM_PAINT, by what the handler did.
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

namespace {

// Checks what a window still has to paint after WM_PAINT, and what BeginPaint reports about
// erasing. Each case gets a fresh session, class and window, and the pump delivers the paints. The
// window procedures share file-level state with the tests: paintingProc reads its instructions
// from the current Handler and counts in it, while erasingProc leaves the last fErase it saw for
// the test to compare.
struct Handler {
    bool paints;           // BeginPaint and EndPaint
    bool invalidatesWhile; // InvalidateRect between them, once
    int paintMessages = 0;
};
// Must point at the case before the pump, since paintingProc dereferences it on every WM_PAINT.
Handler* handler;

LRESULT paintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    ++handler->paintMessages;
    if (handler->paints) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        // BeginPaint has already validated the old update region, so this rectangle is new work
        // for a second WM_PAINT. The exchange clears the flag; otherwise every paint would ask for
        // another and the pump would not run dry.
        if (std::exchange(handler->invalidatesWhile, false)) {
            const RECT r{5, 5, 10, 10};
            InvalidateRect(window, &r, FALSE);
        }
        EndPaint(window, &ps);
    }
    // When the handler does not paint, neither BeginPaint nor DefWindowProcA has validated the
    // window, which leaves that to the dispatch.
    return 0;
}

TEST(PaintingTest, APaintKeepsWhatItInvalidatesAndAWindowThatDoesNotPaintIsValidated) {
    struct Case {
        Handler handler;
        int paintMessages;
        const char* what;
    } cases[] = {
        {{true, false}, 1, "a paint validates what it took"},
        {{true, true}, 2, "what the paint invalidated is painted by the next WM_PAINT"},
        {{false, false}, 1, "a handler that never paints is validated by the dispatch"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::HeadlessSession session;
        WNDCLASSA wc{};
        wc.lpfnWndProc = paintingProc;
        wc.lpszClassName = "Painter";
        // Registering a name that still exists returns 0, so this also relies on the new session
        // starting without the previous round's class.
        ASSERT_NE(RegisterClassA(&wc), 0);
        HWND window = CreateWindowExA(0, "Painter", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                      nullptr, nullptr, nullptr, nullptr);
        handler = &c.handler;
        session.pump();
        EXPECT_EQ(c.handler.paintMessages, c.paintMessages);
        RECT update;
        EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "nothing is left to paint";
        DestroyWindow(window);
    }
}

// fErase tells the handler whether the background is still to be erased: only when an erase was
// asked for and WM_ERASEBKGND left it undone (a class without a background brush).
BOOL erasedSeen;
// WM_ERASEBKGND goes to DefWindowProcA, which fills with the class brush if there is one; without
// a brush the erase stays undone and fErase reports it.
LRESULT erasingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    erasedSeen = ps.fErase;
    EndPaint(window, &ps);
    return 0;
}

TEST(PaintingTest, APaintIsToldToEraseOnlyWhatWasAskedAndLeftUnerased) {
    struct Case {
        BOOL erase;
        bool brush;
        BOOL fErase;
    } cases[] = {
        {FALSE, false, FALSE}, {FALSE, true, FALSE}, {TRUE, false, TRUE}, {TRUE, true, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "erase " << c.erase << ", brush " << c.brush);
        testing_support::HeadlessSession session;
        WNDCLASSA wc{};
        wc.lpfnWndProc = erasingProc;
        wc.lpszClassName = "Eraser";
        wc.hbrBackground = c.brush ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
        ASSERT_NE(RegisterClassA(&wc), 0);
        HWND window = CreateWindowExA(0, "Eraser", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
        // Gets the creation's own paint out of the way, so the next one reflects just the
        // InvalidateRect below.
        session.pump();
        // Neither TRUE nor FALSE, so a WM_PAINT that fails to arrive cannot pass for a result.
        erasedSeen = -1;
        InvalidateRect(window, nullptr, c.erase);
        session.pump();
        EXPECT_EQ(erasedSeen, c.fErase);
        DestroyWindow(window);
    }
}

} // namespace
