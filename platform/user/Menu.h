// Popup menus: the calls that build and read them, and TrackPopupMenu that shows one. The
// record of every menu by handle is user::MenuTable (internal/MenuTable.h). A menu is a list of
// items (strings with an optional '&' mnemonic, separators, submenus), each grayed or checked by
// its flags. TrackPopupMenu runs the open menu (OpenMenu.cpp); MenuPainter.cpp lays it out and
// draws it.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
HMENU CreateMenu();
// Append a string (MF_STRING), a separator (MF_SEPARATOR) or a submenu (MF_POPUP, `item` is
// the submenu's handle, which the menu then owns). UTF-8 text; '&' marks the mnemonic, "&&" is
// a literal '&', and text after a tab is shown right-aligned.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
// Destroy the menu and the submenus it owns.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; 0 for a separator, -1 (as UINT) for a submenu.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The item's MF_ flags (for a submenu, its item count in the high byte); -1 (as UINT) when
// there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Return the previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, or MF_CHECKED/MF_UNCHECKED),
// -1 (as DWORD) when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Show the menu at (x, y) (screen coordinates, placed by the TPM_ alignment flags and kept
// inside the work area) owned by `owner`, and run it until it closes. Without TPM_RETURNCMD:
// nonzero when an item was chosen, whose command is then posted to the owner as WM_COMMAND;
// with it: the chosen command (0 for none) and nothing posted.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* exclude);
// Close the open menu, if any, as if the user had cancelled it.
BOOL EndMenu();
