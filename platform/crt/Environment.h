// The run time's own environment: a copy of the process environment taken at first use, which
// _putenv changes and getenv reads. The process environment itself (what the C library, child
// processes and the system's time zone see) is never written.
//
// Names are matched without regard to ASCII case, as on the system the programs were written
// for; on the first copy, the first of two names differing only in case wins.
#pragma once

namespace crt {

// "NAME=value" sets NAME; "NAME=" removes it. Returns 0, or -1 for a null string, one without
// '=' or one with an empty name. A change of TZ takes effect at the next _tzset.
int _putenv(const char* assignment);

// The value of NAME, or null. The text stays valid until NAME is changed or removed.
char* getenv(const char* name);

} // namespace crt
