// strftime: every conversion in the C and the Japanese locale, ISO 8601 weeks at the turns of
// the year, results that do not fit, formats that are not well formed, and random formats and
// fields, none of which may write or read out of bounds.
#include "CrtFixture.h"

#include <climits>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace crtTest;

// A tm as localtime fills it, for a date and time given directly.
crt::tm makeTm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int isDst = 0) {
    // One serial day number gives both derived fields, so tm_wday and tm_yday agree with the date.
    // tm_yday counts from 0: 2026-12-20 lies 353 days after January 1, and %j shows it as 354.
    // Nothing is normalised here, so callers pass real dates.
    const std::int64_t days = crt::civil::daysFromCivil(year, month, day);
    crt::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = crt::civil::weekdayFromDays(days);
    t.tm_yday = static_cast<int>(days - crt::civil::daysFromCivil(year, 1, 1));
    t.tm_isdst = isDst;
    return t;
}

// For results that fit in 256 bytes. The returned count must equal the text's length without its
// terminator. A refused format comes back as "", just like an empty result, so the tests of
// refusals call strftime directly.
std::string format(const char* fmt, const crt::tm& t) {
    char buffer[256];
    const std::size_t n = crt::strftime(buffer, sizeof buffer, fmt, &t);
    EXPECT_EQ(n, std::strlen(buffer)) << fmt;
    return buffer;
}

// One format with the text expected from the same tm in either locale.
struct Row {
    const char* format;
    const char* c;        // in the C locale
    const char* japanese; // in the Japanese locale
};

// Sunday 2026-12-20 14:05:09 in JST-9.
const Row Afternoon[] = {
    {"%a", "Sun", "日"},
    {"%A", "Sunday", "日曜日"},
    {"%b", "Dec", "12月"},
    {"%B", "December", "12月"},
    {"%h", "Dec", "12月"},
    {"%c", "Sun Dec 20 14:05:09 2026", "2026/12/20 14:05:09"},
    {"%Ec", "Sun Dec 20 14:05:09 2026", "2026/12/20 14:05:09"},
    {"%#c", "Sunday, December 20, 2026 14:05:09", "2026年12月20日 14:05:09"},
    {"%x", "12/20/26", "2026/12/20"},
    {"%Ex", "12/20/26", "2026/12/20"},
    {"%#x", "Sunday, December 20, 2026", "2026年12月20日"},
    {"%#x %A", "Sunday, December 20, 2026 Sunday", "2026年12月20日 日曜日"},
    {"%X", "14:05:09", "14:05:09"},
    {"%EX", "14:05:09", "14:05:09"},
    {"%p", "PM", "午後"},
    {"%r", "02:05:09 PM", "午後02:05:09"},
    {"%C %EC %y %Ey %Oy %Y %EY", "20 20 26 26 26 2026 2026", "20 20 26 26 26 2026 2026"},
    {"%d %Od %e %Oe", "20 20 20 20", "20 20 20 20"},
    {"%D|%F|%R|%T", "12/20/26|2026-12-20|14:05|14:05:09", "12/20/26|2026-12-20|14:05|14:05:09"},
    {"%H %OH %I %OI %M %OM %S %OS", "14 14 02 02 05 05 09 09", "14 14 02 02 05 05 09 09"},
    {"%j %m %Om", "354 12 12", "354 12 12"},
    {"%u %Ou %w %Ow", "7 7 0 0", "7 7 0 0"},
    {"%U %OU %W %OW %V %OV %g %G", "51 51 50 50 51 51 26 2026", "51 51 50 50 51 51 26 2026"},
    {"%n%t%%", "\n\t%", "\n\t%"},
    {"%z %Z", "+0900 JST", "+0900 JST"},
    {"%#I %#M %#S %#j %#U %#W %#V %#u %#w", "2 5 9 354 51 50 51 7 0", "2 5 9 354 51 50 51 7 0"},
    {"%#a %#A %#b %#B %#p %#X %#z %#Z %#%", "Sun Sunday Dec December PM 14:05:09 +0900 JST %",
     "日 日曜日 12月 12月 午後 14:05:09 +0900 JST %"},
    {"text \xe6\x99\x82\xff\x80 %Y", "text \xe6\x99\x82\xff\x80 2026",
     "text \xe6\x99\x82\xff\x80 2026"},
    {"", "", ""},
};

