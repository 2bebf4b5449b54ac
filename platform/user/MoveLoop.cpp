// The move of a window by the pointer that the window system does itself (user::MoveLoop).
// Start at MoveLoop::begin, reached from WM_SYSCOMMAND SC_MOVE.
#include "platform/user/MoveLoop.h"

#include "platform/user/Desktop.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

namespace user {

void MoveLoop::begin(HWND window, POINT screen) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    if (!w)
        return;
    w = desktop.topLevelOf(w);
    if (!desktop.pointer().isHeld(1))
        return; // released already: a click, not a drag
    SendMessageA(w->handle, WM_ENTERSIZEMOVE, 0, 0);
    if (desktop.backend() &&
        desktop.backend()->beginSystemMove(w->surface, screen.x, screen.y, 1)) {
        // The display moves it; its Moved events keep our rectangle right.
        SendMessageA(w->handle, WM_EXITSIZEMOVE, 0, 0);
        return;
    }
    m_move = Move{w->handle, screen, w->rect, false};
}

void MoveLoop::follow(const display::Event& e) {
    Move& m = *m_move;
    if (e.kind == display::EventKind::ButtonRelease && e.button == 1) {
        const HWND window = m.window;
        m_move.reset();
        SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
        return;
    }
    if (e.kind != display::EventKind::PointerMove)
        return;
    const int dx = e.x - m.grab.x, dy = e.y - m.grab.y;
    if (!m.moved && dx == 0 && dy == 0)
        return;
    m.moved = true;
    SetWindowPos(m.window, nullptr, m.start.left + dx, m.start.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveLoop::forget(HWND window) {
    if (m_move && m_move->window == window)
        m_move.reset();
}

void MoveLoop::clear() {
    m_move.reset();
}

} // namespace user
