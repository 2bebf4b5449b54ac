// crt::TimeLocale: the names and date and time forms of the LC_TIME locale in force, which
// strftime reads. setlocale (Locale.h) chooses it.
#pragma once

#include "platform/crt/Locale.h"

namespace crt {

// The names and date and time forms of a locale, as strftime uses them. The forms are strftime
// formats made only of simple conversions.
struct TimeLocale {
    const char* name;
    const char* abbreviatedWeekdays[7];
    const char* weekdays[7];
    const char* abbreviatedMonths[12];
    const char* months[12];
    const char* morning; // %p before noon
    const char* afternoon;
    const char* dateForm;         // %x
    const char* timeForm;         // %X
    const char* dateTimeForm;     // %c
    const char* longDateForm;     // %#x
    const char* longDateTimeForm; // %#c
    const char* twelveHourForm;   // %r
};

// The LC_TIME locale in force.
const TimeLocale& currentTimeLocale();

} // namespace crt
