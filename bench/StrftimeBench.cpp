// The run time's date text: strftime with "%#x %A" in the Japanese locale, as the clock makes it
// on every tick that shows the date and for its tooltip, and the localtime before it. The goal
// is well under 2 µs per strftime call.
#include "platform/crt/Crt.h"

#include <benchmark/benchmark.h>

namespace {

void useJapanese() {
    crt::setlocale(LC_ALL, "Japanese");
    crt::_putenv("TZ=JST-9");
    crt::_tzset();
}

void BM_StrftimeJapaneseLongDate(benchmark::State& state) {
    useJapanese();
    const crt::time_t t = 1797743109; // 2026-12-20 14:05:09 JST
    const crt::tm local = *crt::localtime(&t);
    char buffer[128];
    for (auto _ : state) {
        benchmark::DoNotOptimize(crt::strftime(buffer, sizeof buffer, "%#x %A", &local));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StrftimeJapaneseLongDate)->Unit(benchmark::kNanosecond);

void BM_LocaltimeAndStrftime(benchmark::State& state) {
    useJapanese();
    crt::time_t t = 1797743109;
    char buffer[128];
    for (auto _ : state) {
        ++t;
        benchmark::DoNotOptimize(
            crt::strftime(buffer, sizeof buffer, "%#x %A", crt::localtime(&t)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LocaltimeAndStrftime)->Unit(benchmark::kNanosecond);

void BM_LocaltimeWithDaylightSaving(benchmark::State& state) {
    crt::_putenv("TZ=CET-1CEST,M3.5.0,M10.5.0/3");
    crt::_tzset();
    crt::time_t t = 1797743109;
    for (auto _ : state) {
        t += 3607;
        benchmark::DoNotOptimize(crt::localtime(&t));
    }
}
BENCHMARK(BM_LocaltimeWithDaylightSaving)->Unit(benchmark::kNanosecond);

} // namespace
BENCHMARK_MAIN();
