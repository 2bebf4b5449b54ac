// LoadMenuA: a menu built from an RT_MENU resource with CreateMenu, CreatePopupMenu and
// AppendMenuA. The template is a header (WORD version 0, WORD offset of the items) and the
// items: WORD flags (MF_POPUP for a submenu, whose items follow at once; 0x80 on the last item
// of each level), WORD command (not for submenus), UTF-16 text with a terminator. An item with
// MF_SEPARATOR, or with no text and command 0, is a separator.
#pragma once

#include "platform/kernel/Types.h"

// The menu, owned by the caller (DestroyMenu); null when there is none or it is malformed.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
