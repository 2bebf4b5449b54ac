// Text costs of the light clock: its five glyphs at 70 pixels outlined and scan-converted (the
// path-to-region step of every minute), measured and drawn; and the same from a font realized
// afresh, which is what the first tick pays, also with synthesised bold and italic.
#include "platform/gdi/internal/PolygonScan.h"
#include "platform/gdi/internal/RealizedFont.h"

#include <benchmark/benchmark.h>

namespace {

gdi::FontRequest clockFont() {
    gdi::FontRequest r;
    r.height = 70;
    r.weight = 700;
    r.pitchAndFamily = 0x20;
    r.faceName = "Times New Roman";
    return r;
}

struct CountingSink : gdi::GlyphSink {
    long long covered = 0;
    void mask(const gdi::GlyphMask& m) override { covered += m.width * m.height; }
    void rectangle(const RECT&) override {}
};

int scanText(const gdi::RealizedFont& font, const char* text) {
    std::vector<gdi::Contour> contours;
    font.outline(text, 10, 0, contours);
    int spans = 0;
    gdi::scanPolygons(contours, gdi::FillRule::EvenOdd,
                      [&](int, int, std::span<const int> xs) { spans += int(xs.size() / 2); });
    return spans;
}

void BM_LightClockOutlineAndScan(benchmark::State& state) {
    auto font = gdi::realizeFont(clockFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(scanText(*font, "12:34"));
}
BENCHMARK(BM_LightClockOutlineAndScan)->Unit(benchmark::kMicrosecond);

void BM_LightClockFreshFont(benchmark::State& state) {
    for (auto _ : state) {
        gdi::RealizedFont font(clockFont());
        benchmark::DoNotOptimize(scanText(font, "12:34"));
    }
}
BENCHMARK(BM_LightClockFreshFont)->Unit(benchmark::kMicrosecond);

// The light clock's text in a face without bold or italic designs, so both are synthesised on
// every glyph load, with the underline and strike-out bars added to the path.
void BM_SynthesisedStyleFreshFont(benchmark::State& state) {
    gdi::FontRequest r = clockFont();
    r.faceName = "IPAGothic";
    r.italic = r.underline = r.strikeOut = 1;
    for (auto _ : state) {
        gdi::RealizedFont font(r);
        benchmark::DoNotOptimize(scanText(font, "12:34"));
    }
}
BENCHMARK(BM_SynthesisedStyleFreshFont)->Unit(benchmark::kMicrosecond);

void BM_MeasureJapaneseDate(benchmark::State& state) {
    auto font = gdi::realizeFont(clockFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(font->measure("2026年12月20日(日) 12:34"));
}
BENCHMARK(BM_MeasureJapaneseDate)->Unit(benchmark::kMicrosecond);

void BM_DrawMono(benchmark::State& state) {
    auto font = gdi::realizeFont(clockFont());
    CountingSink sink;
    for (auto _ : state)
        font->draw("12:34", 10, 0, sink);
    benchmark::DoNotOptimize(sink.covered);
}
BENCHMARK(BM_DrawMono)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
