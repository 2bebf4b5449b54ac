// The active window and the keyboard focus (user::Activation), with the messages that tell
// windows they gained or lost them, and the Windows-style calls over them.
#include "platform/user/input/internal/Activation.h"

#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"

namespace user {

namespace {

// Whether `window` is `top` or lies inside it.
bool within(HWND window, HWND top) {
    Desktop& desktop = Desktop::instance();
    for (WindowObject* w = desktop.window(window); w; w = desktop.window(w->parent)) {
        if (w->handle == top)
            return true;
        if (!w->isChild())
            return false;
    }
    return false;
}

// Each owner up the chain of the newly active `window` remembers it as its last active popup.
void noteLastActivePopup(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    for (WindowObject* o = w ? desktop.window(w->owner) : nullptr; o; o = desktop.window(o->owner))
        o->lastActivePopup = window;
}

} // namespace

void Activation::focusActive() {
    // The focus follows the activation, unless a window inside the active one has it already.
    if (m_active && !within(m_focus, m_active))
        setFocus(m_active);
}

HWND Activation::activate(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    if (!w)
        return nullptr;
    w = desktop.topLevelOf(w);
    const HWND previous = m_active;
    if (previous == w->handle)
        return previous;
    if (desktop.window(previous))
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w->handle));
    m_active = w->handle;
    noteLastActivePopup(m_active);
    SendMessageA(w->handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    if (Desktop::instance().window(m_active))
        focusActive();
    return previous;
}

HWND Activation::setFocus(HWND window) {
    Desktop& desktop = Desktop::instance();
    const HWND previous = m_focus;
    if (window && !desktop.window(window))
        return nullptr;
    if (previous == window)
        return previous;
    // The focus going into another top-level window activates that one first, so that the
    // window it leaves is told while it still holds the focus (a dialog keeps its focused
    // control for when it is active again).
    if (window) {
        WindowObject* top = desktop.topLevelOf(desktop.window(window));
        if (top && top->handle != m_active && m_active && within(previous, m_active)) {
            activate(top->handle);
            if (m_focus == window || !desktop.window(window))
                return previous;
        }
    }
    // Activating may have given the focus to a control of the new window: that one loses it.
    const HWND leaving = m_focus;
    if (desktop.window(leaving))
        SendMessageA(leaving, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    m_focus = window;
    if (window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(leaving), 0);
    return previous;
}

void Activation::gainedFromDisplay(HWND window) {
    if (m_active == window)
        focusActive();
    else
        activate(window);
}

void Activation::lostToDisplay(HWND window) {
    if (m_active != window)
        return;
    m_active = nullptr;
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
}

void Activation::noteDeactivated(HWND window) {
    if (m_active == window)
        m_active = nullptr;
}

void Activation::forget(HWND window) {
    if (m_active == window)
        m_active = nullptr;
    if (m_focus == window)
        m_focus = nullptr;
}

void Activation::clear() {
    m_active = m_focus = nullptr;
}

} // namespace user

using user::Desktop;

HWND GetActiveWindow() {
    return Desktop::instance().activation().active();
}

HWND SetActiveWindow(HWND window) {
    return Desktop::instance().activation().activate(window);
}

BOOL SetForegroundWindow(HWND window) {
    return SetActiveWindow(window) || Desktop::instance().window(window) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return Desktop::instance().activation().active();
}

HWND GetFocus() {
    return Desktop::instance().activation().focus();
}

HWND SetFocus(HWND window) {
    return Desktop::instance().activation().setFocus(window);
}

HWND GetLastActivePopup(HWND window) {
    Desktop& desktop = Desktop::instance();
    const user::WindowObject* w = desktop.window(window);
    if (!w)
        return nullptr;
    // The record may name a window gone since, or one given another owner.
    const user::WindowObject* popup = desktop.window(w->lastActivePopup);
    for (const user::WindowObject* o = popup ? desktop.window(popup->owner) : nullptr; o;
         o = desktop.window(o->owner))
        if (o == w)
            return popup->handle;
    return window;
}
