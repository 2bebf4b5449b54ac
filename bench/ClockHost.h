// The main clock as the program shows it, for the benchmarks: a frame as the main window, the
// clock with its settings from a registry of its own, made and shown on the display given, and
// its ticks driven by the manual clock, which starts on a fixed day. Start at the constructor.
#pragma once

#include "clock/ClockWnd.h"
#include "platform/display/Backend.h"
#include "tests/support/TemporaryHive.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace bench_support {

class ClockHost {
public:
    struct Setup {
        // The registry's text before the clock reads its settings; empty for none at all.
        std::string hive;
        // Changes to the settings read, before the window is made.
        std::function<void(CClockWnd&)> adjust;
    };

    ClockHost(std::unique_ptr<display::Backend> backend, const Setup& setup);
    explicit ClockHost(std::unique_ptr<display::Backend> backend)
        : ClockHost(std::move(backend), Setup{}) {}
    ~ClockHost();
    ClockHost(const ClockHost&) = delete;
    ClockHost& operator=(const ClockHost&) = delete;

    CClockWnd& clock() { return m_clock; }
    // The time moves on by `by` and the clock's timer fires: the tick, its paint and present.
    void tick(std::chrono::milliseconds by);
    // Whether a tick `by` from now starts a new minute.
    static bool crossesMinute(std::chrono::milliseconds by);
    // Dispatches every message queued.
    static void dispatchPending();

private:
    testing_support::TemporaryHive m_hive;
    CWinApp m_app;
    CWnd m_frame;
    CClockWnd m_clock;
};

} // namespace bench_support
