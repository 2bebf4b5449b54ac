/*
 * Turns a broken-down time into text by walking the format, copying literal bytes and expanding
 * each % conversion. strftime pairs an Output, which guards the caller's buffer, with a Formatter,
 * which reads the tm and the locale's forms. Composite conversions send another format string back
 * through the same Formatter, so their pieces land in the same Output. A bad conversion, a field
 * out of range or a full buffer makes run return false, and strftime then empties the buffer and
 * returns 0. Zone names and offsets are chosen by tm_isdst alone, not by the date.
 */
#include "platform/crt/Strftime.h"

#include "platform/crt/Locale.h"
#include "platform/crt/internal/CivilDate.h"
#include "platform/crt/internal/TimeLocale.h"
#include "platform/crt/internal/Zone.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace crt {
namespace {

using std::int64_t;

constexpr int64_t TmYearBase = 1900;
constexpr int MaxSecond = 60; // a leap second

// Appends to the caller's buffer, keeping one byte for the terminating zero; once something
// does not fit, nothing more is written.
class Output {
public:
    // `size` must be at least 1, or size - 1 would wrap to a huge room; strftime returns early for
    // 0.
    Output(char* buffer, std::size_t size) : m_buffer(buffer), m_room(size - 1) {}

    void text(std::string_view s) {
        // m_length never passes m_room, so the subtraction cannot wrap. A piece that does not fit
        // is left out whole, never cut in the middle of a UTF-8 character.
        if (s.size() > m_room - m_length) {
            m_full = true;
            return;
        }
        std::memcpy(m_buffer + m_length, s.data(), s.size());
        m_length += s.size();
    }

    // `value` with at least `width` digits, filled with `fill` ('0' or ' ') in front.
    void number(int64_t value, int width, char fill = '0') {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = value < 0;
        // Negated digit by digit, so that the smallest value does not overflow.
        do {
            const int64_t digit = value % 10;
            *--p = static_cast<char>('0' + (digit < 0 ? -digit : digit));
            value /= 10;
        } while (value != 0);
        // The bound keeps one byte of `digits` for the sign, which goes in front of the filling
        // and does not count towards `width`: -5 with width 2 gives "-05".
        while (end - p < width && p > digits + 1)
            *--p = fill;
        if (negative)
            *--p = '-';
        text(std::string_view(p, static_cast<std::size_t>(end - p)));
    }

    bool full() const { return m_full; }
    std::size_t length() const { return m_length; }

private:
    char* m_buffer;
    std::size_t m_room;
    std::size_t m_length = 0;
    bool m_full = false;
};

bool inRange(int v, int low, int high) {
    return v >= low && v <= high;
}

int64_t yearOf(const tm& t) {
    return int64_t(t.tm_year) + TmYearBase;
}

// Weeks of an ISO 8601 year: 53 when it starts on a Thursday, or is a leap year starting on a
// Wednesday.
int isoWeeksIn(int64_t year) {
    // Gives the weekday of December 31 of `y`, 0 being Sunday. For 2026 that is (2026 + 506 - 20 +
    // 5) % 7 = 4, a Thursday, so 2026 has 53 weeks. The test on year - 1 catches a year that
    // starts on a Thursday, its predecessor having ended on a Wednesday.
    const auto startShift = [](int64_t y) {
        return civil::floorMod(
            y + civil::floorDiv(y, 4) - civil::floorDiv(y, 100) + civil::floorDiv(y, 400), 7);
    };
    return startShift(year) == 4 || startShift(year - 1) == 3 ? 53 : 52;
}

struct IsoWeek {
    int64_t year;
    int week;
};

IsoWeek isoWeek(const tm& t) {
    const int mondayBased = (t.tm_wday + 6) % 7;
    // The week may belong to a neighbouring year. Friday 2027-01-01 gives (0 - 4 + 10) / 7 = 0, so
    // it is in week 53 of 2026; Monday 2024-12-30 gives (364 - 0 + 10) / 7 = 53, more than the 52
    // weeks of 2024, so it is in week 1 of 2025.
    const int week = (t.tm_yday - mondayBased + 10) / 7;
    const int64_t year = yearOf(t);
    if (week < 1)
        return {year - 1, isoWeeksIn(year - 1)};
    if (week > isoWeeksIn(year))
        return {year + 1, 1};
    return {year, week};
}

class Formatter {
public:
    Formatter(Output& out, const tm& t, const TimeLocale& locale)
        : m_out(out), m_tm(t), m_locale(locale) {}

    // Writes `format`; false for a conversion that cannot be made.
    bool run(const char* format) {
        const char* p = format;
        while (*p) {
            const char* literal = p;
            while (*p && *p != '%')
                ++p;
            m_out.text(std::string_view(literal, static_cast<std::size_t>(p - literal)));
            if (!*p)
                break;
            ++p; // '%'
            const bool alternate = *p == '#';
            if (alternate)
                ++p;
            char modifier = '\0';
            if (*p == 'E' || *p == 'O')
                modifier = *p++;
            const char conversion = *p;
            // The terminating zero is tested first because strchr in modifierFits would find it at
            // the end of its list; stopping here also keeps `p` from moving past the end of the
            // format.
            if (!conversion || !modifierFits(modifier, conversion) ||
                !convert(conversion, alternate))
                return false;
            ++p;
            if (m_out.full())
                return false;
        }
        return !m_out.full();
    }

private:
    static bool modifierFits(char modifier, char conversion) {
        if (modifier == 'E')
            return std::strchr("cCxXyY", conversion) != nullptr;
        if (modifier == 'O')
            return std::strchr("deHImMSuUVwWy", conversion) != nullptr;
        return true;
    }

    // A number that '#' writes without its padding.
    void padded(int64_t value, int width, bool alternate, char fill = '0') {
        m_out.number(value, alternate ? 1 : width, fill);
    }

