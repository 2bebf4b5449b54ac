// The main clock in this process, shown on a private Xvfb (1920 x 1080) through the X11 back end
// and run on the kernel's manual clock, for the tests and benchmarks that count what the back end
// sends for a tick: each tick() lets time pass and runs the clock's timer, its paint and its
// presents, and the server has them all when it returns. The clock reads its settings from a
// registry of its own. Compiled into each program that uses it (it needs the clock, which the X11
// support library does not link).
#pragma once

#include "clock/ClockWnd.h"
#include "platform/display/Backend.h"
#include "platform/kernel/internal/Clock.h"
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace testing_x11 {

class InProcessClock {
public:
    // `settings`: the registry's text (REGEDIT4; empty for a first start); `start`: the wall time,
    // which is also the clock's local time where TZ is UTC.
    InProcessClock(const std::string& settings, kernel::Clock::WallTime start);
    ~InProcessClock();
    InProcessClock(const InProcessClock&) = delete;
    InProcessClock& operator=(const InProcessClock&) = delete;

    // Lets `by` pass and runs the clock's tick as its timer would, with what follows from it.
    void tick(std::chrono::milliseconds by);
    HWND clock() const { return m_clock.m_hWnd; }
    display::Backend& backend();
    display::SurfaceId surface() const;
    // The clock's X window.
    std::uint32_t window();
    // The pixels the back end's presents sent to the clock's window so far.
    std::uint64_t presentedPixels();

private:
    VirtualDisplay m_server;
    testing_support::TemporaryHive m_hive;
    CWinApp m_app;
    CWnd m_frame;
    CClockWnd m_clock;
};

} // namespace testing_x11
