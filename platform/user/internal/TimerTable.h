// user::TimerTable: every timer of the thread, each on a monotonic deadline; SetTimer and
// KillTimer change it and the message queue takes due timers from it.
#pragma once

#include "platform/user/Timer.h"
#include "platform/user/input/internal/MessageFilter.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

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
    // Every timer goes, and thread timers are numbered from the start again.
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
    // Thread timers (no window) are numbered from just above here, clear of small numbers
    // that programs choose for their own window timers.
    static constexpr UINT_PTR ThreadTimerIdBase = 0x7F00;

    std::vector<Timer> m_timers;
    UINT_PTR m_lastThreadTimerId = ThreadTimerIdBase;
};

} // namespace user
