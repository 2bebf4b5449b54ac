// The main clock's ticks on the headless display, in each mode and at several sizes: a tick
// within the minute (the band or the scrolled picture moves: invalidate, paint, present) and a
// new minute (render the text, cut the window to it, paint, present). What a tick costs should
// follow what it changes on the face, not the window's size.
//
//   mode 0: colour, the text at font height `size`;   mode 1: the same with the date shown;
//   mode 2: a 400 x 240 picture scrolled through the text at font height `size`;
//   mode 3: a picture of `size` x size * 9 / 16 as the window's shape.
#include "clock/ClockWnd.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/TemporaryHive.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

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

// The clock as the program shows it, with its settings from a registry of its own.
class Host {
public:
    Host(int mode, int size) {
        kernel::setProgramPath("Hlvry");
        kernel::Clock::instance().useManual(
            kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
        user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
        m_app.SetRegistryKey("Korvessa Lab");
        crt::setlocale(LC_ALL, "Japanese");
        crt::_putenv("TZ=JST-9");
        crt::_tzset();
        m_frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0,
                         0, 0, nullptr, nullptr);
        m_app.m_pMainWnd = &m_frame;
        m_clock.LoadSettings();
        m_clock.m_bShowDate = mode == 1;
        if (mode == 3) {
            m_clock.m_bmpPicture.Attach(halvesPicture(size, size * 9 / 16));
            m_clock.m_bShapePicture = TRUE;
        } else {
            m_clock.m_nFontHeight = size;
            if (mode == 2)
                m_clock.m_bmpPicture.Attach(halvesPicture(400, 240));
        }
        m_clock.Create(CRect(0, 0, 100, 100), &m_frame, TRUE);
        m_clock.ShowWindow(SW_SHOWNOACTIVATE);
        dispatchPending();
    }
    ~Host() {
        m_app.m_pMainWnd = nullptr;
        m_clock.DestroyWindow();
        m_frame.DestroyWindow();
        // The region window's class stays registered: it is registered once a process.
        user::Desktop::instance().detach();
        kernel::Clock::instance().useReal();
    }
    void tick(std::chrono::milliseconds by) {
        kernel::Clock::instance().advance(by);
        m_clock.SendMessage(WM_TIMER, m_clock.m_nTimerID, 0);
        dispatchPending();
    }
    // Whether a tick `by` from now starts a new minute.
    static bool crossesMinute(std::chrono::milliseconds by) {
        const auto now = kernel::Clock::instance().now();
        const std::time_t before = std::chrono::system_clock::to_time_t(now);
        const std::time_t after = std::chrono::system_clock::to_time_t(now + by);
        return before / 60 != after / 60;
    }

private:
    testing_support::TemporaryHive m_hive;
    CWinApp m_app;
    CWnd m_frame;
    CClockWnd m_clock;
};

void BM_ClockTickWithinTheMinute(benchmark::State& state) {
    Host host(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    constexpr std::chrono::milliseconds kInterval(2000); // the default interval
    for (auto _ : state) {
        if (Host::crossesMinute(kInterval)) {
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
    Host host(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
