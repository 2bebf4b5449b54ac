// The run time's time zone: TZ read in its POSIX form, or the system's own zone. _tzset is the
// call; the zone itself is crt::PosixTimeZone (internal/PosixTimeZone.h), and the run time's
// current zone is asked through crt::zone (internal/Zone.h).
//
//   std offset [dst [offset] [,start[/time],end[/time]]]
//
// - Names are three or more letters, or three or more letters, digits, '+' and '-' inside
//   "<...>". An offset is [+-]hh[:mm[:ss]] with hh up to 24, and counts westwards: "JST-9" is
//   nine hours ahead of UTC. The daylight-saving offset defaults to one hour ahead of standard.
// - A rule is Jn (1 to 365, February 29 never counted), n (0 to 365, counted) or Mm.w.d (day d,
//   0 = Sunday, of week w, 1 to 5 with 5 the last, of month m). Its time is local wall time (the
//   start in standard time, the end in daylight-saving time), default 02:00:00, and may be
//   signed and up to 167 hours, so that "J365/25" or "M3.5.0/-1" can be written. A zone with a
//   daylight-saving name but no rules follows M3.2.0,M11.1.0.
// - No TZ (or an empty one): the system's local zone, from its time-zone database, as the C
//   library finds it for the process. The same holds for a TZ that is not in POSIX form (":name"
//   or a database name) as long as it is the process's own TZ; any other TZ that cannot be read
//   is UTC, named "UTC".
// - Only _tzset reads TZ; the process environment, and with it GetLocalTime, never change.
#pragma once

namespace crt {

// Read TZ from the run time's environment and make it the run time's zone.
void _tzset();

} // namespace crt
