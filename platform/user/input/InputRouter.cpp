// Pointer events into mouse messages (routePointer) and the pointer's own state (Pointer). Where
// an event makes no mouse message, the tooltip controls are told to look where the pointer is.
#include "platform/user/input/internal/InputRouter.h"

#include "platform/kernel/LocalTime.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/input/internal/Capture.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/tooltip/internal/ToolTipControls.h"

#include <algorithm>
#include <cstdlib>

namespace user {

namespace {

// The last press, to tell a double-click from two clicks.
struct LastPress {
    HWND window = nullptr;
    int button = 0;
    bool client = false;
    LRESULT hit = HTNOWHERE;
    DWORD time = 0;
    POINT at{0, 0};
    bool wasDouble = false;
};
LastPress lastPress;

// Messages for buttons 1 to 3 (left, middle, right): down, up, double-click; client first.
struct ButtonMessages {
    UINT down, up, dbl, ncDown, ncUp, ncDbl;
    WPARAM key;
};
constexpr ButtonMessages buttonMessages[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
     WM_NCLBUTTONDBLCLK, MK_LBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP,
     WM_NCMBUTTONDBLCLK, MK_MBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP,
     WM_NCRBUTTONDBLCLK, MK_RBUTTON},
};

WPARAM keyState(const display::Event& e) {
    WPARAM keys = 0;
    if (e.buttons & 1)
        keys |= MK_LBUTTON;
    if (e.buttons & 2)
        keys |= MK_MBUTTON;
    if (e.buttons & 4)
        keys |= MK_RBUTTON;
    if (e.modifiers & 1)
        keys |= MK_SHIFT;
    if (e.modifiers & 2)
        keys |= MK_CONTROL;
    return keys;
}

void queue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const display::Event& e) {
    Desktop::instance().queue().postInput(
        {window, message, wParam, lParam, GetTickCount(), POINT{e.x, e.y}});
}

LPARAM clientPoint(HWND window, POINT screen) {
    ScreenToClient(window, &screen);
    return MAKELPARAM(screen.x, screen.y);
}

