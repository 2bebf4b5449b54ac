// The calls every GDI object answers: its type, deleting it, and describing it. The objects
// themselves and the table that owns them are internal (internal/Object.h, internal/ObjectTable.h).
#pragma once

#include "platform/kernel/Types.h"

inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

DWORD GetObjectType(HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Describes an object: a DIBSECTION (when `size` allows) or a BITMAP for bitmaps, a LOGFONTA,
// LOGBRUSH, LOGPEN, or a palette's entry count. Returns the bytes written, 0 on failure; with no
// buffer, the bytes the full description takes.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
