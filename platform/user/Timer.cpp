// The timer table and SetTimer/KillTimer over it. The message queue takes due timers from here
// (TimerTable::takeDue) after everything else it has.
#include "platform/user/internal/TimerTable.h"

#include "platform/kernel/internal/Clock.h"
#include "platform/user/Messages.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>

namespace user {

// A timer is known by its window and identifier together. Setting a pair that exists changes that
// entry in place and restarts its count; otherwise a new entry goes to the end of the list.
UINT_PTR TimerTable::set(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc) {
    // An interval of 0 becomes 10 ms.
    interval = std::clamp(interval, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (!window) {
        // A thread timer gets an identifier of its own unless it replaces one.
        const bool known = std::any_of(m_timers.begin(), m_timers.end(),
                                       [&](const Timer& t) { return !t.window && t.id == id; });
        if (!known)
            id = ++m_lastThreadTimerId;
    }
    const auto deadline =
        kernel::Clock::instance().monotonic() + std::chrono::milliseconds(interval);
    for (Timer& t : m_timers)
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.proc = proc;
            t.deadline = deadline;
            // SetTimer reports failure as 0, so a window timer with identifier 0 is answered with
            // 1. The entry itself keeps 0, and kill finds it under 0.
            return window ? (id ? id : 1) : id;
        }
    m_timers.push_back({window, id, interval, proc, deadline});
    return window ? (id ? id : 1) : id;
}

bool TimerTable::kill(HWND window, UINT_PTR id) {
    return std::erase_if(m_timers,
                         [&](const Timer& t) { return t.window == window && t.id == id; }) != 0;
}

void TimerTable::killAll(HWND window) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
}

// Numbering restarts too: the next new thread timer gets ThreadTimerIdBase + 1.
void TimerTable::clear() {
    m_timers.clear();
    m_lastThreadTimerId = ThreadTimerIdBase;
}

// Empty when there are no timers. The deadline may already have passed.
std::optional<TimerTable::TimePoint> TimerTable::nextDeadline() const {
    std::optional<TimePoint> next;
    for (const Timer& t : m_timers)
        if (!next || t.deadline < *next)
            next = t.deadline;
    return next;
}

// Yields at most one message per call, from the first due entry in list order, which need not be
// the one with the earliest deadline. With `remove` false the deadline stays, so the same tick can
// be taken later.
bool TimerTable::takeDue(MSG& out, const MessageFilter& filter, POINT cursor, bool remove) {
    const auto now = kernel::Clock::instance().monotonic();
    for (Timer& t : m_timers) {
        if (t.deadline > now)
            continue;
        MSG m{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, cursor};
        // A due timer the filter rejects keeps its deadline and so stays due for a later call.
        if (!filter.matches(m))
            continue;
        out = m;
        if (remove) {
            // The next tick counts from now: a late timer does not fire in a burst.
            t.deadline += std::chrono::milliseconds(t.interval);
            // With an interval of 100 and a deadline of 1000, a tick taken at 1030 sets 1100 and
            // keeps the rhythm; one taken at 1250 finds 1100 already past and sets 1350.
            if (t.deadline <= now)
                t.deadline = now + std::chrono::milliseconds(t.interval);
        }
        return true;
    }
    return false;
}

} // namespace user

using user::Desktop;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc) {
    Desktop& desktop = Desktop::instance();
    if (window && !desktop.window(window))
        return 0;
    return desktop.timers().set(window, id, interval, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    return Desktop::instance().timers().kill(window, id) ? TRUE : FALSE;
}
