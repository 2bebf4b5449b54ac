// The base types of the Windows-style surface: fixed-width integers, handles and the small
// geometry records. Every other header of the layer starts from here.
//
// BOOL, LONG, UINT and DWORD are 32-bit; WPARAM, LPARAM and LRESULT are pointer-sized. Each handle
// kind is its own opaque pointer type so that a font cannot be passed where a window is meant.
// HGDIOBJ and HANDLE are untyped so that every GDI handle converts to them, as callers expect.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using WCHAR = char16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// The longest path the 8-bit calls expect, terminating zero included.
inline constexpr UINT MAX_PATH = 260;

using COLORREF = DWORD;
using ATOM = WORD;

using HANDLE = void*;
using HGDIOBJ = void*;

#define HLVRY_DECLARE_HANDLE(name)                                                                 \
    struct name##__;                                                                               \
    using name = name##__*

HLVRY_DECLARE_HANDLE(HWND);
HLVRY_DECLARE_HANDLE(HINSTANCE);
HLVRY_DECLARE_HANDLE(HMENU);
HLVRY_DECLARE_HANDLE(HICON);
HLVRY_DECLARE_HANDLE(HDC);
HLVRY_DECLARE_HANDLE(HBITMAP);
HLVRY_DECLARE_HANDLE(HBRUSH);
HLVRY_DECLARE_HANDLE(HFONT);
HLVRY_DECLARE_HANDLE(HPEN);
HLVRY_DECLARE_HANDLE(HRGN);
HLVRY_DECLARE_HANDLE(HPALETTE);
HLVRY_DECLARE_HANDLE(HKEY);
HLVRY_DECLARE_HANDLE(HDROP);
HLVRY_DECLARE_HANDLE(HGLOBAL);

#undef HLVRY_DECLARE_HANDLE

using HMODULE = HINSTANCE;
using HCURSOR = HICON;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

constexpr WORD LOWORD(DWORD_PTR v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(lo)) |
                               (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}
constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
}
