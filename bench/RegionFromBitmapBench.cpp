// MakeRegionFromBitmap against the plain pass it cannot beat (reading every pixel and comparing
// it with the key) and against pixman building the same region from the finished run list.
// Pictures: a checkerboard (every other pixel kept: one run per kept pixel), a photo-like
// picture (long runs broken by the odd key-coloured pixel) and the clock's text bitmap.
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/RegionObject.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/user/internal/Desktop.h"
#include "shaped/RgnWnd.h"
#include "tests/support/TestDib.h"

#include <benchmark/benchmark.h>

#ifdef HLVRY_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Times the region building on pictures held in 24-bit DIBs, next to a bare read of the same
// pixels and to pixman. Each benchmark sets up a Fixture, makes the DIB and fills it before its
// loop starts, so only the work on finished pixels is timed. Rows lie bottom-up in memory: the
// last row is the top of the picture, and its first pixel is the key colour for the plain pass and
// the run list. Benchmark arguments are cast to Picture, so the order of its values matters.
enum class Picture { Checkerboard, Photo, Text };

// bits points into the pixel memory of the DIB that bitmap holds, so it is good only as long as
// that DIB exists.
struct Bitmap24 {
    CBitmap bitmap;
    BYTE* bits = nullptr;
    int width = 0, height = 0, stride = 0;
};

// DIB rows are padded to four bytes, so the code steps from row to row by stride, not by three
// times the width.
void makeDib(Bitmap24& b, int width, int height) {
    void* bits = nullptr;
    b.bitmap.Attach(testing_support::makeTestDib(width, height, 24, &bits));
    b.bits = static_cast<BYTE*>(bits);
    b.width = width;
    b.height = height;
    b.stride = testing_support::dibStride(width, 24);
}

void paint(Bitmap24& b, Picture picture) {
    // The fixed seed gives the same photo on every run, which keeps results comparable.
    std::mt19937 random(7);
    for (int y = 0; y < b.height; ++y) {
        BYTE* row = b.bits + static_cast<std::size_t>(y) * b.stride;
        for (int x = 0; x < b.width; ++x) {
            BYTE* p = row + 3 * x;
            if (picture == Picture::Checkerboard) {
                // At 480 x 270 the top-left pixel is x 0 in memory row 269. The sum is odd, so it
                // is black: black becomes the key and the white pixels are the kept ones.
                const BYTE v = ((x + y) % 2) ? 0 : 255;
                p[0] = p[1] = p[2] = v;
            } else {
                // Smooth colours, with one pixel in forty the key colour (white).
                const bool key = random() % 40 == 0;
                // Blue and green end at 127 at most (x 479 of 480 gives 254 / 2) and red at 199,
                // so a smooth pixel never equals the white key.
                p[0] = key ? 255 : static_cast<BYTE>(x * 255 / b.width / 2);
                p[1] = key ? 255 : static_cast<BYTE>(y * 255 / b.height / 2);
                p[2] = key ? 255 : static_cast<BYTE>((x + y) % 200);
            }
        }
    }
    // The corner is white by chance only one time in forty. Without this the key could be a smooth
    // colour, and the scattered white pixels would no longer break the runs.
    if (picture == Picture::Photo) {
        BYTE* topLeft = b.bits + static_cast<std::size_t>(b.height - 1) * b.stride;
        topLeft[0] = topLeft[1] = topLeft[2] = 255;
    }
}

void paintText(Bitmap24& b) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, b.bitmap);
    HFONT font = CreateFontA(70, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20,
                             "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, font);
    PatBlt(dc, 0, 0, b.width, b.height, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 8, 0, "12:34", 5);
    // The old objects go back into the DC first, because a font must not be deleted while it is
    // selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteDC(dc);
}

class Window : public CRgnWnd {};

// The window needs an attached desktop. The destructor destroys it explicitly, because the member
// wnd is destructed only after the destructor's body, when the desktop is already detached.
struct Fixture {
    Fixture() {
        kernel::Clock::instance().useManual(kernel::Clock::instance().now());
        user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
        wnd.Create(CRect(0, 0, 100, 100), nullptr, TRUE);
    }
    ~Fixture() {
        wnd.DestroyWindow();
        user::Desktop::instance().detach();
        kernel::Clock::instance().useReal();
    }
    Window wnd;
};

// The floor: read every pixel once and compare it with the key, nothing else.
long plainPass(const Bitmap24& b) {
    const BYTE* top = b.bits + static_cast<std::size_t>(b.height - 1) * b.stride;
    // Packed with blue in the low byte, just as the loop packs each pixel, so the two compare
    // directly.
    const DWORD key = top[0] | (top[1] << 8) | (top[2] << 16);
    long differing = 0;
    for (int y = 0; y < b.height; ++y) {
        const BYTE* row = b.bits + static_cast<std::size_t>(y) * b.stride;
        for (int x = 0; x < b.width; ++x)
            differing += (static_cast<DWORD>(row[3 * x] | (row[3 * x + 1] << 8) |
                                             (row[3 * x + 2] << 16)) != key);
    }
    // Returning the count gives callers something to pass to DoNotOptimize, so the reads cannot be
    // dropped. The 480 x 270 checkerboard gives 64,800, half of its pixels.
    return differing;
}

