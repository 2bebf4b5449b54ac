// Where a top-level dialog goes. A template at (0, 0), or with DS_CENTER, asks for no place of
// its own: the dialog is centred on its owner when the owner is shown, else on the work area
// (always the work area with DS_CENTER). Other positions count from the owner's client origin
// (from the screen's with DS_ABSALIGN or without an owner). Either way the dialog is kept inside
// the work area, its top-left corner first when it is larger. DM_REPOSITION puts a dialog that
// was moved out back inside.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// The top-left corner for a dialog of `size` (window rectangle) with template style `style`
// whose template position is `at` (pixels).
POINT placeDialog(DWORD style, POINT at, HWND owner, SIZE size);

// Move a top-level dialog back inside the work area.
void keepInsideWorkArea(HWND dialog);

} // namespace user
