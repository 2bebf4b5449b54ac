// The run time's environment and zone are its own: _putenv changes what crt::getenv and the run
// time's dates see, never the process environment, and never GetLocalTime; crt::time follows the
// kernel clock, manual or real.
#include "CrtFixture.h"

#include "platform/crt/internal/PosixTimeZone.h"
#include "platform/kernel/LocalTime.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace crtTest;

class RunTimeEnvironment : public CrtTest {};

TEST_F(RunTimeEnvironment, PutenvSetsReplacesAndRemoves) {
    const struct {
        const char* assignment;
        int result;
    } cases[] = {{"HLVRY_CRT_A=1", 0}, {"hlvry_crt_a=two", 0}, {"HLVRY_CRT_B=x=y", 0},
                 {"=x", -1},           {"HLVRY_CRT_C", -1},    {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(crt::_putenv(c.assignment), c.result) << c.assignment;
    EXPECT_EQ(crt::_putenv(nullptr), -1);
    ASSERT_NE(crt::getenv("HLVRY_CRT_A"), nullptr);
    EXPECT_STREQ(crt::getenv("Hlvry_Crt_A"), "two"); // names are matched without case
    EXPECT_STREQ(crt::getenv("HLVRY_CRT_B"), "x=y");
    EXPECT_EQ(crt::getenv("HLVRY_CRT_C"), nullptr);
    EXPECT_EQ(crt::getenv(nullptr), nullptr);
    EXPECT_EQ(crt::_putenv("HLVRY_CRT_A="), 0);
    EXPECT_EQ(crt::getenv("HLVRY_CRT_A"), nullptr);
    EXPECT_EQ(crt::_putenv("HLVRY_CRT_B="), 0);
    // The process environment saw none of it.
    EXPECT_EQ(std::getenv("HLVRY_CRT_A"), nullptr);
    EXPECT_EQ(std::getenv("HLVRY_CRT_B"), nullptr);
}

TEST_F(RunTimeEnvironment, StartsAsACopyOfTheProcessEnvironment) {
    ASSERT_NE(std::getenv("PATH"), nullptr);
    ASSERT_NE(crt::getenv("PATH"), nullptr);
    EXPECT_STREQ(crt::getenv("PATH"), std::getenv("PATH"));
}

TEST_F(RunTimeEnvironment, TheZoneIsTheRunTimesOwn) {
    using namespace std::chrono;
    // 2026-12-20 15:30:07 UTC, already 2026-12-21 00:30:07 nine hours ahead.
    const crt::time_t instant = utcInstant(2026, 12, 20, 15, 30, 7);
    kernel::Clock::instance().useManual(kernel::Clock::WallTime(seconds(instant)));
    const std::string processTz = std::getenv("TZ") ? std::getenv("TZ") : "(none)";

    SYSTEMTIME before{};
    GetLocalTime(&before);
    useZone("JST-9");
    crt::time_t now = 0;
    EXPECT_EQ(crt::time(&now), instant);
    EXPECT_EQ(now, instant);
    const crt::tm* local = crt::localtime(&now);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_mday, 21);
    EXPECT_EQ(local->tm_hour, 0);
    EXPECT_EQ(local->tm_min, 30);
    EXPECT_EQ(local->tm_sec, 7);
    EXPECT_EQ(local->tm_isdst, 0);

    // The system's local time and the process's TZ are as they were.
    SYSTEMTIME after{};
    GetLocalTime(&after);
    EXPECT_EQ(after.wDay, before.wDay);
    EXPECT_EQ(after.wHour, before.wHour);
    EXPECT_EQ(after.wMinute, before.wMinute);
    EXPECT_EQ(std::string(std::getenv("TZ") ? std::getenv("TZ") : "(none)"), processTz);

    // The clock moves the run time's time.
    kernel::Clock::instance().advance(hours(1));
    EXPECT_EQ(crt::time(nullptr), instant + 3600);
    now = crt::time(nullptr);
    EXPECT_EQ(crt::localtime(&now)->tm_hour, 1);

    // Without a TZ of its own the run time shows the system's local time.
    ASSERT_EQ(crt::_putenv("TZ="), 0);
    crt::_tzset();
    SYSTEMTIME system{};
    GetLocalTime(&system);
    local = crt::localtime(&now);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_year + 1900, system.wYear);
    EXPECT_EQ(local->tm_mon + 1, system.wMonth);
    EXPECT_EQ(local->tm_mday, system.wDay);
    EXPECT_EQ(local->tm_hour, system.wHour);
    EXPECT_EQ(local->tm_min, system.wMinute);
    EXPECT_EQ(local->tm_wday, system.wDayOfWeek);
    crt::tm copy = *local;
    EXPECT_EQ(crt::mktime(&copy), now);
}

