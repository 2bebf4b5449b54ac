// How long the font dialog takes to come up on the headless display with the machine's whole
// font list, asked for as the options dialog asks for it (screen fonts, effects, from a LOGFONT of
// Times New Roman 70 px bold, ANSI only, existing fonts only): from the call to ChooseFontA until
// the dialog is shown and the queue holds no more paint, every control painted. The modal loop
// tells the owner when its queue runs dry (WM_ENTERIDLE); the owner takes the time there and ends
// the dialog, so what EndDialog and the teardown cost is not counted.
//
// BM_FontDialogFirstShown is the first dialog of the process: the font list read from fontconfig
// cold. BM_FontDialogShown is the steady state after it. Each reports median_ms and mean_ms.
#include "platform/WinApi.h"
#include "platform/comdlg/CommonDialogs.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/user/internal/Desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SteadyIterations = 20;
constexpr LONG ClockFontHeight = 70;
constexpr DWORD ProgramFlags =
    CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FORCEFONTEXIST;

// The moment the running dialog's loop first found its queue empty.
std::optional<Clock::time_point> g_idleAt;
int g_unpainted = 0;

// Whether `window` or a child of it still waits for its paint.
bool waitsForPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE))
        return true;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && waitsForPaint(child))
            return true;
    return false;
}

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE) {
        const auto dialog = reinterpret_cast<HWND>(lParam);
        if (!g_idleAt && dialog && IsWindowVisible(dialog)) {
            // An empty queue means every paint is done; count it when it is not so.
            if (waitsForPaint(dialog))
                ++g_unpainted;
            g_idleAt = Clock::now();
            EndDialog(dialog, IDCANCEL);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The headless display and a visible owner window, made once for the process.
struct Session {
    HWND owner = nullptr;
    Session() {
        user::Desktop::instance().attach(std::make_unique<display::HeadlessBackend>());
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "FontDialogBenchOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                nullptr, nullptr, nullptr, nullptr);
        pump();
    }
    ~Session() {
        DestroyWindow(owner);
        pump();
        user::Desktop::instance().detach();
    }
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

Session& session() {
    static Session instance;
    return instance;
}

// One dialog: milliseconds from the call to the dialog painted, or nothing when it never idled.
std::optional<double> showOnce() {
    LOGFONTA lf{};
    lf.lfHeight = ClockFontHeight;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = session().owner;
    cf.lpLogFont = &lf;
    cf.Flags = ProgramFlags;
    cf.rgbColors = RGB(0, 0, 0);
    g_idleAt.reset();
    const Clock::time_point start = Clock::now();
    ChooseFontA(&cf);
    Session::pump();
    if (!g_idleAt)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*g_idleAt - start).count();
}

void run(benchmark::State& state) {
    session();
    std::vector<double> shown;
    for (auto _ : state) {
        const std::optional<double> ms = showOnce();
        if (!ms) {
            state.SkipWithError("the dialog never came up");
            return;
        }
        state.SetIterationTime(*ms / 1000);
        shown.push_back(*ms);
    }
    state.counters["unpainted"] = g_unpainted;
    std::sort(shown.begin(), shown.end());
    const std::size_t n = shown.size();
    state.counters["median_ms"] = n % 2 ? shown[n / 2] : (shown[n / 2 - 1] + shown[n / 2]) / 2;
    state.counters["mean_ms"] =
        std::accumulate(shown.begin(), shown.end(), 0.0) / static_cast<double>(n);
}

// Registered first so that it runs first: nothing before it has read the font list.
void BM_FontDialogFirstShown(benchmark::State& state) {
    run(state);
}
BENCHMARK(BM_FontDialogFirstShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FontDialogShown(benchmark::State& state) {
    run(state);
}
BENCHMARK(BM_FontDialogShown)
    ->Iterations(SteadyIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
