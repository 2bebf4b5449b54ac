// The framework's tooltips: windows that call EnableToolTips name their tools in OnToolHitTest,
// and the thread's message loop (CWinThread::PreTranslateMessage) hands every mouse message to
// AfxFilterToolTipMessage before it is dispatched. The filter finds the window with tooltips
// that the message's window belongs to (itself, a parent or an owner), asks its OnToolHitTest
// with the point in that window's client coordinates, registers the tool anew in the thread's
// tooltip control whenever the hit value changes (TTM_DELTOOLA, then TTM_ADDTOOLA), and relays
// the message to the control (TTM_RELAYEVENT). Start at AfxFilterToolTipMessage.
#pragma once

#include "platform/user/MessageQueue.h"
#include "platform/user/ToolTip.h"

// The framework's own flags of a tool, which OnToolHitTest may add; they never reach the
// control. TTF_ALWAYSTIP: show the tip also while none of the program's windows is active.
// TTF_NOTBUTTON: the tool is no button, so a click puts its tip away only until the pointer
// rests on it again (a button's tip stays away until the pointer leaves it).
inline constexpr UINT TTF_ALWAYSTIP = 0x40000000;
inline constexpr UINT TTF_NOTBUTTON = 0x80000000;

// Look at a message on its way to its window; it is never consumed.
void AfxFilterToolTipMessage(const MSG* msg);
// Hide the thread's tip, if one shows.
void AfxCancelToolTips();
// The thread's tooltip control, or null before any tip was needed; for tests.
HWND AfxGetToolTipWindow();
