// user::Capture: which window holds the mouse capture, and the changes SetCapture and
// ReleaseCapture make to it.
#pragma once

#include "platform/user/Capture.h"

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
