// What the main clock's presents send the X server (Xvfb, no compositor): the pixels of a tick
// within the minute and of a new minute, when the clock is cut to its new text, with the default
// settings and with the date shown. The counters are per tick: `pixels` sent, `bytes` at four a
// pixel; the time is the program's work for a tick and the round trip that waits for the server.
#include "bench/ClockHost.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr char DateShown[] = "REGEDIT4\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]\n"
                             "\"Show\"=dword:00000001\n";

// The clock on a server of its own, with or without the date (the argument), from 12:34:00 on.
class Host {
public:
    explicit Host(const benchmark::State& state)
        : m_server(false, {}, "1920x1080x24"),
          m_clock(openBackend(), {state.range(0) ? DateShown : "", nullptr}) {}

    // A tick, and the server has what it sent.
    void tick(std::chrono::milliseconds by) {
        m_clock.tick(by);
        display::x11::sync(*user::Desktop::instance().backend());
    }
    std::uint64_t presentedPixels() {
        const user::WindowObject* w = user::Desktop::instance().window(m_clock.clock().m_hWnd);
        return display::x11::presentedPixels(*user::Desktop::instance().backend(), w->surface);
    }

private:
    static std::unique_ptr<display::Backend> openBackend() {
        std::string whyNot;
        return display::openX11Backend(nullptr, whyNot);
    }

    testing_x11::VirtualDisplay m_server;
    bench_support::ClockHost m_clock;
};

void report(benchmark::State& state, std::uint64_t pixels) {
    state.counters["pixels"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] =
        benchmark::Counter(double(pixels) * 4, benchmark::Counter::kAvgIterations);
}

// A tick a second from second 5 on, within one minute: the seconds band moves.
void BM_X11PresentTick(benchmark::State& state) {
    Host host(state);
    host.tick(std::chrono::seconds(5));
    const std::uint64_t before = host.presentedPixels();
    for (auto _ : state)
        host.tick(std::chrono::seconds(1));
    report(state, host.presentedPixels() - before);
}
BENCHMARK(BM_X11PresentTick)->ArgName("date")->Arg(0)->Arg(1)->Iterations(50);

// The tick from second 59 to second 0 of the next minute: the digits turn, the window is cut to
// them, and the band goes from its last place to its first.
void BM_X11PresentNewMinute(benchmark::State& state) {
    Host host(state);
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
