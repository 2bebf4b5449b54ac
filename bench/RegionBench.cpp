// How fast a bitmap-to-region scan builds its region: one box per run of kept pixels, in scan
// order, at three bitmap sizes. Compares gdi::Region's append() and the unite(acc, rect, acc) a
// scan makes per run with pixman's best case (init_rects over the finished list) and with
// pixman's union of one rectangle at a time, which is quadratic and so only runs at small sizes.
// Before timing, main() checks that every way of building gives the same box list.
//
// Patterns: "checker" keeps every other pixel (one box per pixel, no two rows alike), "bars"
// keeps vertical bars (every row equal to the one above, so every row coalesces).
#include "platform/gdi/internal/Region.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#ifdef HLVRY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using gdi::Region;
using gdi::RegionBox;

enum Pattern { Checker, Bars };
const char* const kPatternNames[] = {"checker", "bars"};
constexpr long kFullRuns = 1920L * 1080 / 2;

// The runs of kept pixels of a width x height bitmap, row by row, left to right.
std::vector<RegionBox> scanRuns(int width, int height, Pattern pattern) {
    std::vector<RegionBox> runs;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            auto kept = [&](int px) { return pattern == Checker ? (px + y) % 2 == 0 : px % 4 < 2; };
            if (!kept(x)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && kept(end)) {
                ++end;
            }
            runs.push_back({x, y, end, y + 1});
            x = end;
        }
    }
    return runs;
}

const std::vector<RegionBox>& cachedRuns(int width, int height, Pattern pattern) {
    struct Entry {
        int width, height;
        Pattern pattern;
        std::vector<RegionBox> runs;
    };
    static std::deque<Entry> cache; // a deque keeps references valid as it grows
    for (const Entry& e : cache) {
        if (e.width == width && e.height == height && e.pattern == pattern) {
            return e.runs;
        }
    }
    cache.push_back({width, height, pattern, scanRuns(width, height, pattern)});
    return cache.back().runs;
}

Region byAppend(const std::vector<RegionBox>& runs) {
    Region r;
    for (const RegionBox& b : runs) {
        r.append(b);
    }
    return r;
}

Region byUnite(const std::vector<RegionBox>& runs) {
    Region acc, rect;
    for (const RegionBox& b : runs) {
        rect.setRect(b);
        Region::unite(acc, rect, acc);
    }
    return acc;
}

