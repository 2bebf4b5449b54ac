// The up-down control, window class "msctls_updown32": a pair of arrow buttons that step a
// position within a range, repeating while held, and with UDS_SETBUDDYINT keep the buddy
// window's text at the position. UDS_AUTOBUDDY takes the previous sibling as the buddy and
// UDS_ALIGNRIGHT moves the control to the buddy's right edge, narrowing the buddy by its width.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

inline constexpr char UPDOWN_CLASSA[] = "msctls_updown32";

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

inline constexpr UINT UDM_SETRANGE = WM_USER + 101; // lParam: MAKELONG(upper, lower)
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103; // lParam: the position (low word)
inline constexpr UINT UDM_GETPOS =
    WM_USER + 104; // high word non-zero when the buddy's text is no number in range
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;

inline constexpr UINT UDN_FIRST = 0u - 721u;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// What UDN_DELTAPOS carries: the position and the step about to be taken; a non-zero answer
// to the notification refuses the step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