// Tuesday 2027-01-05 09:03:04: the forms whose zeros '#' drops, and the morning words.
const Row Morning[] = {
    {"%#x", "Tuesday, January 5, 2027", "2027年1月5日"},
    {"%#c", "Tuesday, January 5, 2027 09:03:04", "2027年1月5日 09:03:04"},
    {"%x %c", "01/05/27 Tue Jan  5 09:03:04 2027", "2027/01/05 2027/01/05 09:03:04"},
    {"%p %r", "AM 09:03:04 AM", "午前 午前09:03:04"},
    {"%b %B", "Jan January", "1月 1月"},
    {"%d %#d %e %#e", "05 5  5 5", "05 5  5 5"},
    {"%m %#m %H %#H %I %#I %M %#M", "01 1 09 9 09 9 03 3", "01 1 09 9 09 9 03 3"},
    {"%j %#j %y %#y %U %#U", "005 5 27 27 01 1", "005 5 27 27 01 1"},
    {"%Y %#Y %C %#C %G %#G %g %#g", "2027 2027 20 20 2027 2027 27 27",
     "2027 2027 20 20 2027 2027 27 27"},
};

// The tables expect "+0900 JST" from %z and %Z, so each test starts in JST-9; a test that needs
// another zone calls useZone again.
class Strftime : public CrtTest {
protected:
    // The base fixture is set up first, and the zone is put on top of it.
    void SetUp() override {
        CrtTest::SetUp();
        useZone("JST-9");
    }
    // Runs every row in both locales and leaves the Japanese one set. A failed setlocale ends only
    // this helper, not the test that called it.
    void check(const Row* rows, std::size_t count, const crt::tm& t) {
        for (const char* locale : {"C", "Japanese"}) {
            ASSERT_NE(crt::setlocale(LC_ALL, locale), nullptr);
            for (std::size_t i = 0; i < count; ++i) {
                const Row& row = rows[i];
                SCOPED_TRACE(::testing::Message() << locale << " \"" << row.format << "\"");
                // The first letter is enough to choose the column, as the loop has just the two
                // locale names.
                EXPECT_EQ(format(row.format, t),
                          std::string(locale[0] == 'C' ? row.c : row.japanese));
            }
        }
    }
};

TEST_F(Strftime, ConvertsInBothLocales) {
    // Two-digit values nearly everywhere, so '#' changes little here; the second table has the
    // single digits that show which zeros it drops.
    check(Afternoon, std::size(Afternoon), makeTm(2026, 12, 20, 14, 5, 9));
    check(Morning, std::size(Morning), makeTm(2027, 1, 5, 9, 3, 4));
}

