// The main clock's tick on the X11 back end (Xvfb), without and with a compositing manager
// (picom, XRender), side by side in one run: with one the clock's edges are smooth, so the tick
// also presents the alpha of the edge (premultiplied into the 32-bit window), and a new minute
// renders the text's smooth coverage and sends the visible shape too. What is timed is the
// program's own work for a tick, up to the requests sent; the X server's and the compositor's
// work is not. Without picom installed only the 1-bit clock is measured.
#include "clock/ClockWnd.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr char kCompositor[] = "/usr/bin/picom";

void dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The clock as the program shows it, on a server of its own, with or without a compositor.
class Host {
public:
    explicit Host(bool compositing) {
        if (compositing)
            m_compositor.emplace(std::vector<std::string>{kCompositor, "--backend", "xrender"},
                                 std::vector<std::string>{},
                                 testing_x11::ChildProgram::Errors::Kept);
        kernel::setProgramPath("Hlvry");
        kernel::Clock::instance().useManual(
            kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
        std::string whyNot;
        user::Desktop& desktop = user::Desktop::instance();
        desktop.attach(display::openX11Backend(nullptr, whyNot));
        // The compositor takes its selection a moment after it starts.
        for (int i = 0; compositing && i < 200 && !desktop.backend()->composites(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            desktop.pumpArrived();
        }
        m_composites = desktop.backend()->composites();
        m_app.SetRegistryKey("Korvessa Lab");
        m_frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0,
                         0, 0, nullptr, nullptr);
        m_app.m_pMainWnd = &m_frame;
        m_clock.LoadSettings();
        m_clock.Create(CRect(0, 0, 100, 100), &m_frame, TRUE);
        m_clock.ShowWindow(SW_SHOWNOACTIVATE);
        dispatchPending();
    }
    ~Host() {
        m_app.m_pMainWnd = nullptr;
        m_clock.DestroyWindow();
        m_frame.DestroyWindow();
        user::Desktop::instance().detach();
        kernel::Clock::instance().useReal();
    }
    bool composites() const { return m_composites; }
    void tick(std::chrono::milliseconds by) {
        kernel::Clock::instance().advance(by);
        m_clock.SendMessage(WM_TIMER, m_clock.m_nTimerID, 0);
        dispatchPending();
        user::Desktop::instance().pumpArrived();
    }

private:
    testing_x11::VirtualDisplay m_server;
    std::optional<testing_x11::ChildProgram> m_compositor;
    bool m_composites = false;
    testing_support::TemporaryHive m_hive;
    CWinApp m_app;
    CWnd m_frame;
    CClockWnd m_clock;
};

void run(benchmark::State& state, std::chrono::milliseconds step) {
    const bool compositing = state.range(0) != 0;
    if (compositing && access(kCompositor, X_OK) != 0) {
        state.SkipWithError("picom is not installed");
        return;
    }
    Host host(compositing);
    if (host.composites() != compositing) {
        state.SkipWithError("the compositor did not start");
        return;
    }
    for (auto _ : state)
        host.tick(step);
}

void BM_X11ClockTickUnchangedText(benchmark::State& state) {
    run(state, std::chrono::milliseconds(100));
}
BENCHMARK(BM_X11ClockTickUnchangedText)
    ->ArgName("compositor")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

void BM_X11ClockTickNewMinute(benchmark::State& state) {
    run(state, std::chrono::minutes(1));
}
BENCHMARK(BM_X11ClockTickNewMinute)
    ->ArgName("compositor")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace

BENCHMARK_MAIN();
