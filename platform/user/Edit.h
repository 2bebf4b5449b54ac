// The edit control, window class "EDIT", single line: a caret, typing (UTF-8 text, input
// methods included), selection with the mouse and Shift, word moves, cut, copy, paste and
// select-all with the clipboard (and the X primary selection), one step of undo. It asks its
// parent for colours with WM_CTLCOLOREDIT and reports EN_UPDATE then EN_CHANGE for each change.
// Positions (EM_SETSEL, EM_GETSEL) count bytes of the UTF-8 text, never inside a character.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

inline constexpr char WC_EDITA[] = "EDIT";

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;     // wParam, lParam: DWORD* start, end (may be null)
inline constexpr UINT EM_SETSEL = 0x00B1;     // wParam start, lParam end; -1 start: none
inline constexpr UINT EM_REPLACESEL = 0x00C2; // wParam: TRUE to allow undo; lParam: text
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_LIMITTEXT = 0x00C5; // wParam: the most bytes, 0 for the largest
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;

inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;

// Notifications, in the high word of WM_COMMAND's wParam.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;
