// Mouse capture: while a window holds it, every mouse message goes to that window. Which window
// holds it is recorded by user::Capture (internal/Capture.h).
#pragma once

#include "platform/kernel/Types.h"

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);
