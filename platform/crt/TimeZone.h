// The run time's time zone: TZ read in its POSIX form, or the system's own zone.
//
//   std offset [dst [offset] [,start[/time],end[/time]]]
//
// - Names are three or more letters, or three or more letters, digits, '+' and '-' inside
//   "<...>". An offset is [+-]hh[:mm[:ss]] with hh up to 24, and counts westwards: "JST-9" is
//   nine hours ahead of UTC. The daylight-saving offset defaults to one hour ahead of standard.
// - A rule is Jn (1 to 365, February 29 never counted), n (0 to 365, counted) or Mm.w.d (day d,
//   0 = Sunday, of week w, 1 to 5 with 5 the last, of month m). Its time is local wall time (the
//   start in standard time, the end in daylight-saving time), default 02:00:00, and may be
//   signed and up to 167 hours, so that "J365/25" or "M3.5.0/-1" can be written. A zone with a
//   daylight-saving name but no rules follows M3.2.0,M11.1.0.
// - No TZ (or an empty one): the system's local zone, from its time-zone database, as the C
//   library finds it for the process. The same holds for a TZ that is not in POSIX form (":name"
//   or a database name) as long as it is the process's own TZ; any other TZ that cannot be read
//   is UTC, named "UTC".
// - Only _tzset reads TZ; the process environment, and with it GetLocalTime, never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crt {

// Read TZ from the run time's environment and make it the run time's zone.
void _tzset();

struct ZoneState {
    std::int64_t utcOffset; // seconds east of UTC
    bool daylightSaving;
};

// A zone given by a POSIX TZ string.
class PosixTimeZone {
public:
    static std::optional<PosixTimeZone> parse(std::string_view tz);

    ZoneState at(std::int64_t utc) const;
    const std::string& standardName() const { return m_stdName; }
    const std::string& daylightName() const { return m_dstName; }
    std::int64_t standardOffset() const { return m_stdOffset; }
    std::int64_t daylightOffset() const { return m_dstOffset; }
    bool hasDaylightSaving() const { return m_hasDst; }

    struct Rule {
        enum class Kind { Julian, ZeroBased, MonthWeekDay } kind;
        int day;           // Julian 1-365, ZeroBased 0-365, MonthWeekDay 0-6 (weekday)
        int month;         // MonthWeekDay only
        int week;          // MonthWeekDay only
        std::int64_t time; // seconds after local midnight
        std::int64_t localStart(std::int64_t year) const; // seconds of local time
    };

private:
    std::string m_stdName, m_dstName;
    std::int64_t m_stdOffset = 0, m_dstOffset = 0;
    bool m_hasDst = false;
    Rule m_start{}, m_end{};
};

namespace zone {

// The state of the run time's zone at a UTC instant (reading TZ first if no one has).
ZoneState at(std::int64_t utc);
// The instant of a local time (seconds of local wall time since the epoch) under mktime's
// tm_isdst rules.
std::int64_t fromLocal(std::int64_t local, int isDst);
// The name and the UTC offset that %Z and %z show for tm_isdst (standard when 0, daylight when
// positive); the offset is empty for negative tm_isdst.
const char* name(int isDst);
std::optional<std::int64_t> offset(int isDst);

} // namespace zone
} // namespace crt
