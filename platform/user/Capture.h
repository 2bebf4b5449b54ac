// Mouse capture: while a window holds it, every mouse message goes to that window. The calls
// come first; below them, user::Capture records which window holds it.
#pragma once

#include "platform/kernel/Types.h"

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);

namespace user {

class Capture {
public:
    // The window holding the capture, or null.
    HWND holder() const { return m_holder; }
    // Give the capture to an existing window, telling the previous holder with
    // WM_CAPTURECHANGED. Returns the previous holder.
    HWND set(HWND window);
    // Take the capture away, telling its holder.
    void release();
    // A window being destroyed loses the capture without being told.
    void forget(HWND window);
    void clear();

private:
    HWND m_holder = nullptr;
};

} // namespace user
