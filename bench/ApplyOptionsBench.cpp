// What OK in the options dialog costs with the default settings, in the real program on the
// headless display with a registry of its own: the main frame opens the dialog (ID_CLOCK_OPTION,
// as a double-click on the clock posts it), a timer ends it with IDOK once it is shown, and the
// time runs from that EndDialog until the queue is empty again: the dialog torn down, the font
// made again, ResizeToText, the timer, the settings saved (the hive written and fsynced), then
// the posted tick that renders the text and cuts the window to it, and the paint.
//
// BM_ApplyOptionsOk reports median_ms and mean_ms of the whole and the medians of its two halves:
// until OnOption returned (apply_ms) and the posted tick with its paint (tick_ms). The others
// time the parts on their own: SaveSettings, ResizeToText, a forced tick (render + region +
// paint) and the region alone. Start at BM_ApplyOptionsOk.
#include "app/ClockApp.h"
#include "app/MainFrm.h"
#include "app/resource.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/TemporaryHive.h"

#include "bench/Samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Iterations = 20;
constexpr char DialogCaption[] = "Version Info. & Clock Option";
constexpr UINT_PTR ScriptTimer = 1;
constexpr UINT ScriptStepMs = 1;

// The moment the script pressed OK, once per dialog.
std::optional<Clock::time_point> g_okAt;

// Ends the options dialog with IDOK as soon as it is shown.
LRESULT scriptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return DefWindowProcA(window, message, wParam, lParam);
    HWND dialog = FindWindowA(nullptr, DialogCaption);
    if (!g_okAt && dialog && IsWindowVisible(dialog)) {
        g_okAt = Clock::now();
        EndDialog(dialog, IDOK);
    }
    return 0;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!theApp.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The program started as it starts, with its defaults, and a window for the script's timer.
class Program {
public:
    Program() {
        user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
        kernel::setProgramPath("/usr/local/bin/Hlvry");
        theApp.SetStartup(nullptr, nullptr, m_commandLine, SW_SHOWNORMAL);
        m_started = theApp.InitInstance() != FALSE;
        WNDCLASSA wc{};
        wc.lpfnWndProc = scriptProc;
        wc.lpszClassName = "ApplyOptionsScript";
        RegisterClassA(&wc);
        m_script = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr);
        pump();
    }
    ~Program() {
        DestroyWindow(m_script);
        if (CWnd* main = theApp.m_pMainWnd; main && main->m_hWnd)
            main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        pump();
        user::Desktop::instance().detach();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_started; }
    CMainFrame& frame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CClockWnd& clock() { return frame().m_wndClock; }
    HWND script() const { return m_script; }

private:
    testing_support::TemporaryHive m_hive;
    char m_commandLine[1] = "";
    bool m_started = false;
    HWND m_script = nullptr;
};

void BM_ApplyOptionsOk(benchmark::State& state) {
    Program program;
    if (!program.started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::vector<double> whole;
    std::vector<double> apply;
    std::vector<double> tick;
    for (auto _ : state) {
        g_okAt.reset();
        SetTimer(program.script(), ScriptTimer, ScriptStepMs, nullptr);
        // OnOption runs the dialog's loop and returns once OK has been applied.
        program.frame().SendMessage(WM_COMMAND, ID_CLOCK_OPTION, 0);
        const Clock::time_point applied = Clock::now();
        KillTimer(program.script(), ScriptTimer);
        pump();
        const Clock::time_point end = Clock::now();
        if (!g_okAt) {
            state.SkipWithError("the dialog was never shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - *g_okAt).count());
        whole.push_back(milliseconds(end - *g_okAt));
        apply.push_back(milliseconds(applied - *g_okAt));
        tick.push_back(milliseconds(end - applied));
    }
    state.counters["median_ms"] = bench::median(whole);
    state.counters["mean_ms"] = bench::mean(whole);
    state.counters["apply_ms"] = bench::median(apply);
    state.counters["tick_ms"] = bench::median(tick);
}
BENCHMARK(BM_ApplyOptionsOk)
    ->Iterations(Iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SaveSettings(benchmark::State& state) {
    Program program;
    for (auto _ : state)
        program.clock().SaveSettings();
}
BENCHMARK(BM_SaveSettings)->Iterations(Iterations)->Unit(benchmark::kMillisecond);

void BM_ResizeToText(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        program.clock().ResizeToText();
        pump();
    }
}
BENCHMARK(BM_ResizeToText)->Iterations(Iterations)->Unit(benchmark::kMillisecond);

void BM_ForcedTick(benchmark::State& state) {
    Program program;
    CClockWnd& clock = program.clock();
    for (auto _ : state) {
        clock.m_bForceRender = TRUE;
        clock.SendMessage(WM_TIMER, clock.m_nTimerID, 0);
        pump();
    }
}
BENCHMARK(BM_ForcedTick)->Iterations(Iterations)->Unit(benchmark::kMillisecond);

void BM_RegionOfTheText(benchmark::State& state) {
    Program program;
    CClockWnd& clock = program.clock();
    for (auto _ : state)
        clock.MakeRegionFromBitmap(&clock.m_bmpText, -1);
}
BENCHMARK(BM_RegionOfTheText)->Iterations(Iterations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
