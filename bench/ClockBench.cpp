// The main clock's ticks on the headless display, in each mode and at several sizes: a tick
// within the minute (the band or the scrolled picture moves: invalidate, paint, present) and a
// new minute (render the text, cut the window to it, paint, present). What a tick costs should
// follow what it changes on the face, not the window's size.
//
//   mode 0: colour, the text at font height `size`;   mode 1: the same with the date shown;
//   mode 2: a 400 x 240 picture scrolled through the text at font height `size`;
//   mode 3: a picture of `size` x size * 9 / 16 as the window's shape.
#include "bench/ClockHost.h"
#include "platform/display/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

namespace {

// A picture of two halves, the left one (the top-left colour, cut away as the shape) white.
HBITMAP halvesPicture(int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDib24(dc, width, height);
    HGDIOBJ old = SelectObject(dc, picture);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    RECT right{width / 2, 0, width, height};
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    FillRect(dc, &right, green);
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

// The clock on the headless display in the benchmark's mode at its size, with the run time in the
// Japanese locale and zone.
bench_support::ClockHost::Setup setupFor(const benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    bench_support::ClockHost::Setup setup;
    setup.adjust = [mode, size](CClockWnd& clock) {
        crt::setlocale(LC_ALL, "Japanese");
        crt::_putenv("TZ=JST-9");
        crt::_tzset();
        clock.m_bShowDate = mode == 1;
        if (mode == 3) {
            clock.m_bmpPicture.Attach(halvesPicture(size, size * 9 / 16));
            clock.m_bShapePicture = TRUE;
        } else {
            clock.m_nFontHeight = size;
            if (mode == 2)
                clock.m_bmpPicture.Attach(halvesPicture(400, 240));
        }
    };
    return setup;
}

void BM_ClockTickWithinTheMinute(benchmark::State& state) {
    bench_support::ClockHost host(std::make_unique<display::HeadlessBackend>(), setupFor(state));
    constexpr std::chrono::milliseconds kInterval(2000); // the default interval
    for (auto _ : state) {
        if (bench_support::ClockHost::crossesMinute(kInterval)) {
            state.PauseTiming(); // a new minute is the other benchmark's
            host.tick(kInterval);
            state.ResumeTiming();
            continue;
        }
        host.tick(kInterval);
    }
}
BENCHMARK(BM_ClockTickWithinTheMinute)
    ->ArgNames({"mode", "size"})
    ->Args({0, 70})
    ->Args({0, 400})
    ->Args({1, 70})
    ->Args({2, 70})
    ->Args({2, 400})
    ->Args({3, 400})
    ->Args({3, 1920})
    ->Args({3, 3840})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

void BM_ClockTickNewMinute(benchmark::State& state) {
    bench_support::ClockHost host(std::make_unique<display::HeadlessBackend>(), setupFor(state));
    for (auto _ : state)
        host.tick(std::chrono::minutes(1)); // renders every time
}
BENCHMARK(BM_ClockTickNewMinute)
    ->ArgNames({"mode", "size"})
    ->Args({0, 70})
    ->Args({0, 400})
    ->Args({1, 70})
    ->Args({3, 3840})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

} // namespace

BENCHMARK_MAIN();
