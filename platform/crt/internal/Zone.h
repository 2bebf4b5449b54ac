// crt::zone: the run time's current zone, as time, localtime, mktime and strftime ask it.
#pragma once

#include "platform/crt/TimeZone.h"
#include "platform/crt/internal/PosixTimeZone.h"

#include <cstdint>
#include <optional>

namespace crt {
namespace zone {

// The state of the run time's zone at a UTC instant (reading TZ first if no one has).
ZoneState at(std::int64_t utc);
// The instant of a local time (seconds of local wall time since the epoch) under mktime's
// tm_isdst rules.
std::int64_t fromLocal(std::int64_t local, int isDst);
// The name and the UTC offset that %Z and %z show for tm_isdst (standard when 0, daylight when
// positive); the offset is empty for negative tm_isdst.
const char* name(int isDst);
std::optional<std::int64_t> offset(int isDst);

} // namespace zone
} // namespace crt
