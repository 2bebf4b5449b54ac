/*
 * Wraps the C library's string calls so that a null source or compared text reads as an empty
 * string and comparisons give exactly -1, 0 or 1.
 */
#include "platform/kernel/StringFunctions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format)
        return 0;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, 1024, format, args);
    va_end(args);
    // vsnprintf returns the full length even when it cut the text: 2000 characters wanted gives
    // 1023, the number stored.
    return n < 0 ? 0 : (n > 1023 ? 1023 : n);
}

int lstrcmpA(LPCSTR a, LPCSTR b) {
    const int c = std::strcmp(a ? a : "", b ? b : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    const int c = strcasecmp(a ? a : "", b ? b : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

LPSTR lstrcpyA(LPSTR destination, LPCSTR source) {
    if (!destination)
        return nullptr;
    return std::strcpy(destination, source ? source : "");
}

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int size) {
    if (!destination || size <= 0)
        return destination;
    std::strncpy(destination, source ? source : "", static_cast<std::size_t>(size - 1));
    // strncpy adds no zero when the source fills the space: with size 4, "hello" becomes "hel"
    // plus this one.
    destination[size - 1] = '\0';
    return destination;
}

int lstrlenA(LPCSTR text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}
