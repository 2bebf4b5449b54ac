// TZ strings in their POSIX form against the UTC offset they give at chosen instants, on both
// sides of each clock change, read directly and through _putenv/_tzset/localtime; strings that
// are not well formed; mktime across the changes.
#include "CrtFixture.h"
#include "platform/crt/internal/PosixTimeZone.h"

namespace {

using namespace crtTest;
using crt::civil::daysFromCivil;

struct Instant {
    int year, month, day, hour, minute, second;
};

struct ZoneCase {
    const char* tz;
    Instant utc;
    int offset; // seconds east of UTC
    bool dst;
};

constexpr int H = 3600;

const ZoneCase ZoneCases[] = {
    {"JST-9", {2026, 12, 20, 0, 0, 0}, 9 * H, false},
    {"JST-9", {2026, 7, 1, 12, 0, 0}, 9 * H, false},
    {"UTC0", {2026, 7, 1, 12, 0, 0}, 0, false},
    {"<+0330>-3:30", {2026, 3, 1, 0, 0, 0}, 3 * H + 1800, false},
    {"<-03>3", {2026, 3, 1, 0, 0, 0}, -3 * H, false},
    {"LMT-0:19:32", {1900, 1, 1, 0, 0, 0}, 19 * 60 + 32, false},
    {"<+14>-14", {2026, 1, 1, 0, 0, 0}, 14 * H, false},
    // United States: second Sunday of March 02:00 EST, first Sunday of November 02:00 EDT.
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 3, 8, 6, 59, 59}, -5 * H, false},
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 3, 8, 7, 0, 0}, -4 * H, true},
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 11, 1, 5, 59, 59}, -4 * H, true},
    {"EST5EDT,M3.2.0,M11.1.0", {2026, 11, 1, 6, 0, 0}, -5 * H, false},
    {"EST5EDT", {2026, 7, 1, 0, 0, 0}, -4 * H, true}, // no rules: the same as above
    {"EST5EDT", {2026, 12, 1, 0, 0, 0}, -5 * H, false},
    {"EST+5EDT+4,M3.2.0/2:00:00,M11.1.0/2:00:00", {2026, 3, 8, 7, 0, 0}, -4 * H, true},
    // Europe: last Sunday of March and of October, both at 01:00 UTC.
    {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 3, 29, 0, 59, 59}, 1 * H, false},
    {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 3, 29, 1, 0, 0}, 2 * H, true},
    {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 10, 25, 0, 59, 59}, 2 * H, true},
    {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 10, 25, 1, 0, 0}, 1 * H, false},
    // Southern hemisphere: summer time spans the new year.
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2026, 1, 1, 0, 0, 0}, 11 * H, true},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2026, 4, 4, 15, 59, 59}, 11 * H, true},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2026, 4, 4, 16, 0, 0}, 10 * H, false},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2026, 10, 3, 15, 59, 59}, 10 * H, false},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2026, 10, 3, 16, 0, 0}, 11 * H, true},
    {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", {2026, 7, 1, 0, 0, 0}, 12 * H + 2700, false},
    {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", {2026, 1, 1, 0, 0, 0}, 13 * H + 2700, true},
    // Jn never counts February 29: J60 is March 1 in a leap year too.
    {"XST3XDT,J60/2:00:00,J300/2:00:00", {2028, 3, 1, 4, 59, 59}, -3 * H, false},
    {"XST3XDT,J60/2:00:00,J300/2:00:00", {2028, 3, 1, 5, 0, 0}, -2 * H, true},
    // n counts it: day 59 is February 29 in a leap year, March 1 otherwise.
    {"XST3XDT,59/2,300/2", {2028, 2, 29, 4, 59, 59}, -3 * H, false},
    {"XST3XDT,59/2,300/2", {2028, 2, 29, 5, 0, 0}, -2 * H, true},
    {"XST3XDT,59/2,300/2", {2026, 2, 28, 12, 0, 0}, -3 * H, false},
    {"XST3XDT,59/2,300/2", {2026, 3, 1, 5, 0, 0}, -2 * H, true},
    // Daylight saving all year, written with a rule time past midnight.
    {"EST5EDT,0/0,J365/25", {2026, 1, 1, 5, 0, 0}, -4 * H, true},
    {"EST5EDT,0/0,J365/25", {2026, 12, 31, 23, 0, 0}, -4 * H, true},
    // A negative rule time: the change happens late on the day before.
    {"XST3XDT,M3.2.0/-1,M11.1.0", {2026, 3, 8, 1, 59, 59}, -3 * H, false},
    {"XST3XDT,M3.2.0/-1,M11.1.0", {2026, 3, 8, 2, 0, 0}, -2 * H, true},
};

crt::time_t instantOf(const Instant& i) {
    return utcInstant(i.year, i.month, i.day, i.hour, i.minute, i.second);
}

// The offset localtime shows: its wall time minus the instant.
std::int64_t offsetShown(const crt::tm& local, crt::time_t t) {
    const std::int64_t wall =
        daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wall - t;
}

TEST(PosixTimeZone, GivesTheOffsetOfEachInstant) {
    for (const ZoneCase& c : ZoneCases) {
        SCOPED_TRACE(::testing::Message() << c.tz << " at " << instantOf(c.utc));
        const std::optional<crt::PosixTimeZone> zone = crt::PosixTimeZone::parse(c.tz);
        ASSERT_TRUE(zone.has_value());
        const crt::ZoneState state = zone->at(instantOf(c.utc));
        EXPECT_EQ(state.utcOffset, c.offset);
        EXPECT_EQ(state.daylightSaving, c.dst);
    }
}

class RunTimeZone : public CrtTest {};

TEST_F(RunTimeZone, LocaltimeFollowsTheZoneSetThroughTheEnvironment) {
    for (const ZoneCase& c : ZoneCases) {
        SCOPED_TRACE(::testing::Message() << c.tz << " at " << instantOf(c.utc));
        useZone(c.tz);
        const crt::time_t t = instantOf(c.utc);
        const crt::tm* local = crt::localtime(&t);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(offsetShown(*local, t), c.offset);
        EXPECT_EQ(local->tm_isdst, c.dst ? 1 : 0);
        crt::tm copy = *local;
        EXPECT_EQ(crt::mktime(&copy), t);
    }
}

TEST(PosixTimeZone, RefusesMalformedStrings) {
    const char* const malformed[] = {
        "",                               // nothing
        "JST",                            // no offset
        "JST-",                           // sign without hours
        "JS-9",                           // name too short
        "J5T-9",                          // digit in a bare name
        "<JS>-9",                         // quoted name too short
        "<JST-9",                         // unclosed quote
        "<J$T>-9",                        // odd character in a quoted name
        "JST-25",                         // hours out of range
        "JST-9:60",                       // minutes out of range
        "JST-9:30:60",                    // seconds out of range
        "JST-9:3x",                       // trailing junk
        "JST-9 ",                         // trailing space
        "JST-9,M3.2.0,M11.1.0",           // rules without a daylight-saving name
        "EST5ED",                         // daylight-saving name too short
        "EST5EDT,M3.2.0",                 // one rule
        "EST5EDT,M3.2.0,",                // empty second rule
        "EST5EDT,M3.2.0,M11.1.0,",        // a third rule
        "EST5EDT,M13.2.0,M11.1.0",        // month 13
        "EST5EDT,M3.6.0,M11.1.0",         // week 6
        "EST5EDT,M3.0.0,M11.1.0",         // week 0
        "EST5EDT,M3.2.7,M11.1.0",         // weekday 7
        "EST5EDT,M3.2,M11.1.0",           // no weekday
        "EST5EDT,J0,J365",                // Julian day 0
        "EST5EDT,J366,J365",              // Julian day 366
        "EST5EDT,366,0",                  // zero-based day 366
        "EST5EDT,M3.2.0/168,M11.1.0",     // rule time past 167 hours
        "EST5EDT,M3.2.0/,M11.1.0",        // empty rule time
        "EST5EDT-25,M3.2.0,M11.1.0",      // daylight-saving offset out of range
        ":Asia/Tokyo",                    // a file name, not a rule
        "EST5EDT,M3.2.0,M11.1.0/2:00:0x", // junk in a rule time
    };
    for (const char* tz : malformed) {
        SCOPED_TRACE(tz);
        EXPECT_FALSE(crt::PosixTimeZone::parse(tz).has_value());
    }
}

TEST_F(RunTimeZone, AMalformedZoneOfItsOwnIsUtc) {
    const crt::time_t t = utcInstant(2026, 12, 20, 15, 30);
    for (const char* tz : {"JST", "EST5EDT,M3.2.0", ":Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        useZone(tz);
        const crt::tm* local = crt::localtime(&t);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(offsetShown(*local, t), 0);
        char name[16];
        EXPECT_EQ(crt::strftime(name, sizeof name, "%Z %z", local), 9u);
        EXPECT_STREQ(name, "UTC +0000");
    }
}

TEST_F(RunTimeZone, TheZoneChangesOnlyAtTzset) {
    const crt::time_t t = utcInstant(2026, 12, 20, 15, 30);
    ASSERT_EQ(crt::_putenv("TZ=JST-9"), 0);
    EXPECT_EQ(crt::localtime(&t)->tm_hour, 15);
    crt::_tzset();
    EXPECT_EQ(crt::localtime(&t)->tm_hour, 0);
    EXPECT_EQ(crt::localtime(&t)->tm_mday, 21);
}

struct LocalCase {
    const char* what;
    int year, month, day, hour, minute, isDst; // local time handed in
    Instant utc;                               // the instant it names
    int hourAfter, isDstAfter;                 // the normalised tm
};

TEST_F(RunTimeZone, MktimeReadsTheHoursAroundTheChanges) {
    useZone("EST5EDT,M3.2.0,M11.1.0");
    const LocalCase cases[] = {
        {"before spring", 2026, 3, 8, 1, 30, -1, {2026, 3, 8, 6, 30, 0}, 1, 0},
        {"skipped hour", 2026, 3, 8, 2, 30, -1, {2026, 3, 8, 7, 30, 0}, 3, 1},
        {"skipped, said standard", 2026, 3, 8, 2, 30, 0, {2026, 3, 8, 7, 30, 0}, 3, 1},
        {"skipped, said summer", 2026, 3, 8, 2, 30, 1, {2026, 3, 8, 6, 30, 0}, 1, 0},
        {"after spring", 2026, 3, 8, 3, 30, -1, {2026, 3, 8, 7, 30, 0}, 3, 1},
        {"twice, first", 2026, 11, 1, 1, 30, -1, {2026, 11, 1, 5, 30, 0}, 1, 1},
        {"twice, said summer", 2026, 11, 1, 1, 30, 1, {2026, 11, 1, 5, 30, 0}, 1, 1},
        {"twice, said standard", 2026, 11, 1, 1, 30, 0, {2026, 11, 1, 6, 30, 0}, 1, 0},
        {"summer said standard", 2026, 7, 1, 12, 0, 0, {2026, 7, 1, 17, 0, 0}, 13, 1},
        {"winter said summer", 2026, 1, 15, 12, 0, 1, {2026, 1, 15, 16, 0, 0}, 11, 0},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.what);
        crt::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_isdst = c.isDst;
        EXPECT_EQ(crt::mktime(&local), instantOf(c.utc));
        EXPECT_EQ(local.tm_hour, c.hourAfter);
        EXPECT_EQ(local.tm_isdst, c.isDstAfter);
    }
}

TEST_F(RunTimeZone, MktimeCarriesFieldsOutOfRange) {
    useZone("JST-9");
    crt::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 12; // January of the next year...
    local.tm_mday = 0; // ...its day 0: December 31
    local.tm_hour = 24 + 9;
    local.tm_min = -1;
    local.tm_sec = 61;
    local.tm_isdst = -1;
    // 2027-01-01 09:00:01 JST.
    EXPECT_EQ(crt::mktime(&local), utcInstant(2027, 1, 1, 0, 0, 1));
    EXPECT_EQ(local.tm_year, 127);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 9);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 1);
    EXPECT_EQ(local.tm_wday, 5);
    EXPECT_EQ(local.tm_yday, 0);
}

TEST_F(RunTimeZone, LocaltimeAndMktimeAgreeOverCenturies) {
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Every 7 hours and 13 minutes from 1890 to 2110, and a few instants far out.
    for (crt::time_t t = utcInstant(1890, 1, 1); t < utcInstant(2110, 1, 1); t += 26003) {
        crt::tm copy = *crt::localtime(&t);
        ASSERT_EQ(crt::mktime(&copy), t) << t;
    }
    for (crt::time_t t : {crt::time_t(-62135596800), crt::time_t(253402300799),
                          crt::time_t(1) << 45, -(crt::time_t(1) << 45)}) {
        const crt::tm* local = crt::localtime(&t);
        ASSERT_NE(local, nullptr) << t;
        crt::tm copy = *local;
        EXPECT_EQ(crt::mktime(&copy), t);
    }
    const crt::time_t tooFar = crt::time_t(1) << 62;
    EXPECT_EQ(crt::localtime(&tooFar), nullptr);
    EXPECT_EQ(crt::localtime(nullptr), nullptr);
}

} // namespace
