// How a large window shape should travel to the X server: as rectangles in chunks (ShapeSet, then
// ShapeUnion for each further 32,765) or as a 1-bit mask. Each run sets the shape of one window
// on a private Xvfb and waits for the server (XSync); besides the client's wall and CPU time it
// reports the server's CPU time per shape (server_ms, from /proc/<Xvfb>/task/*/schedstat).
//
// Two kinds of region: a checkerboard of single pixels (the worst case: no two rectangles merge)
// and glyph-like scan lines (a few dozen runs per line that shift from line to line, as the rows
// of a large text path). Sizes 10k to 1M rectangles; 1M checkerboard pixels in chunks keep the
// server busy for about three minutes. Start at BM_Shape.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using display::Box;

// CPU time of every thread of `pid` so far, in nanoseconds.
double cpuNanoseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            total += onCpu;
    }
    return total;
}

std::vector<Box> checkerboard(std::size_t count, int& width, int& height) {
    const int side = static_cast<int>(std::ceil(std::sqrt(2.0 * static_cast<double>(count))));
    width = side;
    height = side;
    std::vector<Box> boxes;
    boxes.reserve(count);
    for (int y = 0; y < side && boxes.size() < count; ++y)
        for (int x = y % 2; x < side && boxes.size() < count; x += 2)
            boxes.push_back(Box{x, y, x + 1, y + 1});
    return boxes;
}

// Lines of 100 runs each, 2..12 pixels wide with gaps of 2..12, each line's edges moved a
// little from the line above, so that no two lines form one band.
std::vector<Box> glyphLike(std::size_t count, int& width, int& height) {
    constexpr int runsPerLine = 100;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(2, 12);
    std::vector<Box> boxes;
    boxes.reserve(count);
    width = 0;
    int y = 0;
    while (boxes.size() < count) {
        int x = static_cast<int>(random() % 4);
        for (int i = 0; i < runsPerLine && boxes.size() < count; ++i) {
            const int w = length(random);
            boxes.push_back(Box{x, y, x + w, y + 1});
            x += w + length(random);
        }
        width = std::max(width, x);
        ++y;
    }
    height = y;
    return boxes;
}

struct Server {
    testing_x11::VirtualDisplay display{false, {}, "1280x800x24"};
    std::unique_ptr<display::Backend> backend;
    Server() {
        std::string whyNot;
        backend = display::openX11Backend(nullptr, whyNot);
    }
};

Server& server() {
    static Server instance;
    return instance;
}

// range(0): rectangles; range(1): 0 checkerboard, 1 glyph-like; range(2): 0 chunks, 1 mask;
// range(3): 0 over a window without background, 1 over the root.
void BM_Shape(benchmark::State& state) {
    Server& s = server();
    if (!s.backend) {
        state.SkipWithError("no X server");
        return;
    }
    int width = 0;
    int height = 0;
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Box> boxes =
        state.range(1) == 0 ? checkerboard(count, width, height) : glyphLike(count, width, height);
    display::x11::setShapeTransfer(*s.backend, state.range(2) == 0
                                                   ? display::x11::ShapeTransfer::Rectangles
                                                   : display::x11::ShapeTransfer::Mask);
    display::SurfaceHints hints;
    hints.title = "shape bench";
    hints.decorated = false;
    // Every iteration changes the whole shape (the boxes, then the boxes a pixel to the
    // right), as a new minute's text does; the Expose events that follow are read and dropped.
    std::vector<Box> shifted = boxes;
    for (Box& b : shifted)
        b.left += 1, b.right += 1;
    const Box frame{0, 0, width + 1, height};
    // Beneath the shaped window lies one without a background (like every surface of the back
    // end), so that what the shape uncovers costs the server region work and Expose events but
    // no painting. Over the root instead, the server paints the uncovered pieces clipped to a
    // clip list as complex as the shape, which costs it the product of both sizes whichever way
    // the shape came (BM_ShapeOverRoot shows that).
    display::SurfaceId underlay = display::NoSurface;
    if (state.range(3) == 0) {
        underlay = s.backend->createSurface(hints, frame);
        s.backend->configure(underlay, frame, true, false);
    }
    const display::SurfaceId id = s.backend->createSurface(hints, frame);
    s.backend->configure(id, frame, true, true);
    display::x11::sync(*s.backend);
    const pid_t xvfb = s.display.serverPid();
    double serverNs = 0;
    bool odd = false;
    for (auto _ : state) {
        const double before = cpuNanoseconds(xvfb);
        s.backend->setShape(id, true, display::BoxListShape(odd ? shifted : boxes));
        display::x11::sync(*s.backend);
        serverNs += cpuNanoseconds(xvfb) - before;
        s.backend->wait(std::chrono::steady_clock::now());
        odd = !odd;
    }
    s.backend->destroySurface(id);
    if (underlay != display::NoSurface)
        s.backend->destroySurface(underlay);
    display::x11::sync(*s.backend);
    s.backend->wait(std::chrono::steady_clock::now());
    state.counters["server_ms"] =
        benchmark::Counter(serverNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["rects"] = static_cast<double>(boxes.size());
    state.SetLabel(std::string(state.range(1) == 0 ? "checkerboard" : "glyph-like") +
                   (state.range(2) == 0 ? ", chunks" : ", mask"));
}
BENCHMARK(BM_Shape)
    ->ArgsProduct({{10000, 30000, 40000, 100000, 300000, 1000000}, {0, 1}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

// Over the bare root: small sizes only, as the server's painting grows with the square.
void BM_ShapeOverRoot(benchmark::State& state) {
    BM_Shape(state);
}
BENCHMARK(BM_ShapeOverRoot)
    ->ArgsProduct({{10000, 30000}, {0, 1}, {0, 1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

} // namespace

BENCHMARK_MAIN();
