// SYSTEMTIME and the calls that read the clock in the system's own time zone (the TZ of the
// process environment, as the C library sees it).
#pragma once

#include "platform/kernel/Types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

void GetLocalTime(LPSYSTEMTIME time);
DWORD GetTickCount();
