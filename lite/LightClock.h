// The light clock: a fixed HH:MM clock in a window cut to the outline of its glyphs, with a
// cyan seconds marker sweeping the blue digits. Plain window-procedure style, no classes.
#pragma once

#include "platform/WinApi.h"

HWND InitLightClock(HINSTANCE instance, int showCommand);
LRESULT LightClockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
