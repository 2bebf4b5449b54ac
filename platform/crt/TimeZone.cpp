/*
 * Works out which UTC offset and zone name apply to an instant or to a local time. TzReader splits
 * a TZ string into parts, PosixTimeZone::parse builds a zone from them, and PosixTimeZone::at
 * turns its yearly rules into UTC instants to compare with. A single CurrentZone holds either such
 * a zone or, when `posix` is empty, defers to the C library. It is filled on first use or again by
 * _tzset, and the crt::zone functions at the end answer from it.
 */
#include "platform/crt/internal/Zone.h"

#include "platform/crt/Environment.h"
#include "platform/crt/internal/CivilDate.h"
#include "platform/kernel/internal/Clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace crt {
namespace {

using std::int64_t;

constexpr int64_t SecondsPerHour = 3600;
constexpr int64_t SecondsPerMinute = 60;
constexpr int MinNameLength = 3;
constexpr int64_t MaxOffsetHours = 24;
constexpr int64_t MaxRuleTimeHours = 167;
constexpr int64_t DefaultRuleTime = 2 * SecondsPerHour;
constexpr int DaysInCommonYear = 365;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one part of a TZ string at a time; every read says whether it found what it wanted.
class TzReader {
public:
    explicit TzReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    // Gives '\0' at the end, which is neither a letter nor a digit, so the scanning loops stop
    // there without a bounds check of their own.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    bool name(std::string& out) {
        const std::size_t begin = m_pos;
        if (take('<')) {
            while (!atEnd() &&
                   (isLetter(peek()) || isDigit(peek()) || peek() == '+' || peek() == '-'))
                ++m_pos;
            // `begin` is the position of '<', hence the extra 1. "<+03>-3" yields the name "+03"
            // and leaves "-3" for duration.
            const std::size_t length = m_pos - begin - 1;
            if (!take('>') || length < MinNameLength)
                return false;
            out.assign(m_text.substr(begin + 1, length));
            return true;
        }
        while (isLetter(peek()))
            ++m_pos;
        if (m_pos - begin < MinNameLength)
            return false;
        out.assign(m_text.substr(begin, m_pos - begin));
        return true;
    }

    // [+-]h[h...][:mm[:ss]] with at most `maxHours`; the sign is kept.
    bool duration(int64_t maxHours, int64_t& out) {
        // The sign is handed back as written, "-9" giving -32400. parse negates it because TZ
        // offsets count westwards, while a rule's time uses it as it is.
        int64_t sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        int64_t hours = 0;
        if (!number(3, hours) || hours > maxHours)
            return false;
        int64_t minutes = 0, seconds = 0;
        if (take(':')) {
            if (!number(2, minutes) || minutes > 59)
                return false;
            if (take(':') && (!number(2, seconds) || seconds > 59))
                return false;
        }
        out = sign * (hours * SecondsPerHour + minutes * SecondsPerMinute + seconds);
        return true;
    }

    // One to `maxDigits` decimal digits.
    bool number(int maxDigits, int64_t& out) {
        int digits = 0;
        out = 0;
        while (isDigit(peek()) && digits < maxDigits) {
            out = out * 10 + (peek() - '0');
            ++m_pos;
            ++digits;
        }
        // A digit left over after `maxDigits` is an error, not the start of the next part: "1000"
        // read with 3 digits is refused.
        return digits > 0 && !isDigit(peek());
    }

