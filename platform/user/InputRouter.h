// Turns the display's pointer events into mouse messages: capture, the window system's own
// move, hit testing with WM_NCHITTEST, client and non-client messages, and double-clicks.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

namespace user {

void routePointer(const display::Event& e);

// Start moving `window` with the pointer as the default handling of a caption press does.
void beginMove(HWND window, POINT screen);

} // namespace user
