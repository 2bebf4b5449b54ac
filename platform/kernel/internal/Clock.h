// The one clock of the process: the real system clock, or a manual one that tests set and
// advance. Wall time (for the local time) and monotonic time (for timer deadlines) move together
// when the manual clock advances; setting the wall time is a change of the system time and tells
// the listener (the window system turns it into WM_TIMECHANGE).
//
// Wall time counts milliseconds in 64 bits, some 292 million years either side of 1970, where
// the standard clock's nanoseconds end in 2262: every year a SYSTEMTIME holds, and far beyond.
// A system clock past that range reads as its end.
#pragma once

#include <chrono>
#include <functional>

namespace kernel {

class Clock {
public:
    using WallTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;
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
    // The manual wall time is m_wall at the monotonic time m_wallSetAt, and moves with it.
    WallTime m_wall{};
    Monotonic m_wallSetAt{};
    Monotonic m_mono{};
    std::function<void()> m_listener;
};

} // namespace kernel