    bool rule(PosixTimeZone::Rule& out) {
        using Kind = PosixTimeZone::Rule::Kind;
        int64_t a = 0, b = 0, c = 0;
        if (take('J')) {
            if (!number(3, a) || a < 1 || a > DaysInCommonYear)
                return false;
            out = {Kind::Julian, int(a), 0, 0, DefaultRuleTime};
        } else if (take('M')) {
            if (!number(2, a) || a < 1 || a > 12 || !take('.') || !number(1, b) || b < 1 || b > 5 ||
                !take('.') || !number(1, c) || c > 6)
                return false;
            // The text has month, week, day, but Rule holds day, month, week: "M3.2.0" becomes 0,
            // 3, 2, the second Sunday of March.
            out = {Kind::MonthWeekDay, int(c), int(a), int(b), DefaultRuleTime};
        } else {
            // 365 is allowed because the count starts at 0: it is December 31 of a leap year, and
            // in a common year localStart carries it to January 1 of the next.
            if (!number(3, a) || a > DaysInCommonYear)
                return false;
            out = {Kind::ZeroBased, int(a), 0, 0, DefaultRuleTime};
        }
        if (take('/') && !duration(MaxRuleTimeHours, out.time))
            return false;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The rules a zone with a daylight-saving name but no rules follows.
constexpr PosixTimeZone::Rule DefaultStart{PosixTimeZone::Rule::Kind::MonthWeekDay, 0, 3, 2,
                                           DefaultRuleTime};
constexpr PosixTimeZone::Rule DefaultEnd{PosixTimeZone::Rule::Kind::MonthWeekDay, 0, 11, 1,
                                         DefaultRuleTime};

// The system's own zone, through the C library's view of the process's TZ.
std::optional<ZoneState> systemZoneAt(int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    // Refuses an instant that a narrower time_t would have changed in the cast.
    if (static_cast<int64_t>(t) != utc)
        return std::nullopt;
    std::tm local{};
    if (!localtime_r(&t, &local))
        return std::nullopt;
    const int64_t days =
        civil::daysFromCivil(int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday);
    // Reading the local fields as if they were UTC makes the difference from `utc` the offset:
    // instant 0 in a zone nine hours ahead reads 09:00, so wall - utc is 32400.
    const int64_t wall = days * civil::SecondsPerDay + local.tm_hour * SecondsPerHour +
                         local.tm_min * SecondsPerMinute + local.tm_sec;
    return ZoneState{wall - utc, local.tm_isdst > 0};
}

struct NamedState {
    ZoneState state;
    std::string name;
};

std::optional<NamedState> systemZoneNamed(int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    const std::optional<ZoneState> state = systemZoneAt(utc);
    if (!state || !localtime_r(&t, &local))
        return std::nullopt;
    // The name is copied into a string because tm_zone points to storage of the C library, and the
    // names of two probes are kept side by side.
    return NamedState{*state, local.tm_zone ? local.tm_zone : ""};
}

struct CurrentZone {
    bool read = false;
    std::optional<PosixTimeZone> posix; // empty: the system's zone
    // What %Z and %z show, and the offsets mktime reads a forced tm_isdst with.
    std::string stdName = "UTC", dstName = "UTC";
    int64_t stdOffset = 0, dstOffset = 0;
    bool hasDst = false;

    void readTz() {
        read = true;
        const char* tz = crt::getenv("TZ");
        const char* processTz = std::getenv("TZ");
        posix = tz ? PosixTimeZone::parse(tz) : std::nullopt;
        // A TZ that parse refuses but that is also the process's own leaves `posix` empty, since
        // the C library can read it itself. Any other unreadable TZ must not fall through to the
        // system's zone, so it becomes UTC.
        if (!posix && tz && !(processTz && std::string_view(tz) == processTz))
            posix = PosixTimeZone::parse("UTC0");
        if (posix) {
            stdName = posix->standardName();
            stdOffset = posix->standardOffset();
            hasDst = posix->hasDaylightSaving();
            dstName = hasDst ? posix->daylightName() : stdName;
            dstOffset = hasDst ? posix->daylightOffset() : stdOffset;
            return;
        }
        probeSystemZone();
    }

    // The system zone's names and offsets are those of January and July of the current year.
    void probeSystemZone() {
        using namespace std::chrono;
        const int64_t now =
            duration_cast<seconds>(kernel::Clock::instance().now().time_since_epoch()).count();
        const int64_t year = civil::civilFromDays(civil::floorDiv(now, civil::SecondsPerDay)).year;
        const int64_t noon = civil::SecondsPerDay / 2;
        const std::optional<NamedState> winter =
            systemZoneNamed(civil::daysFromCivil(year, 1, 1) * civil::SecondsPerDay + noon);
        const std::optional<NamedState> summer =
            systemZoneNamed(civil::daysFromCivil(year, 7, 1) * civil::SecondsPerDay + noon);
        const NamedState none{{0, false}, "UTC"};
        NamedState standard = winter.value_or(none), daylight = summer.value_or(none);
        // South of the equator January is the daylight-saving half, so the two are swapped. If
        // neither probe is in daylight saving, hasDst ends up false and both names and offsets are
        // the standard ones.
        if (standard.state.daylightSaving)
            std::swap(standard, daylight);
        stdName = standard.name;
        stdOffset = standard.state.utcOffset;
        hasDst = daylight.state.daylightSaving;
        dstName = hasDst ? daylight.name : stdName;
        dstOffset = hasDst ? daylight.state.utcOffset : stdOffset;
    }

    ZoneState at(int64_t utc) {
        if (!read)
            readTz();
        if (posix)
            return posix->at(utc);
        return systemZoneAt(utc).value_or(ZoneState{0, false});
    }
};

// The one zone shared by the whole run time. It starts unread, so a caller that uses the names or
// offsets directly must first make sure that readTz has run.
CurrentZone& current() {
    static CurrentZone zone;
    return zone;
}

} // namespace

void _tzset() {
    current().readTz();
}

std::optional<PosixTimeZone> PosixTimeZone::parse(std::string_view tz) {
    TzReader in(tz);
    PosixTimeZone zone;
    int64_t westward = 0;
    if (!in.name(zone.m_stdName) || !in.duration(MaxOffsetHours, westward))
        return std::nullopt;
    // "JST-9" reads as -32400 westward and is stored as +32400, seconds to add to UTC. From here
    // on all offsets count eastwards.
    zone.m_stdOffset = -westward;
    if (in.atEnd())
        return zone;
    if (!in.name(zone.m_dstName))
        return std::nullopt;
    zone.m_hasDst = true;
    zone.m_dstOffset = zone.m_stdOffset + SecondsPerHour;
    // A daylight-saving offset is present unless a comma or the end follows the name. Without one
    // "EST5EDT" keeps -18000 + 3600 = -14400.
    if (!in.atEnd() && in.peek() != ',') {
        if (!in.duration(MaxOffsetHours, westward))
            return std::nullopt;
        zone.m_dstOffset = -westward;
    }
    zone.m_start = DefaultStart;
    zone.m_end = DefaultEnd;
    if (in.atEnd())
        return zone;
    // Both rules must be given, and nothing may follow them.
    if (!in.take(',') || !in.rule(zone.m_start) || !in.take(',') || !in.rule(zone.m_end) ||
        !in.atEnd())
        return std::nullopt;
    return zone;
}

int64_t PosixTimeZone::Rule::localStart(int64_t year) const {
    const int64_t janFirst = civil::daysFromCivil(year, 1, 1);
    int64_t days = janFirst;
    switch (kind) {
    case Kind::Julian:
        // Day 60 always means March 1, so from there on a leap year needs one day more to step
        // over February 29.
        days += day - 1 + (civil::isLeapYear(year) && day >= 60 ? 1 : 0);
        break;
    case Kind::ZeroBased:
        days += day;
        break;
    case Kind::MonthWeekDay: {
        const int64_t first = civil::daysFromCivil(year, month, 1);
        days =
            first + (day - civil::weekdayFromDays(first) + civil::DaysPerWeek) % civil::DaysPerWeek;
        days += int64_t(week - 1) * civil::DaysPerWeek;
        // Week 5 means the last one, so a day past the month's end moves back a week. For M10.5.0
        // in 2026 the first Sunday is October 4, four weeks on is November 1, and the result is
        // October 25.
        while (days >= first + civil::daysInMonth(year, month))
            days -= civil::DaysPerWeek;
        break;
    }
    }
    // Still wall time, which `at` turns into UTC. `time` may be negative or longer than a day,
    // moving the result to another date.
    return days * civil::SecondsPerDay + time;
}

ZoneState PosixTimeZone::at(int64_t utc) const {
    if (!m_hasDst)
        return {m_stdOffset, false};
    const int64_t year =
        civil::civilFromDays(civil::floorDiv(utc + m_stdOffset, civil::SecondsPerDay)).year;
    // Each change is converted with the offset in force just before it. With EST5EDT in 2026 the
    // start, March 8 02:00, is 07:00 UTC and the end, November 1 02:00, is 06:00 UTC.
    const int64_t start = m_start.localStart(year) - m_stdOffset;
    const int64_t end = m_end.localStart(year) - m_dstOffset;
    // When the end comes before the start in the calendar year, as in the south, daylight saving
    // is everything outside the stretch from end to start.
    const bool dst = start < end ? (utc >= start && utc < end) : !(utc >= end && utc < start);
    return dst ? ZoneState{m_dstOffset, true} : ZoneState{m_stdOffset, false};
}

namespace zone {

ZoneState at(int64_t utc) {
    return current().at(utc);
}

int64_t fromLocal(int64_t local, int isDst) {
    // The offsets in force shortly before and after: they differ when a clock change is near.
    constexpr int64_t Around = 2 * civil::SecondsPerDay;
    CurrentZone& z = current();
    // This call also reads TZ if nothing has yet, which the uses of hasDst and the offsets below
    // depend on. Two days is more than any offset parse accepts, so the two probes lie on either
    // side of the real instant.
    const ZoneState before = z.at(local - Around);
    const ZoneState after = z.at(local + Around);
    const int64_t early = local - before.utcOffset, late = local - after.utcOffset;
    // A candidate fits if the zone really has the assumed offset at that instant. For EST5EDT in
    // 2026, November 1 01:30 fits twice, at 05:30 and 06:30 UTC, and tm_isdst 0 picks the later;
    // March 8 02:30 fits neither, so 07:30 UTC is kept, which shows as 03:30.
    const bool earlyFits = z.at(early).utcOffset == before.utcOffset;
    const bool lateFits = z.at(late).utcOffset == after.utcOffset;
    // An hour that happens twice is taken the first time, or as tm_isdst says; an hour that is
    // skipped is read with the offset before the change.
    int64_t utc = early;
    // Tracks which state `utc` was read with, for the last check. Noon in July with tm_isdst 0
    // under EST5EDT is first 16:00 UTC in daylight saving, then becomes 17:00 UTC with the
    // standard offset.
    ZoneState applied = before;
    const bool preferLate =
        isDst >= 0 && before.daylightSaving != (isDst > 0) && after.daylightSaving == (isDst > 0);
    if ((!earlyFits && lateFits) || (earlyFits && lateFits && preferLate)) {
        utc = late;
        applied = after;
    }
    // A tm_isdst that disagrees with the offset read the time with the offset it names.
    if (isDst >= 0 && z.hasDst && applied.daylightSaving != (isDst > 0))
        utc = local - (isDst > 0 ? z.dstOffset : z.stdOffset);
    return utc;
}

const char* name(int isDst) {
    CurrentZone& z = current();
    if (!z.read)
        z.readTz();
    if (isDst < 0)
        return "";
    // Points into the current zone's own string, so it must be used or copied before the next
    // _tzset. In a zone without daylight saving both names are the standard one.
    return isDst > 0 ? z.dstName.c_str() : z.stdName.c_str();
}

std::optional<int64_t> offset(int isDst) {
    CurrentZone& z = current();
    if (!z.read)
        z.readTz();
    // No value, as opposed to 0, lets %z write nothing instead of "+0000".
    if (isDst < 0)
        return std::nullopt;
    return isDst > 0 ? z.dstOffset : z.stdOffset;
}

} // namespace zone
} // namespace crt
