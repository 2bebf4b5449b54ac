// GetDeviceCaps: what a device context's device can do. Every device here is the screen or a
// bitmap made for it, so the answers are the display's: its size in pixels, 32 bits per pixel,
// and its DPI for LOGPIXELSX and LOGPIXELSY (the DPI that fonts in points are scaled with).
// The window system answers rather than GDI because the display is the window system's.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// The value of capability `index` (0 for one not listed above and for a null context).
int GetDeviceCaps(HDC dc, int index);
