#include "platform/crt/Time.h"

#include "platform/crt/internal/CivilDate.h"
#include "platform/crt/internal/Zone.h"
#include "platform/kernel/internal/Clock.h"

#include <chrono>
#include <limits>

namespace crt {
namespace {

using std::int64_t;

// Instants beyond this many seconds from the epoch (about 36 billion years) are refused before
// any arithmetic on them, so that adding offsets and fields cannot overflow.
constexpr int64_t MaxSeconds = int64_t(1) << 60;
constexpr int64_t TmYearBase = 1900;
constexpr int MonthsPerYear = 12;

bool fitsInt(int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Breaks seconds of wall time into `out`; false when the year does not fit tm_year.
bool breakDown(int64_t wall, tm& out) {
    const int64_t days = civil::floorDiv(wall, civil::SecondsPerDay);
    const int64_t second = wall - days * civil::SecondsPerDay;
    const civil::Date date = civil::civilFromDays(days);
    if (!fitsInt(date.year - TmYearBase))
        return false;
    out = tm{};
    out.tm_year = static_cast<int>(date.year - TmYearBase);
    out.tm_mon = date.month - 1;
    out.tm_mday = date.day;
    out.tm_hour = static_cast<int>(second / 3600);
    out.tm_min = static_cast<int>(second / 60 % 60);
    out.tm_sec = static_cast<int>(second % 60);
    out.tm_wday = civil::weekdayFromDays(days);
    out.tm_yday = static_cast<int>(days - civil::daysFromCivil(date.year, 1, 1));
    return true;
}

} // namespace

time_t time(time_t* out) {
    using namespace std::chrono;
    const time_t now = floor<seconds>(kernel::Clock::instance().now()).time_since_epoch().count();
    if (out)
        *out = now;
    return now;
}

tm* localtime(const time_t* t) {
    static tm result;
    if (!t || *t > MaxSeconds || *t < -MaxSeconds)
        return nullptr;
    const ZoneState state = zone::at(*t);
    tm local;
    if (!breakDown(*t + state.utcOffset, local))
        return nullptr;
    local.tm_isdst = state.daylightSaving ? 1 : 0;
    result = local;
    return &result;
}

time_t mktime(tm* local) {
    if (!local)
        return -1;
    // Carry every field into the next larger one; all of it fits in 64 bits.
    const int64_t months = int64_t(local->tm_mon);
    const int64_t year =
        int64_t(local->tm_year) + TmYearBase + civil::floorDiv(months, MonthsPerYear);
    const int month = static_cast<int>(civil::floorMod(months, MonthsPerYear)) + 1;
    const int64_t days = civil::daysFromCivil(year, month, 1) + int64_t(local->tm_mday) - 1;
    const int64_t wall = days * civil::SecondsPerDay + int64_t(local->tm_hour) * 3600 +
                         int64_t(local->tm_min) * 60 + int64_t(local->tm_sec);
    if (wall > MaxSeconds || wall < -MaxSeconds)
        return -1;
    const int64_t utc = zone::fromLocal(wall, local->tm_isdst);
    const ZoneState state = zone::at(utc);
    tm normalised;
    if (!breakDown(utc + state.utcOffset, normalised))
        return -1;
    normalised.tm_isdst = state.daylightSaving ? 1 : 0;
    *local = normalised;
    return utc;
}

} // namespace crt
