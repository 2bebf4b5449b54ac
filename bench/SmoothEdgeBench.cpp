// What the window system does for a smooth edge when the clock's text changes, on the headless
// display blending: the text's smooth coverage rendered again and the visible shape made from it
// and the region (SmoothWindowRgn, as each new minute calls it), for an hour's texts in turn,
// as the clock's own font draws them. The X11 benchmark (X11SmoothClockBench) shows the whole
// tick around it.
#include "bench/ClockHost.h"
#include "platform/display/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_SmoothEdgeRender(benchmark::State& state) {
    auto display = std::make_unique<display::HeadlessBackend>();
    display->setCompositing(true);
    bench_support::ClockHost host(std::move(display));
    CClockWnd& clock = host.clock();
    BITMAP size;
    clock.m_bmpText.GetBitmap(&size);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, clock.m_font.GetSafeHandle());
    SetBkMode(dc, TRANSPARENT);
    std::vector<HBITMAP> minutes;
    for (int minute = 0; minute < 60; ++minute) {
        HBITMAP text = CreateBitmap(size.bmWidth, size.bmHeight, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, text);
        PatBlt(dc, 0, 0, size.bmWidth, size.bmHeight, WHITENESS);
        const std::string clockText =
            "12:" + std::to_string(minute / 10) + std::to_string(minute % 10);
        TextOutA(dc, 8, 0, clockText.c_str(), static_cast<int>(clockText.size()));
        SelectObject(dc, old);
        minutes.push_back(text);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    std::size_t next = 0;
    for (auto _ : state)
        SmoothWindowRgn(clock.m_hWnd, minutes[next++ % minutes.size()]);
    for (HBITMAP text : minutes)
        DeleteObject(text);
}
BENCHMARK(BM_SmoothEdgeRender)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
