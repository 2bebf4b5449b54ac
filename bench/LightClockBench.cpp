// One tick of the light clock with unchanged text: read the time, format, compare, invalidate,
// then the repaint of the 160 x 80 face and its presentation on the headless display.
#include "lite/LightClock.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/user/internal/Desktop.h"

#include <benchmark/benchmark.h>

namespace {

// Measures what a timer tick costs the light clock, with the minute unchanged and with a new
// minute on each tick. Both benchmarks set manual time and attach a headless desktop before
// creating the window, then advance time, send the timer message and drain the queue, so that
// pending paints count too. The teardown leaves no desktop, class or manual time behind for the
// next benchmark.
void dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void BM_LightClockTickUnchangedText(benchmark::State& state) {
    kernel::Clock::instance().useManual(kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
    user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
    HWND window = InitLightClock(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    dispatchPending();
    for (auto _ : state) {
        kernel::Clock::instance().advance(std::chrono::milliseconds(100)); // same minute
        // Sent straight to the window procedure, so the tick is handled before the queue is
        // drained.
        SendMessageA(window, WM_TIMER, 1, 0);
        dispatchPending();
    }
    user::Desktop::instance().detach();
    user::unregisterAllClasses();
    kernel::Clock::instance().useReal();
}
// The start time is a whole minute (1766234040 is divisible by 60), and 500 steps of 100 ms reach
// only 50 s. From 600 iterations on, a tick would cross into a new minute.
BENCHMARK(BM_LightClockTickUnchangedText)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_LightClockTickNewMinute(benchmark::State& state) {
    kernel::Clock::instance().useManual(kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
    user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
    HWND window = InitLightClock(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    dispatchPending();
    for (auto _ : state) {
        kernel::Clock::instance().advance(std::chrono::minutes(1)); // reshapes every time
        SendMessageA(window, WM_TIMER, 1, 0);
        dispatchPending();
    }
    user::Desktop::instance().detach();
    user::unregisterAllClasses();
    kernel::Clock::instance().useReal();
}
BENCHMARK(BM_LightClockTickNewMinute)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
