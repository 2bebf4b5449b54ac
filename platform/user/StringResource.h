// LoadStringA: a string of the program's string tables (RT_STRING blocks of 16 UTF-16 strings,
// block n holding the strings 16(n-1) to 16n-1), as UTF-8.
#pragma once

#include "platform/kernel/Types.h"

// Copies string `id` into `buffer` and returns its length in bytes. A string longer than
// `size` - 1 bytes is cut at the last whole character that fits; the copy always ends with a
// zero byte. With `size` 0, `buffer` is taken as a `const char**` and receives a read-only
// pointer to the whole string (zero-terminated, valid for the rest of the run), and the
// return value is its length. 0 when there is no such string (an empty one is not there);
// the buffer then holds an empty string.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
