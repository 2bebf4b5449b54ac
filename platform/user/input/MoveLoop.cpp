// The move of a window by its caption (user::MoveLoop). Start at MoveLoop::begin, reached from
// WM_SYSCOMMAND SC_MOVE; MoveLoop.h says how each way of moving ends.
#include "platform/user/input/internal/MoveLoop.h"

#include "platform/kernel/LocalTime.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

namespace user {

void MoveLoop::begin(HWND window, POINT screen) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    if (!w)
        return;
    w = desktop.topLevelOf(w);
    // Whatever the display has already sent belongs to this drag: take it in first.
    desktop.pumpArrived();
    if (!desktop.window(w->handle))
        return;
    // The pointer's way since this press; a press the display did not make (a message sent by
    // a program) has none, and moves only while the button is held.
    const Pointer::LeftDrag& drag = desktop.pointer().leftDrag();
    const bool fromDisplay = drag.press.x == screen.x && drag.press.y == screen.y;
    if (!fromDisplay && !desktop.pointer().isHeld(1))
        return;
    const bool released = fromDisplay && drag.released;
    const POINT last = fromDisplay ? drag.last : desktop.pointer().position();
    const Move move{w->handle, screen, w->rect, false};
    const bool moved = last.x != screen.x || last.y != screen.y;

    if (released) {
        // The release is in already: move the whole way at once, or, without a way in
        // between, it was a click.
        if (moved) {
            SendMessageA(move.window, WM_ENTERSIZEMOVE, 0, 0);
            moveBy(move, last);
        }
        finish(move.window, moved, last);
        return;
    }

    SendMessageA(move.window, WM_ENTERSIZEMOVE, 0, 0);
    if (moved)
        moveBy(move, last); // the way the pointer has come since the press
    m_move = move;
    if (desktop.backend() && desktop.backend()->beginSystemMove(w->surface, last.x, last.y, 1)) {
        // The display moves it from here; its Moved events keep our rectangle right.
        m_move->byDisplay = true;
        SendMessageA(move.window, WM_EXITSIZEMOVE, 0, 0);
    }
}

bool MoveLoop::follow(const display::Event& e) {
    const Move m = *m_move;
    if (e.kind == display::EventKind::ButtonRelease && e.button == 1) {
        m_move.reset();
        if (m.byDisplay) {
            // The release came to us, so the display asked to move never saw it (the button
            // came up before it took the pointer): call its move off, or it keeps the pointer
            // until the next release, and move the whole way here.
            Desktop& desktop = Desktop::instance();
            const WindowObject* w = desktop.window(m.window);
            if (desktop.backend() && w)
                desktop.backend()->cancelSystemMove(w->surface);
            moveBy(m, {e.x, e.y});
        }
        finish(m.window, !m.byDisplay, {e.x, e.y});
        return true;
    }
    if (m.byDisplay) {
        // The display had the pointer during its move; the first event it gives us again that
        // shows the left button up is the move's end. The event itself goes on as usual.
        const bool ended = e.kind != display::EventKind::PointerMove || !(e.buttons & 1u);
        if (!ended) {
            // A move with the button held that comes to us went by before the display took the
            // pointer: the display never saw that part of the way.
            m_move->wayMissed |= e.kind == display::EventKind::PointerMove;
            return true;
        }
        m_move.reset();
        if (m.wayMissed)
            moveBy(m, {e.x, e.y}); // where the whole way takes it, whatever part the display saw
        finish(m.window, false, {e.x, e.y});
        return false;
    }
    if (e.kind == display::EventKind::PointerMove)
        moveBy(m, {e.x, e.y});
    return true;
}

void MoveLoop::moveBy(const Move& m, POINT to) {
    SetWindowPos(m.window, nullptr, m.start.left + to.x - m.grab.x, m.start.top + to.y - m.grab.y,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveLoop::finish(HWND window, bool exit, POINT release) {
    if (exit)
        SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
    // The release ended the move; a window that captured the mouse for a drag of its own still
    // has to hear of it.
    Desktop& desktop = Desktop::instance();
    if (const HWND holder = desktop.capture().holder()) {
        POINT client = release;
        ScreenToClient(holder, &client);
        desktop.queue().postInput(
            {holder, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y), GetTickCount(), release});
    }
}

void MoveLoop::forget(HWND window) {
    if (m_move && m_move->window == window)
        m_move.reset();
}

void MoveLoop::clear() {
    m_move.reset();
}

} // namespace user
