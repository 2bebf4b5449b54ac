// The run time the programs call for their dates: one include for all of it. Start at Time.h
// (time, localtime, mktime), then TimeZone.h (TZ and _tzset), Locale.h (setlocale),
// Strftime.h and Environment.h (_putenv, getenv). Everything is in namespace crt, beside the C
// library rather than in place of it: the system's own C library and environment stay as they
// were.
#pragma once

#include "platform/crt/Environment.h"
#include "platform/crt/Locale.h"
#include "platform/crt/Strftime.h"
#include "platform/crt/Time.h"
#include "platform/crt/TimeZone.h"