bool isDoubleClick(HWND window, int button, bool client, LRESULT hit, POINT at, DWORD now) {
    const LastPress& p = lastPress;
    return !p.wasDouble && p.window == window && p.button == button && p.client == client &&
           p.hit == hit && now - p.time <= GetDoubleClickTime() &&
           std::abs(at.x - p.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(at.y - p.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// What lies under `screen` once the child `w` lets the point through (HTTRANSPARENT, as a group
// box does over the controls it frames): the deepest window under the point among the siblings
// below `w`, else the parent.
WindowObject* beneath(const WindowObject& w, POINT screen) {
    Desktop& desktop = Desktop::instance();
    WindowObject* parent = desktop.window(w.parent);
    if (!parent)
        return nullptr;
    POINT p = screen;
    ScreenToClient(parent->handle, &p);
    auto it = std::find(parent->children.begin(), parent->children.end(), w.handle);
    if (it == parent->children.end())
        return parent;
    for (++it; it != parent->children.end(); ++it) {
        WindowObject* sibling = desktop.window(*it);
        if (sibling && sibling->visible && p.x >= sibling->rect.left && p.x < sibling->rect.right &&
            p.y >= sibling->rect.top && p.y < sibling->rect.bottom)
            return childAt(*sibling, screen);
    }
    return parent;
}

} // namespace

void Pointer::track(const display::Event& e) {
    m_position = {e.x, e.y};
    if (e.kind == display::EventKind::ButtonPress && e.button >= 1 && e.button <= 3)
        m_buttons |= 1u << (e.button - 1);
    else if (e.kind == display::EventKind::ButtonRelease && e.button >= 1 && e.button <= 3)
        m_buttons &= ~(1u << (e.button - 1));
    else if (e.kind == display::EventKind::PointerMove)
        m_buttons = e.buttons & 7u;

    if (e.kind == display::EventKind::ButtonPress && e.button == 1)
        m_leftDrag = {m_position, m_position, false};
    else if (!m_leftDrag.released && e.kind == display::EventKind::PointerMove)
        m_leftDrag.last = m_position;
    else if (!m_leftDrag.released && e.kind == display::EventKind::ButtonRelease && e.button == 1)
        m_leftDrag = {m_leftDrag.press, m_position, true};
}

namespace {

// The event as a mouse message for the window it concerns; false when it makes none (the
// pointer left our surfaces, an open menu or the move takes it, no window takes it there).
bool queueMouseMessage(const display::Event& e) {
    Desktop& desktop = Desktop::instance();
    if (e.kind == display::EventKind::PointerLeave)
        return false; // only where the pointer is changes: no window of ours is under it
    if (desktop.openMenu().isOpen()) {
        desktop.openMenu().onPointer(e);
        return false;
    }
    if (desktop.moveLoop().running() && desktop.moveLoop().follow(e))
        return false;
    const POINT screen{e.x, e.y};
    const int button = e.button >= 1 && e.button <= 3 ? e.button : 0;
    const bool isMove = e.kind == display::EventKind::PointerMove;
    if (!isMove && button == 0)
        return false; // wheel and extra buttons are not used

    if (const HWND target = desktop.capture().holder()) {
        if (isMove) {
            queue(target, WM_MOUSEMOVE, keyState(e), clientPoint(target, screen), e);
        } else {
            const auto& m = buttonMessages[button - 1];
            queue(target, e.kind == display::EventKind::ButtonPress ? m.down : m.up, keyState(e),
                  clientPoint(target, screen), e);
        }
        return true;
    }

    WindowObject* top = desktop.bySurface(e.surface);
    if (!top)
        return false;
    WindowObject* target = childAt(*top, screen);
    LRESULT hit = HTNOWHERE;
    // A window that calls itself transparent lets the point through to what lies below it.
    for (;;) {
        hit = SendMessageA(target->handle, WM_NCHITTEST, 0, MAKELPARAM(e.x, e.y));
        if (hit != HTTRANSPARENT || !target->isChild())
            break;
        target = beneath(*target, screen);
        if (!target)
            return false;
    }
    if (hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR ||
        !IsWindowEnabled(target->handle))
        return false;
    const HWND window = target->handle;
    const bool client = hit == HTCLIENT;
    if (isMove) {
        if (client)
            queue(window, WM_MOUSEMOVE, keyState(e), clientPoint(window, screen), e);
        else
            queue(window, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(e.x, e.y), e);
        return true;
    }
    const auto& m = buttonMessages[button - 1];
    if (e.kind == display::EventKind::ButtonRelease) {
        if (client)
            queue(window, m.up, keyState(e), clientPoint(window, screen), e);
        else
            queue(window, m.ncUp, static_cast<WPARAM>(hit), MAKELPARAM(e.x, e.y), e);
        return true;
    }
    // A press: activate the top-level window first, as a click does.
    if (desktop.activation().active() != top->handle && !(top->exStyle & WS_EX_NOACTIVATE)) {
        const LRESULT how =
            SendMessageA(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                         MAKELPARAM(static_cast<int>(hit), static_cast<int>(m.down)));
        if (how == MA_ACTIVATE && desktop.window(top->handle))
            SetActiveWindow(top->handle);
    }
    const DWORD now = GetTickCount();
    // Double-clicks: in the client area only for classes that ask for them, always outside it.
    const bool wantsDouble = !client || (target->windowClass->style & CS_DBLCLKS);
    const bool dbl = wantsDouble && isDoubleClick(window, button, client, hit, screen, now);
    lastPress = {window, button, client, hit, now, screen, dbl};
    if (client)
        queue(window, dbl ? m.dbl : m.down, keyState(e), clientPoint(window, screen), e);
    else
        queue(window, dbl ? m.ncDbl : m.ncDown, static_cast<WPARAM>(hit), MAKELPARAM(e.x, e.y), e);
    return true;
}

} // namespace

void routePointer(const display::Event& e) {
    Desktop::instance().pointer().track(e);
    // The tooltips hear from the mouse messages their tools' owners relay where the pointer
    // goes; where it goes without one they look themselves, so that none polls.
    if (!queueMouseMessage(e))
        sendToToolTips(TTM_CHECKPOINTER);
}

} // namespace user

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = user::Desktop::instance().pointer().position();
    return TRUE;
}