TEST_F(Strftime, ConvertsNoonMidnightAndOddYears) {
    // Hours 0 and 12 both show as 12 on the twelve-hour clock; only the AM or PM word tells them
    // apart.
    EXPECT_EQ(format("%I %p|%r", makeTm(2026, 1, 1, 0, 0, 0)), "12 AM|12:00:00 AM");
    EXPECT_EQ(format("%I %p", makeTm(2026, 1, 1, 12, 0, 0)), "12 PM");
    // Second 60 is a leap second and is valid; 61 is refused in ABadFormatOrFieldIsZero.
    EXPECT_EQ(format("%S", makeTm(2016, 12, 31, 23, 59, 60)), "60");
    // %Y is not padded to four digits, while %C and %y keep two: year 800 gives 800, 08 and 00.
    EXPECT_EQ(format("%Y %C %y|%F", makeTm(800, 3, 1)), "800 08 00|800-03-01");
    // The century rounds down, not towards zero, so that %y stays within 0 to 99: -1 is -1 * 100 +
    // 99.
    EXPECT_EQ(format("%Y %C %y", makeTm(-1, 3, 1)), "-1 -01 99");
    crt::tm far = makeTm(2026, 1, 1);
    far.tm_year = INT_MAX;
    // INT_MAX + 1900 is 2147485547, more than an int holds, so the year has to be summed in a
    // wider type.
    EXPECT_EQ(format("%Y %C %y", far), "2147485547 21474855 47");
    far.tm_year = INT_MIN;
    EXPECT_EQ(format("%Y", far), "-2147481748");
    ASSERT_NE(crt::setlocale(LC_ALL, "Japanese"), nullptr);
    // The Japanese %r puts the word before the time, and seven minutes past midnight is still hour
    // 12.
    EXPECT_EQ(format("%p %r", makeTm(2026, 1, 1, 0, 7, 0)), "午前 午前12:07:00");
}

TEST_F(Strftime, ZoneNameAndOffsetFollowTheZoneAndTmIsdst) {
    useZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(format("%z %Z", makeTm(2026, 1, 1, 0, 0, 0, 0)), "-0500 EST");
    EXPECT_EQ(format("%z %Z", makeTm(2026, 7, 1, 0, 0, 0, 1)), "-0400 EDT");
    // A negative tm_isdst means unknown, so both conversions yield nothing. The brackets keep the
    // result from being empty, which would look the same as a refusal.
    EXPECT_EQ(format("[%z%Z]", makeTm(2026, 7, 1, 0, 0, 0, -1)), "[]");
    useZone("<+0330>-3:30");
    // POSIX offsets count west of UTC as positive, so -3:30 in the string is +0330 in the output,
    // and 9:30 below is -0930.
    EXPECT_EQ(format("%z %Z", makeTm(2026, 7, 1)), "+0330 +0330");
    useZone("<-0930>9:30");
    EXPECT_EQ(format("%z", makeTm(2026, 7, 1)), "-0930");
}

TEST_F(Strftime, IsoWeeksAtTheTurnOfTheYear) {
    const struct {
        int year, month, day;
        const char* week; // %G-W%V-%u %g
    } cases[] = {
        {2020, 12, 31, "2020-W53-4 20"}, // 2020 began on a Wednesday and is a leap year
        {2021, 1, 1, "2020-W53-5 20"},
        {2021, 1, 3, "2020-W53-7 20"},
        {2021, 1, 4, "2021-W01-1 21"},
        {2024, 12, 29, "2024-W52-7 24"},
        {2024, 12, 30, "2025-W01-1 25"},
        {2026, 12, 31, "2026-W53-4 26"}, // 2026 began on a Thursday
        {2027, 1, 3, "2026-W53-7 26"},
        {2027, 1, 4, "2027-W01-1 27"},
        {2008, 12, 29, "2009-W01-1 09"},
        {2010, 1, 3, "2009-W53-7 09"},
        {2000, 1, 2, "1999-W52-7 99"},
        {2000, 1, 1, "1999-W52-6 99"},
        {1999, 12, 31, "1999-W52-5 99"},
        {2100, 1, 1, "2099-W53-5 99"},
    };
    // An ISO week belongs to the year that holds its Thursday. Monday 2024-12-30 has its Thursday
    // on 2025-01-02, so %G is 2025 and the week is 01, though the date is still in 2024.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(format("%G-W%V-%u %g", makeTm(c.year, c.month, c.day)), c.week);
    }
    // Weeks counted from the first Sunday (%U) and the first Monday (%W).
    EXPECT_EQ(format("%U %W", makeTm(2026, 1, 1)), "00 00"); // a Thursday
    // Days before the first Sunday or Monday are in week 00. January 4 opens Sunday week 01 while
    // the Monday count stays at 00 for one more day.
    EXPECT_EQ(format("%U %W", makeTm(2026, 1, 4)), "01 00"); // the first Sunday
    EXPECT_EQ(format("%U %W", makeTm(2026, 1, 5)), "01 01"); // the first Monday
    EXPECT_EQ(format("%U %W", makeTm(2023, 1, 1)), "01 00"); // a Sunday
    // 2024 began on a Monday, so %W was 01 from January 1. Its day 366 is 52 * 7 + 2, which falls
    // in week 53; the first Sunday was January 7, so %U is one less.
    EXPECT_EQ(format("%U %W", makeTm(2024, 12, 31)), "52 53");
}

