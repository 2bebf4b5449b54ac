// Timers: WM_TIMER on monotonic deadlines, every interval milliseconds. The list of timers
// is user::TimerTable (internal/TimerTable.h).
#pragma once

#include "platform/kernel/Types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Intervals outside these bounds are clamped, never refused.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
