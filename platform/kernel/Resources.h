// Finding and reading the program's resources: FindResourceA/FindResourceExA give a handle to
// one resource, LoadResource and LockResource its bytes (which stay valid for the whole run:
// they are part of the program), SizeofResource their count. Type and name are either numbers
// (MAKEINTRESOURCE, RT_*) or strings ("#123" also means the number 123); string names compare
// without regard to case. The tables searched are those of ResourceTable.h.
#pragma once

#include "platform/kernel/Types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;

// A resource number carried where a name is expected: converts to the pointer form whose value
// is the number, which IS_INTRESOURCE recognises. Constexpr so that RT_* can be constants.
struct IntResource {
    WORD id;
    operator LPSTR() const { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
    operator LPCSTR() const { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id)); }
};

constexpr IntResource MAKEINTRESOURCEA(WORD id) {
    return IntResource{id};
}
constexpr IntResource MAKEINTRESOURCE(WORD id) {
    return IntResource{id};
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

inline constexpr IntResource RT_CURSOR{1};
inline constexpr IntResource RT_BITMAP{2};
inline constexpr IntResource RT_ICON{3};
inline constexpr IntResource RT_MENU{4};
inline constexpr IntResource RT_DIALOG{5};
inline constexpr IntResource RT_STRING{6};
inline constexpr IntResource RT_ACCELERATOR{9};
inline constexpr IntResource RT_RCDATA{10};
inline constexpr IntResource RT_GROUP_CURSOR{12};
inline constexpr IntResource RT_GROUP_ICON{14};
inline constexpr IntResource RT_VERSION{16};

inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD LANG_ENGLISH = 0x09;
inline constexpr WORD LANG_JAPANESE = 0x11;
inline constexpr WORD SUBLANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
inline constexpr WORD SUBLANG_ENGLISH_US = 0x01;
constexpr WORD MAKELANGID(WORD primary, WORD sub) {
    return static_cast<WORD>((sub << 10) | primary);
}

// The resource of that type and name in `module` (null or the program's handle: the program
// and the framework it is built on are one module). Of several languages the neutral one is
// taken, else the first one registered. Null when there is none.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The same for exactly one language.
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources are part of the program: freeing one does nothing. Returns FALSE, as it always has.
BOOL FreeResource(HGLOBAL data);
