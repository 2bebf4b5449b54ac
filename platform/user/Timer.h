// Timers: WM_TIMER on monotonic deadlines, every interval milliseconds. The calls come first;
// below them, user::TimerTable is the window system's own list of timers.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/MessageQueue.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Intervals outside these bounds are clamped, never refused.
inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace user {

// Every timer of the thread, in the order they were set.
class TimerTable {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Set or replace the timer (window, id) to fire every `interval` ms (clamped) from now; a
    // thread timer (no window) gets an identifier of its own unless it replaces one. Returns
    // what SetTimer returns.
    UINT_PTR set(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc);
    // Whether there was such a timer to kill.
    bool kill(HWND window, UINT_PTR id);
    // Kill the timers of a window that is gone.
    void killAll(HWND window);
    void clear();

    std::size_t size() const { return m_timers.size(); }
    bool empty() const { return m_timers.empty(); }
    // The earliest deadline of any timer, none without timers.
    std::optional<TimePoint> nextDeadline() const;
    // The WM_TIMER of the first due timer the filter accepts; `remove` re-arms that timer.
    bool takeDue(MSG& out, const MessageFilter& filter, POINT cursor, bool remove);

private:
    struct Timer {
        HWND window = nullptr;
        UINT_PTR id = 0;
        UINT interval = 0;
        TIMERPROC proc = nullptr;
        TimePoint deadline;
    };
    std::vector<Timer> m_timers;
};

} // namespace user