TEST_F(Strftime, AResultThatDoesNotFitIsZero) {
    ASSERT_NE(crt::setlocale(LC_ALL, "Japanese"), nullptr);
    const crt::tm t = makeTm(2026, 12, 20, 14, 5, 9);
    const std::string whole = "2026年12月20日 日曜日";
    char buffer[64];
    // The smallest buffer that works: the text and one byte for the terminator, which the returned
    // count leaves out.
    EXPECT_EQ(crt::strftime(buffer, whole.size() + 1, "%#x %A", &t), whole.size());
    EXPECT_EQ(buffer, whole);
    // whole.size() lacks only the terminator's byte, and 1 has room for nothing else. All sizes
    // are below 64, so buffer[size] can be read.
    for (std::size_t size : {whole.size(), whole.size() - 1, std::size_t(5), std::size_t(1)}) {
        SCOPED_TRACE(size);
        // Refilled for each size, so that an 'x' at buffer[size] proves this call left it alone.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(crt::strftime(buffer, size, "%#x %A", &t), 0u);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[size], 'x'); // nothing past the buffer
    }
    // With size 0 not even a terminator may be written. The null arguments after it must return 0
    // as well, not crash.
    EXPECT_EQ(crt::strftime(buffer, 0, "%Y", &t), 0u);
    EXPECT_EQ(crt::strftime(nullptr, 10, "%Y", &t), 0u);
    EXPECT_EQ(crt::strftime(buffer, sizeof buffer, nullptr, &t), 0u);
    EXPECT_EQ(crt::strftime(buffer, sizeof buffer, "%Y", nullptr), 0u);
}

TEST_F(Strftime, ABadFormatOrFieldIsZero) {
    const crt::tm t = makeTm(2026, 12, 20, 14, 5, 9);
    // Refused are a '%' with no conversion, E or O before a letter that does not take it, '#'
    // joined with E, widths and other flags, unknown letters and bytes above 127. "%%%" is a
    // literal percent sign followed by an unfinished conversion.
    const char* const bad[] = {
        "%",     "date %",        "%#",  "%E",    "%O",  "%#E", "%Ea",  "%Oa", "%EY%Od%Ed",
        "%q",    "%#q",           "%5d", "%-d",   "%_H", "%0e", "%E#x", "%OO", "%\xff",
        "%\x80", "%\xe6\x97\xa5", "%%%", "ok %Q",
    };
    char buffer[64];
    for (const char* fmt : bad) {
        SCOPED_TRACE(fmt);
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(crt::strftime(buffer, sizeof buffer, fmt, &t), 0u);
        // "ok %Q" and "date %" fail after plain text has been read, yet the buffer must still end
        // up empty, with no partial text.
        EXPECT_EQ(buffer[0], '\0');
    }
    // Each row spoils one field that its conversion reads. Several values are the first past the
    // range: tm_yday counts from 0, so 365 is the last day of a leap year and 366 is refused.
    const struct {
        const char* format;
        void (*spoil)(crt::tm&);
    } fields[] = {
        {"%a", [](crt::tm& x) { x.tm_wday = 7; }},   {"%A", [](crt::tm& x) { x.tm_wday = -1; }},
        {"%u", [](crt::tm& x) { x.tm_wday = 9; }},   {"%b", [](crt::tm& x) { x.tm_mon = 12; }},
        {"%B", [](crt::tm& x) { x.tm_mon = -1; }},   {"%m", [](crt::tm& x) { x.tm_mon = 99; }},
        {"%d", [](crt::tm& x) { x.tm_mday = 0; }},   {"%e", [](crt::tm& x) { x.tm_mday = 32; }},
        {"%H", [](crt::tm& x) { x.tm_hour = 24; }},  {"%p", [](crt::tm& x) { x.tm_hour = -1; }},
        {"%M", [](crt::tm& x) { x.tm_min = 60; }},   {"%S", [](crt::tm& x) { x.tm_sec = 61; }},
        {"%j", [](crt::tm& x) { x.tm_yday = 366; }}, {"%V", [](crt::tm& x) { x.tm_yday = -1; }},
        {"%x", [](crt::tm& x) { x.tm_mon = 12; }},   {"%#x", [](crt::tm& x) { x.tm_mday = 40; }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.format);
        // A fresh copy each time, so that one row's bad field does not carry over to the next.
        crt::tm spoiled = t;
        f.spoil(spoiled);
        EXPECT_EQ(crt::strftime(buffer, sizeof buffer, f.format, &spoiled), 0u);
    }
}

