// LoadImageA for bitmaps from files: a BMP file becomes a DIB section of its own size and depth,
// stored bottom-up, or a 32-bit device bitmap without LR_CREATEDIBSECTION.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Null for anything that is not a readable, well-formed BMP file.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
