// What the window system does for a smooth edge when the clock's text changes, on the headless
// display blending: the text's smooth coverage rendered again and the visible shape made from it
// and the region (SmoothWindowRgn, as each new minute calls it). The X11 benchmark
// (X11SmoothClockBench) shows the whole tick around it.
#include "bench/ClockHost.h"
#include "platform/display/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SmoothEdgeRender(benchmark::State& state) {
    auto display = std::make_unique<display::HeadlessBackend>();
    display->setCompositing(true);
    bench_support::ClockHost host(std::move(display));
    CClockWnd& clock = host.clock();
    const HBITMAP text = static_cast<HBITMAP>(clock.m_bmpText.GetSafeHandle());
    for (auto _ : state)
        SmoothWindowRgn(clock.m_hWnd, text);
}
BENCHMARK(BM_SmoothEdgeRender)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
