// How long Hlvry and HlvryLite take from their start to their clock on the screen (viewable, and
// for Hlvry cut to its text), on a private Xvfb: with no session manager, under the tests' own
// manager that answers, and under one that accepts the connection and never answers. The join
// of the session goes on beside the start-up, so the three should be alike. Each run starts the
// program with settings of its own (an empty registry), times it until the clock shows, and ends
// it with SIGTERM. Reported per case: median_ms and mean_ms of the runs.
//
//   build/bench/X11StartupBench       (the programs from the same build's bin/)
#include "bench/Samples.h"
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/SilentSessionManager.h"
#include "tests/support/x11/VirtualDisplay.h"
#if HLVRY_HAVE_SM
#include "tests/support/x11/TestSessionManager.h"
#endif

#include <benchmark/benchmark.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_x11::Inspector;
using Clock = std::chrono::steady_clock;

constexpr int Iterations = 15;
constexpr auto GiveUp = std::chrono::seconds(20);

enum Manager { None, Answering, Silent };

bool shown(Inspector& inspector, bool lite) {
    if (!lite)
        return !testing_x11::shownClocks(inspector).empty();
    for (std::uint32_t w : inspector.windowsNamed("HalvoryLight"))
        if (inspector.viewable(w))
            return true;
    return false;
}

// A manager for one run, serving in the background when it answers.
class ManagerForARun {
public:
    explicit ManagerForARun(Manager kind) {
        if (kind == Silent) {
            m_silent = std::make_unique<testing_x11::SilentSessionManager>();
            m_environment.push_back("SESSION_MANAGER=" + m_silent->address());
        }
#if HLVRY_HAVE_SM
        if (kind == Answering) {
            m_answering = std::make_unique<testing_x11::TestSessionManager>();
            m_environment.push_back("SESSION_MANAGER=" + m_answering->address());
            m_serving = std::thread([this] {
                m_answering->pumpUntil([this] { return m_stop.load(); },
                                       static_cast<int>(GiveUp.count() * 1000));
            });
        }
#endif
    }
    ~ManagerForARun() {
        m_stop = true;
        if (m_serving.joinable())
            m_serving.join();
    }
    const std::vector<std::string>& environment() const {
        return m_environment;
    }

private:
    std::vector<std::string> m_environment;
    std::unique_ptr<testing_x11::SilentSessionManager> m_silent;
#if HLVRY_HAVE_SM
    std::unique_ptr<testing_x11::TestSessionManager> m_answering;
#endif
    std::atomic<bool> m_stop = false;
    std::thread m_serving;
};

void BM_StartUpToMapped(benchmark::State& state) {
    const bool lite = state.range(0) != 0;
    const auto manager = static_cast<Manager>(state.range(1));
#if !HLVRY_HAVE_SM
    if (manager == Answering) {
        state.SkipWithError("built without libSM");
        return;
    }
#endif
    const std::string program =
        std::string(HLVRY_BINARY_DIR) + "/bin/" + (lite ? "HlvryLite" : "Hlvry");
    testing_x11::VirtualDisplay server;
    Inspector inspector;
    std::vector<double> samples;
    for (auto _ : state) {
        testing_support::TemporaryHive hive;
        ManagerForARun sessionManager(manager);
        const auto start = Clock::now();
        testing_x11::ChildProgram child({program}, sessionManager.environment());
        while (!shown(inspector, lite) && Clock::now() - start < GiveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1000);
        if (took >= GiveUp)
            state.SkipWithError("the clock never showed");
        kill(child.pid(), SIGTERM);
        if (child.exitStatus() != 0)
            state.SkipWithError("the program did not end with 0");
    }
    state.counters["median_ms"] = bench::median(samples);
    state.counters["mean_ms"] = bench::mean(samples);
}

void cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"lite", "manager"});
    for (int lite : {0, 1})
        for (int manager : {None, Answering, Silent})
            b->Args({lite, manager});
}

BENCHMARK(BM_StartUpToMapped)
    ->Apply(cases)
    ->Iterations(Iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
