// The tooltip control, window class "tooltips_class32": a small topmost popup that shows a line
// of text for a tool (a window, or a rectangle of one) after the pointer has rested on it. The
// tool's owner relays its mouse messages with TTM_RELAYEVENT; the control times the initial
// delay, the automatic hide and the reshow delay with WM_TIMER on its own window, asks for
// callback text with TTN_NEEDTEXTA (WM_NOTIFY to the tool's owner) and reads the text after the
// handler has returned. The calls and structures come first; start reading ToolTip.cpp at
// ToolTipControl::relay. Its look and placement are in ToolTipPainter.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

inline constexpr char TOOLTIPS_CLASSA[] = "tooltips_class32";

// Styles of the control's window.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01; // show also while no window of ours is active
inline constexpr DWORD TTS_NOPREFIX = 0x02;  // show '&' as it is, not as a mnemonic prefix

// Flags of a tool.
inline constexpr UINT TTF_IDISHWND = 0x0001;  // uId is the tool's window, rect is unused
inline constexpr UINT TTF_CENTERTIP = 0x0002; // centred below the tool, not at the pointer
inline constexpr UINT TTF_RTLREADING = 0x0004;
// The control would subclass the tool's window to see its messages; here the owner always
// relays them (TTM_RELAYEVENT), and the flag changes nothing.
inline constexpr UINT TTF_SUBCLASS = 0x0010;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;     // wParam: TRUE to enable the control
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3; // wParam: TTDT_; lParam: ms (-1: default)
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;     // lParam: TOOLINFOA*
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;     // lParam: TOOLINFOA* (hwnd, uId)
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6; // lParam: TOOLINFOA* (hwnd, uId, rect)
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;   // lParam: MSG*
inline constexpr UINT TTM_GETTEXTA =
    WM_USER + 11; // wParam: buffer size (0: 80); lParam: TOOLINFOA*
inline constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12; // lParam: TOOLINFOA* (its new text)
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21; // wParam: TTDT_
inline constexpr UINT TTM_POP = WM_USER + 28;          // hide the tip now
inline constexpr UINT TTM_UPDATE = WM_USER + 29;       // ask for the text again, lay out again

inline constexpr WPARAM TTDT_AUTOMATIC = 0; // set all three from the initial delay
inline constexpr WPARAM TTDT_RESHOW = 1;
inline constexpr WPARAM TTDT_AUTOPOP = 2;
inline constexpr WPARAM TTDT_INITIAL = 3;

// Notification codes, sent as WM_NOTIFY to the tool's owner (`hwnd` of its TOOLINFOA).
inline constexpr UINT TTN_FIRST = 0U - 520U;
inline constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0; // header is a TOOLTIPTEXTA
inline constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
inline constexpr UINT TTN_SHOW = TTN_FIRST - 1; // a non-zero answer: the owner placed the tip
inline constexpr UINT TTN_POP = TTN_FIRST - 2;

// The text of a tool that its owner supplies on request (TTN_NEEDTEXTA).
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1));
inline const LPSTR LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKA;

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;    // the tool's owner: it relays the messages and gets the notifications
    UINT_PTR uId; // the tool's identifier, or its window with TTF_IDISHWND
    RECT rect;    // the tool, client coordinates of hwnd (without TTF_IDISHWND)
    HINSTANCE hinst;
    LPSTR lpszText; // UTF-8 text, or LPSTR_TEXTCALLBACKA
    LPARAM lParam;
};
using TOOLINFO = TOOLINFOA;
using TTTOOLINFOA = TOOLINFOA;

// TTN_NEEDTEXTA's header. The handler points lpszText at text that outlives the notification,
// or writes into szText (lpszText points there on entry).
struct TOOLTIPTEXTA {
    NMHDR hdr; // idFrom: the tool's uId
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags; // the tool's flags
    LPARAM lParam;
};
using TOOLTIPTEXT = TOOLTIPTEXTA;
using NMTTDISPINFOA = TOOLTIPTEXTA;