    bool convert(char conversion, bool alternate) {
        const tm& t = m_tm;
        const TimeLocale& l = m_locale;
        const bool wdayOk = inRange(t.tm_wday, 0, 6);
        const bool monOk = inRange(t.tm_mon, 0, 11);
        const bool ydayOk = inRange(t.tm_yday, 0, 365);
        const bool hourOk = inRange(t.tm_hour, 0, 23);
        switch (conversion) {
        case 'a':
            // The range check must stay on the left of &&: it is what keeps a bad tm_wday from
            // indexing outside the table.
            return wdayOk && name(l.abbreviatedWeekdays[t.tm_wday]);
        case 'A':
            return wdayOk && name(l.weekdays[t.tm_wday]);
        case 'b':
        case 'h':
            return monOk && name(l.abbreviatedMonths[t.tm_mon]);
        case 'B':
            return monOk && name(l.months[t.tm_mon]);
        case 'c':
            // The nested run starts afresh on the locale's form, so '#' picks the form but does
            // not reach the conversions inside it.
            return run(alternate ? l.longDateTimeForm : l.dateTimeForm);
        case 'C':
            // Rounding down keeps %C and %y consistent for years before 0: year -1 is century -1
            // and year 99 of it, as -100 + 99 = -1.
            padded(civil::floorDiv(yearOf(t), 100), 2, alternate);
            return true;
        case 'd':
            return inRange(t.tm_mday, 1, 31) && (padded(t.tm_mday, 2, alternate), true);
        case 'D':
            return run("%m/%d/%y");
        case 'e':
            return inRange(t.tm_mday, 1, 31) && (padded(t.tm_mday, 2, alternate, ' '), true);
        case 'F':
            return run("%Y-%m-%d");
        case 'g':
            return wdayOk && ydayOk &&
                   (padded(civil::floorMod(isoWeek(t).year, 100), 2, alternate), true);
        case 'G':
            return wdayOk && ydayOk && (padded(isoWeek(t).year, 1, alternate), true);
        case 'H':
            return hourOk && (padded(t.tm_hour, 2, alternate), true);
        case 'I':
            // Maps 0 to 12, 12 to 12 and 13 to 1.
            return hourOk && (padded((t.tm_hour + 11) % 12 + 1, 2, alternate), true);
        case 'j':
            return ydayOk && (padded(t.tm_yday + 1, 3, alternate), true);
        case 'm':
            return monOk && (padded(t.tm_mon + 1, 2, alternate), true);
        case 'M':
            return inRange(t.tm_min, 0, 59) && (padded(t.tm_min, 2, alternate), true);
        case 'n':
            m_out.text("\n");
            return true;
        case 'p':
            return hourOk && name(t.tm_hour < 12 ? l.morning : l.afternoon);
        case 'r':
            return run(l.twelveHourForm);
        case 'R':
            return run("%H:%M");
        case 'S':
            return inRange(t.tm_sec, 0, MaxSecond) && (padded(t.tm_sec, 2, alternate), true);
        case 't':
            m_out.text("\t");
            return true;
        case 'T':
            return run("%H:%M:%S");
        case 'u':
            return wdayOk && (m_out.number(t.tm_wday == 0 ? 7 : t.tm_wday, 1), true);
        case 'U':
            // Counts the Sundays up to and including this day, so the days before the first Sunday
            // are week 0: Friday 2027-01-01 gives (0 + 7 - 5) / 7 = 0, and Sunday 2027-01-03 gives
            // (2 + 7 - 0) / 7 = 1.
            return wdayOk && ydayOk &&
                   (padded((t.tm_yday + 7 - t.tm_wday) / 7, 2, alternate), true);
        case 'V':
            return wdayOk && ydayOk && (padded(isoWeek(t).week, 2, alternate), true);
        case 'w':
            return wdayOk && (m_out.number(t.tm_wday, 1), true);
        case 'W':
            return wdayOk && ydayOk &&
                   (padded((t.tm_yday + 7 - (t.tm_wday + 6) % 7) / 7, 2, alternate), true);
        case 'x':
            return run(alternate ? l.longDateForm : l.dateForm);
        case 'X':
            return run(l.timeForm);
        case 'y':
            padded(civil::floorMod(yearOf(t), 100), 2, alternate);
            return true;
        case 'Y':
            padded(yearOf(t), 1, alternate);
            return true;
        case 'z':
            offset();
            return true;
        case 'Z':
            return name(zone::name(t.tm_isdst));
        case '%':
            m_out.text("%");
            return true;
        default:
            return false;
        }
    }

    bool name(const char* text) {
        m_out.text(text);
        return true;
    }

    void offset() {
        const std::optional<int64_t> east = zone::offset(m_tm.tm_isdst);
        if (!east)
            return;
        const int64_t magnitude = *east < 0 ? -*east : *east;
        m_out.text(*east < 0 ? "-" : "+");
        // Hours and minutes are packed into one decimal number: 19800 seconds is 5 * 100 + 30 =
        // 530, written "0530". Odd seconds are dropped.
        m_out.number(magnitude / 3600 * 100 + magnitude / 60 % 60, 4);
    }

    Output& m_out;
    const tm& m_tm;
    const TimeLocale& m_locale;
};

} // namespace

std::size_t strftime(char* buffer, std::size_t size, const char* format, const tm* time) {
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    if (!format || !time)
        return 0;
    Output out(buffer, size);
    Formatter formatter(out, *time, currentTimeLocale());
    if (!formatter.run(format)) {
        // Pieces written before the failure are still in the buffer, so it is emptied again.
        buffer[0] = '\0';
        return 0;
    }
    buffer[out.length()] = '\0';
    return out.length();
}

} // namespace crt
