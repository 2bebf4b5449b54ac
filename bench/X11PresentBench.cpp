// What the main clock's presents send the X server (Xvfb, no compositor): the pixels of a tick
// within the minute and of a new minute, when the clock is cut to its new text, with the default
// settings and with the date shown. The counters are per tick: `pixels` sent, `bytes` at four a
// pixel; the time is the program's work for a tick and the round trip that waits for the server.
#include "tests/support/x11/InProcessClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr char DateShown[] = "REGEDIT4\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]\n"
                             "\"Show\"=dword:00000001\n";

// The clock from `second` past 12:34 UTC on, with or without the date (the argument).
testing_x11::InProcessClock clockFor(const benchmark::State& state, int second) {
    return testing_x11::InProcessClock(
        state.range(0) ? DateShown : "",
        kernel::Clock::WallTime(std::chrono::seconds(1766234040 + second)));
}

void report(benchmark::State& state, std::uint64_t pixels) {
    state.counters["pixels"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] =
        benchmark::Counter(double(pixels) * 4, benchmark::Counter::kAvgIterations);
}

// A tick a second, within one minute: the seconds band moves.
void BM_X11PresentTick(benchmark::State& state) {
    auto host = clockFor(state, 5);
    const std::uint64_t before = host.presentedPixels();
    for (auto _ : state)
        host.tick(std::chrono::seconds(1));
    report(state, host.presentedPixels() - before);
}
BENCHMARK(BM_X11PresentTick)->ArgName("date")->Arg(0)->Arg(1)->Iterations(50);

// The tick from second 59 to second 0 of the next minute: the digits turn, the window is cut to
// them, and the band goes from its last place to its first.
void BM_X11PresentNewMinute(benchmark::State& state) {
    auto host = clockFor(state, 0);
    std::uint64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.tick(std::chrono::seconds(59));
        const std::uint64_t before = host.presentedPixels();
        state.ResumeTiming();
        host.tick(std::chrono::seconds(1));
        pixels += host.presentedPixels() - before;
    }
    report(state, pixels);
}
BENCHMARK(BM_X11PresentNewMinute)->ArgName("date")->Arg(0)->Arg(1)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
