// Global memory blocks, as the clipboard takes them: GlobalAlloc hands out a handle (HGLOBAL),
// GlobalLock turns it into the block's address. Every block lives in one table here, so a handle
// that was freed, or never came from GlobalAlloc, is refused instead of followed.
//
// A movable block (GMEM_MOVEABLE) has a handle of its own and a lock count; a fixed block
// (GMEM_FIXED) is its own address and is never counted. Blocks never actually move: a lock only
// counts, so an address stays good for the block's whole life.
#pragma once

#include "platform/kernel/Types.h"

#include <cstddef>

using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags: the lock count sits in the low byte.
inline constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
inline constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// A block of `bytes` (at least one byte is reserved, so a zero-sized block has an address too);
// null for flags other than the ones above or when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null when the block was freed; the block stays valid while locked (it is freed regardless).
HGLOBAL GlobalFree(HGLOBAL block);
// The block's address, counting one more lock of a movable block; null for an unknown handle.
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked, FALSE once the count reaches zero (or for a fixed or
// unknown block).
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for at GlobalAlloc, 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL block);
// The lock count in the low byte; GMEM_INVALID_HANDLE for an unknown handle.
UINT GlobalFlags(HGLOBAL block);
// The handle of the block at this address (as GlobalLock returned it), null if none.
HGLOBAL GlobalHandle(LPCVOID address);
