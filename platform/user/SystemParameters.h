// What the window system tells about the screen and its own settings: the work area, screen
// metrics, the double-click limits and the system colours.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;

BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
