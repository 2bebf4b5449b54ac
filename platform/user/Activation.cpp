// The active window and the keyboard focus, with the messages that tell windows they gained or
// lost them.
#include "platform/user/Desktop.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

using user::Desktop;
using user::WindowObject;

HWND GetActiveWindow() {
    return Desktop::instance().active;
}

// A child handle is accepted and stands for its top-level window, so only top-level handles are
// stored as active. Null comes back for an unknown window, but also when no window was active
// before. The old window hears of the change while it is still recorded as active, the new one
// after the record has moved.
HWND SetActiveWindow(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return nullptr;
    w = desktop.topLevelOf(w);
    const HWND previous = desktop.active;
    if (previous == w->handle)
        return previous;
    if (Desktop::instance().window(previous))
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w->handle));
    desktop.active = w->handle;
    SendMessageA(w->handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return previous;
}

BOOL SetForegroundWindow(HWND window) {
    // A null result from SetActiveWindow may only mean that nothing was active before, so the
    // handle is looked up again to tell that from failure.
    return SetActiveWindow(window) || Desktop::instance().window(window) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return Desktop::instance().active;
}

HWND GetFocus() {
    return Desktop::instance().focus;
}

// Null is valid here and takes the focus away from every window.
HWND SetFocus(HWND window) {
    Desktop& desktop = Desktop::instance();
    const HWND previous = desktop.focus;
    if (window && !Desktop::instance().window(window))
        return nullptr;
    if (previous == window)
        return previous;
    if (Desktop::instance().window(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    desktop.focus = window;
    if (window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}