void setCounters(benchmark::State& state, std::size_t runs, std::size_t boxes) {
    state.counters["runs"] = double(runs);
    state.counters["boxes"] = double(boxes);
    state.counters["per_run"] = benchmark::Counter(
        double(runs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Append(benchmark::State& state) {
    const auto& runs =
        cachedRuns(int(state.range(0)), int(state.range(1)), Pattern(state.range(2)));
    std::size_t boxes = 0;
    for (auto _ : state) {
        Region r = byAppend(runs);
        boxes = r.size();
        benchmark::DoNotOptimize(r);
    }
    setCounters(state, runs.size(), boxes);
    state.SetLabel(kPatternNames[state.range(2)]);
}

void BM_UniteAccRect(benchmark::State& state) {
    const auto& runs =
        cachedRuns(int(state.range(0)), int(state.range(1)), Pattern(state.range(2)));
    std::size_t boxes = 0;
    for (auto _ : state) {
        Region r = byUnite(runs);
        boxes = r.size();
        benchmark::DoNotOptimize(r);
    }
    setCounters(state, runs.size(), boxes);
    state.SetLabel(kPatternNames[state.range(2)]);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (long pattern : {Checker, Bars}) {
        b->Args({480, 270, pattern})->Args({960, 540, pattern})->Args({1920, 1080, pattern});
    }
    b->ArgNames({"w", "h", "pattern"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Append)->Apply(sizes);
BENCHMARK(BM_UniteAccRect)->Apply(sizes);

#ifdef HLVRY_HAVE_PIXMAN

std::vector<pixman_box32_t> pixmanBoxes(const std::vector<RegionBox>& runs) {
    std::vector<pixman_box32_t> out;
    out.reserve(runs.size());
    for (const RegionBox& b : runs) {
        out.push_back({b.x1, b.y1, b.x2, b.y2});
    }
    return out;
}

bool sameBoxes(pixman_region32_t* p, const Region& r) {
    int n = 0;
    const pixman_box32_t* pb = pixman_region32_rectangles(p, &n);
    if (std::size_t(n) != r.size()) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const RegionBox& b = r.boxes()[std::size_t(i)];
        if (pb[i].x1 != b.x1 || pb[i].y1 != b.y1 || pb[i].x2 != b.x2 || pb[i].y2 != b.y2) {
            return false;
        }
    }
    return true;
}

void BM_PixmanInitRects(benchmark::State& state) {
    const auto rects =
        pixmanBoxes(cachedRuns(int(state.range(0)), int(state.range(1)), Pattern(state.range(2))));
    std::size_t boxes = 0;
    for (auto _ : state) {
        pixman_region32_t region;
        pixman_region32_init_rects(&region, rects.data(), int(rects.size()));
        boxes = std::size_t(pixman_region32_n_rects(&region));
        pixman_region32_fini(&region);
    }
    setCounters(state, rects.size(), boxes);
    state.SetLabel(kPatternNames[state.range(2)]);
}
BENCHMARK(BM_PixmanInitRects)->Apply(sizes);

// Quadratic: every union builds a new array. The counter full_size_s is this build's time scaled
// by the square of the run ratio to the 1920x1080 checkerboard's 1,036,800 runs.
void BM_PixmanUnionRect(benchmark::State& state) {
    const auto& runs = cachedRuns(int(state.range(0)), int(state.range(1)), Checker);
    std::size_t boxes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pixman_region32_t region;
        pixman_region32_init(&region);
        for (const RegionBox& b : runs) {
            pixman_region32_union_rect(&region, &region, b.x1, b.y1, unsigned(b.x2 - b.x1),
                                       unsigned(b.y2 - b.y1));
        }
        boxes = std::size_t(pixman_region32_n_rects(&region));
        pixman_region32_fini(&region);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    setCounters(state, runs.size(), boxes);
    const double ratio = double(kFullRuns) / double(runs.size());
    state.counters["full_size_s"] = seconds / double(state.iterations()) * ratio * ratio;
    state.SetLabel("checker");
}
BENCHMARK(BM_PixmanUnionRect)
    ->Args({120, 68})
    ->Args({240, 135})
    ->Args({480, 270})
    ->ArgNames({"w", "h"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

#endif

// Every way of building must give the same region before any of them is worth timing.
bool verify() {
    bool ok = true;
    for (Pattern pattern : {Checker, Bars}) {
        for (auto [w, h] : {std::pair{120, 68}, {240, 135}, {480, 270}, {960, 540}, {1920, 1080}}) {
            const auto& runs = cachedRuns(w, h, pattern);
            const Region appended = byAppend(runs);
            bool same = byUnite(runs) == appended && !appended.broken();
#ifdef HLVRY_HAVE_PIXMAN
            const auto rects = pixmanBoxes(runs);
            pixman_region32_t p;
            pixman_region32_init_rects(&p, rects.data(), int(rects.size()));
            same = same && sameBoxes(&p, appended);
            pixman_region32_fini(&p);
            if (pattern == Checker && w <= 240) {
                pixman_region32_init(&p);
                for (const RegionBox& b : runs) {
                    pixman_region32_union_rect(&p, &p, b.x1, b.y1, unsigned(b.x2 - b.x1),
                                               unsigned(b.y2 - b.y1));
                }
                same = same && sameBoxes(&p, appended);
                pixman_region32_fini(&p);
            }
#endif
            std::printf("verify %-7s %4dx%-4d runs %7zu boxes %7zu: %s\n", kPatternNames[pattern],
                        w, h, runs.size(), appended.size(), same ? "same boxes" : "DIFFERENT");
            ok = ok && same;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (!verify()) {
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