// The index must be 0 to 3. The first three are the sizes for painted pictures, the last is for
// the text.
std::pair<int, int> sizeFor(int which) {
    static const std::pair<int, int> sizes[] = {{480, 270}, {960, 540}, {1920, 1080}, {200, 70}};
    return sizes[which];
}

void BM_MakeRegionFromBitmap(benchmark::State& state) {
    const auto picture = static_cast<Picture>(state.range(0));
    const auto [w, h] =
        picture == Picture::Text ? sizeFor(3) : sizeFor(static_cast<int>(state.range(1)));
    // Declared before the bitmap and so destroyed after it, which keeps the desktop attached until
    // the bitmap is gone.
    Fixture f;
    Bitmap24 b;
    makeDib(b, w, h);
    if (picture == Picture::Text)
        paintText(b);
    else
        paint(b, picture);
    // The machine's speed drifts while the benchmark runs, so the ratio to the plain pass over
    // the same picture is taken from plain passes timed between the calls.
    using Clock = std::chrono::steady_clock;
    Clock::duration calls{}, plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.wnd.MakeRegionFromBitmap(&b.bitmap, -1);
        // Read before PauseTiming, as t2 is read after it, so the cost of pausing falls into
        // neither sum.
        const auto t1 = Clock::now();
        state.PauseTiming();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plainPass(b));
        plain += Clock::now() - t2;
        calls += t1 - t0;
        state.ResumeTiming();
    }
    // Both sums cover the same number of iterations, so their ratio is that of the averages: 30 ms
    // against 10 ms gives 3.
    state.counters["x_plain_pass"] =
        std::chrono::duration<double>(calls) / std::chrono::duration<double>(plain);
    // GetWindowRgn copies into a region that already exists, hence the empty one. It shows what
    // the window holds after the last iteration.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(f.wnd.m_hWnd, r);
    state.counters["rects"] = static_cast<double>(gdi::RegionObject::from(r)->region.size());
    state.counters["pixels"] = static_cast<double>(w) * h;
    DeleteObject(r);
}
// Six runs for two painted pictures at three sizes, and one for the text, whose second argument is
// ignored.
BENCHMARK(BM_MakeRegionFromBitmap)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PlainPass(benchmark::State& state) {
    const auto [w, h] = sizeFor(static_cast<int>(state.range(0)));
    Fixture f;
    Bitmap24 b;
    makeDib(b, w, h);
    paint(b, Picture::Checkerboard);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainPass(b));
}
BENCHMARK(BM_PlainPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

#ifdef HLVRY_HAVE_PIXMAN
// pixman's best case: one init_rects over the finished list of the same runs.
void BM_PixmanInitRects(benchmark::State& state) {
    const auto picture = static_cast<Picture>(state.range(0));
    const auto [w, h] = sizeFor(static_cast<int>(state.range(1)));
    Fixture f;
    Bitmap24 b;
    makeDib(b, w, h);
    paint(b, picture);
    std::vector<pixman_box32_t> runs;
    const BYTE* top = b.bits + static_cast<std::size_t>(h - 1) * b.stride;
    const DWORD key = top[0] | (top[1] << 8) | (top[2] << 16);
    // k counts picture rows from the top, so the boxes come out in top-down order: with h 270, k 1
    // reads memory row 269 and yields y 0 to 1.
    for (int k = 1; k <= h; ++k) {
        const BYTE* row = b.bits + static_cast<std::size_t>(h - k) * b.stride;
        int x0 = -1;
        // The extra step at x == w counts as not kept and closes a run that touches the right
        // edge. The x < w test comes first, so no pixel past the row is read.
        for (int x = 0; x <= w; ++x) {
            const bool kept = x < w && static_cast<DWORD>(row[3 * x] | (row[3 * x + 1] << 8) |
                                                          (row[3 * x + 2] << 16)) != key;
            if (kept && x0 < 0)
                x0 = x;
            if (!kept && x0 >= 0) {
                // Right and bottom are exclusive: the checkerboard's first run at 480 x 270 is {1,
                // 0, 2, 1}.
                runs.push_back({x0, k - 1, x, k});
                x0 = -1;
            }
        }
    }
    for (auto _ : state) {
        pixman_region32_t region;
        pixman_region32_init_rects(&region, runs.data(), static_cast<int>(runs.size()));
        benchmark::DoNotOptimize(region);
        pixman_region32_fini(&region);
    }
    // This is the number of runs handed in, not a count read back from pixman's region.
    state.counters["rects"] = static_cast<double>(runs.size());
}
// The text picture is left out, since paint() would fill it like the photo but without the white
// corner.
BENCHMARK(BM_PixmanInitRects)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
