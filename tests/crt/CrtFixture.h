// What every run-time test starts from: the C locale, the zone UTC0 and the real clock, so that
// no test sees another's locale, zone or manual clock; and the instant of a UTC date and time.
#pragma once

#include "platform/crt/Crt.h"
#include "platform/crt/internal/CivilDate.h"
#include "platform/kernel/internal/Clock.h"

#include <gtest/gtest.h>

namespace crtTest {

inline crt::time_t utcInstant(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0) {
    return crt::civil::daysFromCivil(year, month, day) * crt::civil::SecondsPerDay + hour * 3600 +
           minute * 60 + second;
}

// The run time's zone set from a TZ value, as the programs do it.
inline void useZone(const std::string& tz) {
    ASSERT_EQ(crt::_putenv(("TZ=" + tz).c_str()), 0);
    crt::_tzset();
}

class CrtTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        kernel::Clock::instance().useReal();
    }
    static void reset() {
        crt::setlocale(LC_ALL, "C");
        useZone("UTC0");
    }
};

} // namespace crtTest