// Short formats of random bytes (many of them '%', flags and conversion letters), random
// fields and random buffer sizes: every call stays inside its buffer and ends its text.
TEST_F(Strftime, RandomFormatsStayInBounds) {
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(20261220);
    const std::string alphabet = "%%%%#EO aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ\xff\x80\xe6";
    constexpr std::size_t Guard = 16;
    for (int round = 0; round < 20000; ++round) {
        ASSERT_NE(crt::setlocale(LC_ALL, round % 2 ? "Japanese" : "C"), nullptr);
        // Zero to eleven characters, three quarters from the alphabet and the rest any byte. A
        // zero byte ends the format early, as it is passed through c_str().
        std::string fmt(random() % 12, ' ');
        for (char& ch : fmt)
            ch = random() % 4 ? alphabet[random() % alphabet.size()]
                              : static_cast<char>(random() % 256);
        crt::tm t = makeTm(2026, 12, 20, 14, 5, 9);
        // Every third round sets one field to an extreme. Three is odd and the locale alternates
        // by two, so both locales get such rounds.
        if (round % 3 == 0) {
            int* fields[] = {&t.tm_sec,  &t.tm_min,  &t.tm_hour, &t.tm_mday, &t.tm_mon,
                             &t.tm_year, &t.tm_wday, &t.tm_yday, &t.tm_isdst};
            const int extremes[] = {INT_MIN, -1, 0, 1, 7, 12, 31, 60, 366, INT_MAX};
            *fields[random() % std::size(fields)] = extremes[random() % std::size(extremes)];
        }
        const std::size_t size = random() % 48;
        // The buffer lies between two guards of 16 known bytes, so a write just before or just
        // after it shows up below.
        std::string area(size + 2 * Guard, '\x5a');
        char* buffer = area.data() + Guard;
        const std::size_t n = crt::strftime(buffer, size, fmt.c_str(), &t);
        SCOPED_TRACE(::testing::Message() << "format \"" << fmt << "\" size " << size);
        // n < size leaves room for the terminator; n == 0 covers refusals, empty results and a
        // buffer of size 0.
        ASSERT_TRUE(n == 0 || n < size);
        // A buffer of size 0 has no terminator of its own, and strlen would run into the guard.
        if (size > 0) {
            ASSERT_EQ(std::strlen(buffer), n);
        }
        for (std::size_t i = 0; i < Guard; ++i) {
            ASSERT_EQ(area[i], '\x5a');
            ASSERT_EQ(area[Guard + size + i], '\x5a');
        }
    }
}

} // namespace
