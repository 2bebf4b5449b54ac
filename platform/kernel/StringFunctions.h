// The 8-bit string calls of the kernel: formatting, comparing and copying.
#pragma once

#include "platform/kernel/Types.h"

// printf-style formatting into a buffer of at most 1024 bytes, as the system's own does.
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR lstrcpyA(LPSTR destination, LPCSTR source);
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int size);
int lstrlenA(LPCSTR text);
