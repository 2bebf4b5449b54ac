// The settings file at its largest: a hive of 16 MB read from disk and parsed, one value written
// through to it, and the clock's SaveSettings (fifteen changed values) beside 80,000 keys of
// another program.
#include "bench/ClockHost.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/HiveFile.h"
#include "platform/kernel/internal/Registry.h"
#include "tests/support/LargeHive.h"
#include "tests/support/TemporaryHive.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// 80,000 keys of about 200 bytes each: 16 MB, just below what a hive may be.
constexpr std::size_t LargeKeys = 80000;
constexpr std::size_t LargePadding = 85;

// The hive file of a temporary registry, holding the 16 MB text.
class LargeHiveFile {
public:
    LargeHiveFile() {
        m_hive.write(testing_support::largeHiveText(LargeKeys, LargePadding));
        m_size = std::filesystem::file_size(m_hive.file());
    }
    std::string directory() const { return m_hive.file().parent_path().string(); }
    double size() const { return static_cast<double>(m_size); }

private:
    testing_support::TemporaryHive m_hive;
    std::uintmax_t m_size = 0;
};

void BM_HiveLoad16MB(benchmark::State& state) {
    LargeHiveFile large;
    for (auto _ : state) {
        kernel::HiveFile file(large.directory());
        benchmark::DoNotOptimize(file.current().root().children().size());
    }
    state.counters["bytes"] = large.size();
}
BENCHMARK(BM_HiveLoad16MB)->Unit(benchmark::kMillisecond);

void BM_HiveSaveOneValue16MB(benchmark::State& state) {
    LargeHiveFile large;
    kernel::HiveFile file(large.directory());
    file.current();
    const kernel::KeyPath key = {"Software", "Korvessa Lab", "Hlvry", "Pos"};
    BYTE n = 0;
    for (auto _ : state) {
        ++n;
        LONG result = file.modify([&](kernel::Hive& hive, bool& changed) {
            hive.create(key).setValue("x", REG_DWORD, {n, 0, 0, 0});
            changed = true;
            return ERROR_SUCCESS;
        });
        if (result != ERROR_SUCCESS)
            state.SkipWithError("the write failed");
    }
    state.counters["bytes"] = large.size();
}
BENCHMARK(BM_HiveSaveOneValue16MB)->Unit(benchmark::kMillisecond);

// The clock on the headless display, its registry holding 80,000 keys of another program.
class SavingClock {
public:
    SavingClock()
        : m_host(std::make_unique<display::HeadlessBackend>(),
                 {.hive = testing_support::largeHiveText(LargeKeys), .adjust = {}}) {}
    // Every saved setting takes one of two values, so that each save writes all fifteen.
    void save(bool second) {
        CClockWnd& clock = m_host.clock();
        const int v = second ? 1 : 0;
        clock.SetWindowPos(nullptr, 10 + v, 20 + v, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        clock.m_crText = second ? 0x123456 : 0xFF0000;
        clock.m_nFontHeight = 70 + v;
        clock.m_bShowDate = v;
        clock.m_strFaceName = second ? "DejaVu Sans" : "Times New Roman";
        clock.m_bStrikeOut = v;
        clock.m_bUnderline = v;
        clock.m_bBold = !v;
        clock.m_bItalic = v;
        clock.m_crSec = second ? 0x00FF00 : 0xFFFF00;
        clock.m_nInterval = 2 + v;
        clock.m_bShapePicture = v;
        clock.m_bUseBitmap = v;
        clock.m_strPicturePath = second ? "/srv/pictures/a.bmp" : "";
        clock.SaveSettings();
    }

private:
    bench_support::ClockHost m_host;
};

void BM_SaveSettingsBeside80000Keys(benchmark::State& state) {
    SavingClock clock;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        clock.save(second);
    }
}
BENCHMARK(BM_SaveSettingsBeside80000Keys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