TEST_F(RunTimeEnvironment, TheProcessesOwnTzNamesTheSystemZone) {
    // A TZ that is no POSIX rule but is the process's own is the system's zone, read by the C
    // library; the tests run with TZ=UTC.
    const char* processTz = std::getenv("TZ");
    if (!processTz || crt::PosixTimeZone::parse(processTz))
        GTEST_SKIP() << "needs a process TZ that is not a POSIX rule, such as UTC";
    useZone(processTz);
    const crt::time_t t = utcInstant(2026, 7, 1, 12, 0, 0);
    std::time_t system = static_cast<std::time_t>(t);
    std::tm expected{};
    localtime_r(&system, &expected);
    const crt::tm* local = crt::localtime(&t);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_hour, expected.tm_hour);
    EXPECT_EQ(local->tm_mday, expected.tm_mday);
    char name[32];
    ASSERT_NE(crt::strftime(name, sizeof name, "%Z", local), 0u);
    EXPECT_STREQ(name, expected.tm_zone);
}

} // namespace

// Dates on either side of what nanoseconds in 64 bits reach (1677 to 2262), through the kernel
// clock into the run time's time, localtime and strftime, nine hours ahead, and GetLocalTime.
TEST_F(RunTimeEnvironment, TheClockReadsEveryDateRight) {
    using namespace std::chrono;
    const struct {
        crt::time_t instant;
        const char* local; // "%Y-%m-%d %H:%M:%S" at JST-9
    } cases[] = {
        {utcInstant(2262, 4, 12, 0, 0, 0), "2262-04-12 09:00:00"},
        {utcInstant(9999, 12, 31, 15, 0, 0), "10000-01-01 00:00:00"},
        {utcInstant(9999, 12, 31, 14, 59, 59), "9999-12-31 23:59:59"},
        {utcInstant(1970, 1, 1, 0, 0, 0), "1970-01-01 09:00:00"},
        {utcInstant(1969, 12, 31, 14, 59, 59), "1969-12-31 23:59:59"},
        {utcInstant(1601, 1, 1, 0, 30, 0), "1601-01-01 09:30:00"},
    };
    useZone("JST-9");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        kernel::Clock::instance().useManual(kernel::Clock::WallTime(seconds(c.instant)));
        char text[64] = "";
        const crt::time_t now = crt::time(nullptr);
        EXPECT_EQ(now, c.instant);
        crt::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", crt::localtime(&now));
        EXPECT_STREQ(text, c.local);

        // The manual clock moves on from there; the system's zone is whole hours off UTC.
        kernel::Clock::instance().advance(seconds(90));
        const crt::time_t later = crt::time(nullptr);
        EXPECT_EQ(later, c.instant + 90);
        const crt::tm* local = crt::localtime(&later);
        ASSERT_NE(local, nullptr);
        SYSTEMTIME st{};
        GetLocalTime(&st);
        EXPECT_EQ(st.wMinute, local->tm_min);
        EXPECT_EQ(st.wSecond, local->tm_sec);
    }
}
