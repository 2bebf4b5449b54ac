// The run time's clock and local time: time, localtime and mktime, in the run time's own time
// zone (TimeZone.h), which is not the system's.
//
// - time_t counts seconds since 1970-01-01 00:00 UTC in 64 bits; time() reads the kernel clock
//   (kernel::Clock), so a manual clock in tests moves it.
// - tm is the C library's struct tm (crt::tm and ::tm are one type). Only its standard fields
//   carry the time: the C library's own additions are left zero in what localtime and mktime
//   write, and never read.
// - The zone is read from TZ by _tzset; the first localtime or mktime calls _tzset when no one
//   has yet, later ones use the zone as it was last read.
#pragma once

#include <cstdint>
#include <ctime>

namespace crt {

using time_t = std::int64_t;
using tm = std::tm;

// The current time; also stored through `out` when it is not null.
time_t time(time_t* out);

// The local time of `*t` in the run time's zone, in one static tm that the next call overwrites;
// null for a null pointer or a time whose year does not fit tm_year.
tm* localtime(const time_t* t);

// The instant of the local time in `*local` (fields may be out of range: they are carried), in
// the run time's zone. tm_isdst > 0 reads the time as daylight-saving time, 0 as standard time,
// < 0 lets the zone decide (an hour that happens twice is taken the first time, one skipped by
// the clock change is read in the time before it). On success `*local` is rewritten normalised,
// with tm_wday, tm_yday and tm_isdst; -1 when the result is not representable.
time_t mktime(tm* local);

} // namespace crt
