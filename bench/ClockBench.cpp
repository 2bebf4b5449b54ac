// The main clock's two kinds of tick on the headless display, with the default settings and with
// the date shown: a tick whose text is unchanged (invalidate, paint the band, present) and a new
// minute (render the text, scan it into a region, reshape the window, paint, present).
#include "clock/ClockWnd.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/TemporaryHive.h"

#include <benchmark/benchmark.h>

namespace {

void dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The clock as the program shows it, with its settings from a registry of its own.
class Host {
public:
    explicit Host(bool showDate) {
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
        m_clock.m_bShowDate = showDate;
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

private:
    testing_support::TemporaryHive m_hive;
    CWinApp m_app;
    CWnd m_frame;
    CClockWnd m_clock;
};

void BM_ClockTickUnchangedText(benchmark::State& state) {
    Host host(state.range(0) != 0);
    for (auto _ : state)
        host.tick(std::chrono::milliseconds(100)); // the same minute
}
BENCHMARK(BM_ClockTickUnchangedText)
    ->ArgName("date")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

void BM_ClockTickNewMinute(benchmark::State& state) {
    Host host(state.range(0) != 0);
    for (auto _ : state)
        host.tick(std::chrono::minutes(1)); // renders and reshapes every time
}
BENCHMARK(BM_ClockTickNewMinute)
    ->ArgName("date")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace

BENCHMARK_MAIN();
