// How long the options dialog (template 102 of the program's resources) takes to come up on a
// real X server: from CreateDialogParamA, modeless so that the benchmark runs the loop, until
// the window system has nothing left to paint, every pixel is presented and the X server reports
// the window viewable to another client (after the window manager, openbox, has framed and mapped
// it). The server and openbox start once for the whole run; each iteration destroys the dialog
// and waits until the manager has let it go before the next one starts.
//
// Reported per dialog, over all iterations: median_ms and mean_ms of the whole, and the medians
// of its parts: created_ms (CreateDialogParamA returned: the template read, the window and its
// controls made), painted_ms (the queue empty: every control painted and presented).
// Start at BM_OptionDialogShown.
#include "app/resource.h"
#include "platform/WinApi.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/VirtualDisplay.h"

#include "bench/Samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Iterations = 30;
constexpr char Title[] = "Version Info. & Clock Option";

INT_PTR optionProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Xvfb with openbox, the back end attached to the window system, and a second connection that
// looks at the windows as the manager and other clients see them.
struct Session {
    testing_x11::VirtualDisplay server{true};
    testing_x11::Inspector inspector;
    display::Backend* backend = nullptr;
    Session() {
        std::string whyNot;
        auto opened = display::openX11Backend(nullptr, whyNot);
        backend = opened.get();
        if (opened)
            user::Desktop::instance().attach(std::move(opened));
    }
    ~Session() {
        if (backend)
            user::Desktop::instance().detach();
    }
    // Dispatches everything queued, WM_PAINT last as the queue hands it out, then waits until
    // the server has taken every request (the presented pixels among them).
    void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        display::x11::sync(*backend);
    }
    std::uint32_t xWindow(HWND window) {
        return display::x11::nativeWindow(*backend,
                                          user::Desktop::instance().window(window)->surface);
    }
};

Session& session() {
    static Session instance;
    return instance;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_OptionDialogShown(benchmark::State& state) {
    Session& s = session();
    if (!s.backend || !s.inspector.connected()) {
        state.SkipWithError("no X server");
        return;
    }
    HINSTANCE program = GetModuleHandleA(nullptr);
    std::vector<double> created;
    std::vector<double> painted;
    std::vector<double> shown;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        HWND dialog =
            CreateDialogParamA(program, MAKEINTRESOURCE(IDD_OPTION), nullptr, optionProc, 0);
        const Clock::time_point made = Clock::now();
        if (!dialog) {
            state.SkipWithError("the dialog was not created");
            return;
        }
        s.pump();
        const Clock::time_point drawn = Clock::now();
        const std::uint32_t window = s.xWindow(dialog);
        // The manager's answers (the frame, the focus) come back while the map is on its way.
        while (!s.inspector.viewable(window))
            s.pump();
        s.pump();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        created.push_back(milliseconds(made - start));
        painted.push_back(milliseconds(drawn - start));
        shown.push_back(milliseconds(end - start));

        DestroyWindow(dialog);
        do
            s.pump();
        while (!s.inspector.windowsNamed(Title).empty());
    }
    state.counters["median_ms"] = bench::median(shown);
    state.counters["mean_ms"] = bench::mean(shown);
    state.counters["created_ms"] = bench::median(created);
    state.counters["painted_ms"] = bench::median(painted);
}
BENCHMARK(BM_OptionDialogShown)
    ->Iterations(Iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
