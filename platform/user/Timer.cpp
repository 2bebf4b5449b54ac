#include "platform/user/Timer.h"

#include "platform/kernel/Clock.h"
#include "platform/user/Desktop.h"

#include <algorithm>

using user::Desktop;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC proc) {
    Desktop& desktop = Desktop::instance();
    if (window && !desktop.window(window))
        return 0;
    interval = std::clamp(interval, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (!window) {
        // A thread timer gets an identifier of its own unless it replaces one.
        const bool known =
            std::any_of(desktop.timers.begin(), desktop.timers.end(),
                        [&](const user::Timer& t) { return !t.window && t.id == id; });
        if (!known) {
            static UINT_PTR next = 0x7F00;
            id = ++next;
        }
    }
    const auto deadline =
        kernel::Clock::instance().monotonic() + std::chrono::milliseconds(interval);
    for (user::Timer& t : desktop.timers)
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.proc = proc;
            t.deadline = deadline;
            return window ? (id ? id : 1) : id;
        }
    desktop.timers.push_back({window, id, interval, proc, deadline});
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    Desktop& desktop = Desktop::instance();
    const auto before = desktop.timers.size();
    std::erase_if(desktop.timers,
                  [&](const user::Timer& t) { return t.window == window && t.id == id; });
    return desktop.timers.size() != before ? TRUE : FALSE;
}
