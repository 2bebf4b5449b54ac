#include "platform/kernel/LocalTime.h"

#include "platform/kernel/internal/Clock.h"

#include <ctime>

namespace {

void fill(LPSYSTEMTIME out) {
    if (!out)
        return;
    using namespace std::chrono;
    const auto now = kernel::Clock::instance().now();
    const auto secs = floor<seconds>(now);
    const std::time_t t = secs.time_since_epoch().count();
    std::tm tm{};
    localtime_r(&t, &tm);
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(now - secs).count());
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    fill(time);
}

DWORD GetTickCount() {
    using namespace std::chrono;
    const auto mono = kernel::Clock::instance().monotonic();
    // Wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(mono.time_since_epoch()).count());
}
