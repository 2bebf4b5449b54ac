// crt::PosixTimeZone: a zone given by a POSIX TZ string (the form TimeZone.h describes), and the
// state it is in at an instant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crt {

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

} // namespace crt
