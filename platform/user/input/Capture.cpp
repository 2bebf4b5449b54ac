// Mouse capture: which window holds it, and SetCapture/ReleaseCapture/GetCapture over it. The
// input router sends every mouse message to the holder while there is one.
#include "platform/user/input/internal/Capture.h"

#include "platform/user/Messages.h"
#include "platform/user/internal/Desktop.h"

namespace user {

HWND Capture::set(HWND window) {
    const HWND previous = m_holder;
    if (!Desktop::instance().window(window))
        return previous;
    if (previous && previous != window)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    m_holder = window;
    return previous;
}

void Capture::release() {
    const HWND previous = m_holder;
    m_holder = nullptr;
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
}

void Capture::forget(HWND window) {
    if (m_holder == window)
        m_holder = nullptr;
}

void Capture::clear() {
    m_holder = nullptr;
}

} // namespace user

HWND SetCapture(HWND window) {
    return user::Desktop::instance().capture().set(window);
}

BOOL ReleaseCapture() {
    user::Desktop::instance().capture().release();
    return TRUE;
}

HWND GetCapture() {
    return user::Desktop::instance().capture().holder();
}
