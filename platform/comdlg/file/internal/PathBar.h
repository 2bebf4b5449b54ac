// The file dialog's path bar (window class "HlvryComdlgPathBar", private to comdlg): the folder
// shown, set as the window's text, as a row of buttons, "/" and then one for each folder down to
// it; a click on one opens that folder. Going up to a folder on the way keeps the deeper buttons
// (the trail), so the way back down is one click too. A text that is not an absolute path (the
// "Recent" place) is one button that opens nothing.
//
// When the row is too long for the bar, the buttons nearest the root collapse into a "<" button
// at its left, which opens the last folder hidden behind it; the folder shown (or the button the
// keyboard is on) always stays in sight. The bar is one tab stop: Left, Right, Home and End move
// among the buttons, Space or Enter opens the one the keyboard is on. It tells its parent with
// WM_COMMAND PBN_OPEN; pathBarChosen says which folder. Start at ensurePathBarClass.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

#include <string>

namespace comdlg {

inline constexpr char PathBarClassName[] = "HlvryComdlgPathBar";

inline constexpr UINT PBM_GETCHOSEN = WM_USER + 0x60;     // lParam std::string*: the folder
inline constexpr UINT PBM_GETBUTTONRECT = WM_USER + 0x61; // wParam step, lParam RECT*: 1 if shown
inline constexpr UINT PBM_GETLESSRECT = WM_USER + 0x62;   // lParam RECT*: 1 if "<" is shown

// Notification, in the high word of WM_COMMAND's wParam: the user opened a folder.
inline constexpr WORD PBN_OPEN = 1;

bool ensurePathBarClass();

// The folder of the button the user last opened.
std::string pathBarChosen(HWND bar);
// Where the button of `step` (0 for "/", 1 for the first folder under it...) is, in the bar's
// client coordinates; false when it is hidden or there is no such step.
bool pathBarButtonRect(HWND bar, int step, RECT* rect);

} // namespace comdlg
