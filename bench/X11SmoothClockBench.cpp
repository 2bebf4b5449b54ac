// The main clock's tick on the X11 back end (Xvfb), without and with a compositing manager
// (picom, XRender), side by side in one run: with one the clock's edges are smooth, so the tick
// also presents the alpha of the edge (premultiplied into the 32-bit window), and a new minute
// renders the text's smooth coverage and sends the visible shape too. What is timed is the
// program's own work for a tick, up to the requests sent; the X server's and the compositor's
// work is not, so the figures to compare are the CPU times, which the table at the end puts side
// by side against the goal: the smooth tick costs at most 1.2 times the 1-bit one. A tick comes
// at the clock's default interval, two seconds: each one moves the band. Without picom installed
// only the 1-bit clock is measured. The figures of one run vary by a few per cent on a busy
// machine; for steady ones, take the median of several runs taken in turn:
//   X11SmoothClockBench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
#include "bench/ClockHost.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char Compositor[] = "/usr/bin/picom";
constexpr std::chrono::milliseconds Interval(2000); // the clock's default
constexpr double Goal = 1.2;                        // what the smooth tick may cost, in 1-bit ticks
constexpr int TicksWithinAMinute = 29;              // and one more brings the next minute

// Where the benchmark may run on two cores or more, the X server and the compositor keep to the
// last of them and the program to the others, as on a desktop where they run beside it: what
// they do for a tick then leaves the program's core, and its caches, to the program.
void keepApart(const std::vector<pid_t>& servers) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    int last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            last = cpu;
    cpu_set_t theirs;
    CPU_ZERO(&theirs);
    CPU_SET(last, &theirs);
    for (pid_t pid : servers)
        sched_setaffinity(pid, sizeof theirs, &theirs);
    CPU_CLR(last, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
}

// The clock on an X server of its own, with or without a compositor, which the clock finds
// running when it starts.
class ClockOnServer {
public:
    explicit ClockOnServer(bool compositing) {
        if (compositing)
            m_compositor.emplace(std::vector<std::string>{Compositor, "--backend", "xrender"},
                                 std::vector<std::string>{},
                                 testing_x11::ChildProgram::Errors::Kept);
        std::vector<pid_t> servers{m_server.serverPid()};
        if (m_compositor)
            servers.push_back(m_compositor->pid());
        keepApart(servers);
        std::string whyNot;
        std::unique_ptr<display::Backend> backend = display::openX11Backend(nullptr, whyNot);
        if (!backend)
            return;
        // The compositor takes its selection a moment after it starts.
        for (int i = 0; compositing && i < 200 && !backend->composites(); ++i)
            backend->wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        m_composites = backend->composites();
        m_host.emplace(std::move(backend));
    }
    bool ready(bool compositing) const { return m_host && m_composites == compositing; }
    bench_support::ClockHost& host() { return *m_host; }

private:
    testing_x11::VirtualDisplay m_server;
    std::optional<testing_x11::ChildProgram> m_compositor;
    bool m_composites = false;
    std::optional<bench_support::ClockHost> m_host;
};

void run(benchmark::State& state, std::chrono::milliseconds step) {
    const bool compositing = state.range(0) != 0;
    if (compositing && access(Compositor, X_OK) != 0) {
        state.SkipWithError("picom is not installed");
        return;
    }
    ClockOnServer server(compositing);
    if (!server.ready(compositing)) {
        state.SkipWithError(compositing ? "the compositor did not start"
                                        : "the X server did not start");
        return;
    }
    bench_support::ClockHost& host = server.host();
    for (auto _ : state) {
        if (step < std::chrono::minutes(1) && bench_support::ClockHost::crossesMinute(step)) {
            state.PauseTiming(); // a new minute is the other benchmark's
            host.tick(step);
            state.ResumeTiming();
            continue;
        }
        host.tick(step);
    }
}

void BM_X11ClockTickWithinTheMinute(benchmark::State& state) {
    run(state, Interval);
}
BENCHMARK(BM_X11ClockTickWithinTheMinute)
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

// The console's report, and after it each tick's two columns, the 1-bit and the smooth clock's
// CPU time (the median of the repetitions), their ratio and whether it meets the goal.
class SideBySide final : public benchmark::ConsoleReporter {
public:
    SideBySide() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const bool smooth = run.run_name.args == "compositor:1";
            Figures& f = figuresOf(run.run_name.function_name);
            (smooth ? f.smooth : f.opaque).push_back(run.GetAdjustedCPUTime());
        }
    }

    void printTable() const {
        std::printf("\nThe tick's CPU time, us (median of the repetitions):\n");
        std::printf("  %-32s %10s %10s %7s  goal <= %.1fx\n", "", "1-bit", "smooth", "ratio", Goal);
        for (const auto& [name, f] : m_ticks) {
            const std::optional<double> opaque = median(f.opaque), smooth = median(f.smooth);
            std::printf("  %-32s %10s %10s", name.c_str(), figure(opaque).c_str(),
                        figure(smooth).c_str());
            if (opaque && smooth && *opaque > 0) {
                const double ratio = *smooth / *opaque;
                std::printf(" %6.2fx  %s\n", ratio, ratio <= Goal ? "met" : "NOT MET");
            } else {
                std::printf(" %7s  not measured\n", "-");
            }
        }
        // What a minute of running costs: at the default interval, 29 ticks within the minute
        // and the one that brings the new minute.
        const std::optional<double> within[] = {medianOf("BM_X11ClockTickWithinTheMinute", false),
                                                medianOf("BM_X11ClockTickWithinTheMinute", true)};
        const std::optional<double> minute[] = {medianOf("BM_X11ClockTickNewMinute", false),
                                                medianOf("BM_X11ClockTickNewMinute", true)};
        if (within[0] && within[1] && minute[0] && minute[1]) {
            const double opaque = TicksWithinAMinute * *within[0] + *minute[0];
            const double smooth = TicksWithinAMinute * *within[1] + *minute[1];
            std::printf("  %-32s %10.1f %10.1f %6.2fx  %s\n", "a minute of ticks", opaque, smooth,
                        smooth / opaque, smooth / opaque <= Goal ? "met" : "NOT MET");
        }
    }

private:
    struct Figures {
        std::vector<double> opaque;
        std::vector<double> smooth;
    };
    std::optional<double> medianOf(const std::string& name, bool smooth) const {
        for (const auto& [tick, f] : m_ticks)
            if (tick == name)
                return median(smooth ? f.smooth : f.opaque);
        return std::nullopt;
    }
    Figures& figuresOf(const std::string& name) {
        for (auto& [tick, f] : m_ticks)
            if (tick == name)
                return f;
        return m_ticks.emplace_back(name, Figures{}).second;
    }
    static std::optional<double> median(std::vector<double> values) {
        if (values.empty())
            return std::nullopt;
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    static std::string figure(std::optional<double> value) {
        if (!value)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", *value);
        return text;
    }
    std::vector<std::pair<std::string, Figures>> m_ticks; // in the order run
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
