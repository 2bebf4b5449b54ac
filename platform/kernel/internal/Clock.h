// The one clock of the process: the real system clock, or a manual one that tests set and
// advance. Wall time (for the local time) and monotonic time (for timer deadlines) move together
// when the manual clock advances; setting the wall time is a change of the system time and tells
// the listener (the window system turns it into WM_TIMECHANGE).
#pragma once

#include <chrono>
#include <functional>

namespace kernel {

class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using Monotonic = std::chrono::steady_clock::time_point;

    static Clock& instance();

    WallTime now() const;
    Monotonic monotonic() const;

    bool isManual() const { return m_manual; }
    // Switch to a manual clock showing `start`; it moves only when told to.
    void useManual(WallTime start);
    void useReal();

    // Manual clock: jump the wall time (the monotonic time stays) and report the change.
    void set(WallTime wall);
    // Manual clock: let time pass; no change is reported.
    void advance(std::chrono::nanoseconds by);
    void advanceTo(Monotonic when);

    // Called after every change of the system time, real or manual.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    void reportChange() const;

private:
    Clock() = default;
    bool m_manual = false;
    WallTime m_wall{};
    Monotonic m_mono{};
    std::function<void()> m_listener;
};

} // namespace kernel
