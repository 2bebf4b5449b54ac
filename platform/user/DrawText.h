// DrawTextA: text laid out in a rectangle with the DC's font and colours: aligned left, centred
// or right, on one line or wrapped at word boundaries, '&' prefixes underlining the mnemonic,
// an ellipsis where it does not fit; DT_CALCRECT measures without drawing.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// With an ellipsis: the text as shown is written back into `text`, which then needs room for
// four more bytes.
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// The height of the text drawn (or measured, DT_CALCRECT, which also sets rect's right and
// bottom); 0 on failure. `length` -1: up to the NUL.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
