// strftime of the run time: every conversion of the C standard, the Windows run time's '#' flag,
// and the names and forms of the LC_TIME locale in force (Locale.h). All output is UTF-8.
//
// What each locale gives, for Sunday 2026-12-20 14:05:09 (and 2027-01-05 09:03:04 where the '#'
// forms drop zeros):
//
//   conversion   "C"                                   "Japanese"
//   %a %A        Sun  Sunday                           日  日曜日
//   %b %B %h     Dec  December  Dec                    12月  12月  12月
//   %p           PM (AM before noon)                   午後 (午前 before noon)
//   %x           12/20/26                              2026/12/20
//   %X           14:05:09                              14:05:09
//   %c           Sun Dec 20 14:05:09 2026              2026/12/20 14:05:09
//   %r           02:05:09 PM                           午後02:05:09
//   %#x          Sunday, December 20, 2026             2026年12月20日  (2027年1月5日)
//   %#c          Sunday, December 20, 2026 14:05:09    2026年12月20日 14:05:09
//
// - The rest does not depend on the locale: %C %d %D %e %F %g %G %H %I %j %m %M %n %R %S %t %T
//   %u %U %V %w %W %y %Y %z %Z %% as in the C standard. %Y and %G are written without padding
//   (year 800 is "800"), %C and %y with two digits at least.
// - %z is +hhmm and %Z the zone's name, both for the run time's zone (TimeZone.h) and the
//   tm_isdst of the tm; both are empty when tm_isdst is negative.
// - '#' before a numeric conversion (%#d, %#H, %#j, %#e, ...) drops its leading zeros or spaces;
//   %#x and %#c are the long forms above; on every other conversion '#' changes nothing.
// - The E and O modifiers are accepted on the conversions the C standard allows them on
//   (%Ec %EC %Ex %EX %Ey %EY, %Od %Oe %OH %OI %Om %OM %OS %Ou %OU %OV %Ow %OW %Oy) and change
//   nothing: there are no eras or alternative digits.
// - The result, or 0: 0 also when it would not fit in `size` bytes with its terminating zero,
//   for an unknown conversion or modifier, a format that ends inside a conversion ("%", "%#",
//   "%E"), null arguments, or a tm field out of its range where a conversion needs it (tm_mon,
//   tm_wday, tm_yday, tm_mday, tm_hour, tm_min, tm_sec up to 60). Bytes outside conversions are
//   copied unchanged, whatever they are. Nothing is read past the format's terminating zero and
//   nothing written past `size`; on failure the buffer holds an empty string.
#pragma once

#include "platform/crt/Time.h"

#include <cstddef>

namespace crt {

std::size_t strftime(char* buffer, std::size_t size, const char* format, const tm* time);

} // namespace crt
