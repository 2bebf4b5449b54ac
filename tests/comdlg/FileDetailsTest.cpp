// The file dialog's size and date texts: the unit steps and their rounding, and the three forms
// of a date by its age, in a fixed zone.
#include "platform/comdlg/file/internal/FileDetails.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using comdlg::modifiedText;
using comdlg::sizeText;

TEST(FileDetails, SizesInHumanUnits) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    } const cases[] = {
        {0, "0 bytes"},         {1, "1 byte"},      {1023, "1023 bytes"},
        {1024, "1.0 KB"},       {12595, "12.3 KB"}, // 12.299...
        {102348, "99.9 KB"},                        // just under 100: still a decimal
        {102400, "100 KB"},                         // from 100 on: whole numbers
        {1048063, "1023 KB"},                       // 1023.49
        {1048064, "1.0 MB"},                        // 1023.5 would read 1024 KB
        {1258291, "1.2 MB"},                        //
        {5ull << 40, "5.0 TB"},                     //
        {~0ull, "16.0 EB"},                         // the largest size: no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(sizeText(c.bytes), c.text);
    }
}

TEST(FileDetails, DatesAsShortAsTheirAgeAllows) {
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const std::time_t now = 1718452800; // Sat 15 Jun 2024 12:00 UTC
    struct Case {
        std::time_t when;
        const char* text;
    } const cases[] = {
        {now, "12:00"},
        {1718409900, "00:05"},  // earlier today
        {1718495940, "23:59"},  // later today (a clock set back)
        {1718409599, "14 Jun"}, // yesterday
        {1704067200, "1 Jan"},  // this year's first day
        {1704067199, "31 Dec 2023"},
        {1722470400, "1 Aug 2024"}, // this year, but in the future
        {0, "1 Jan 1970"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(modifiedText(c.when, now), c.text);
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
