// Where a top-level dialog goes: centred on its owner when the owner is shown (on the work area
// when there is none, or with DS_CENTER), and kept inside the work area, its top-left corner
// first when it is larger. DM_REPOSITION puts a dialog that was moved out back inside.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// The top-left corner for a dialog of `size` (window rectangle) with template style `style`.
POINT placeDialog(DWORD style, HWND owner, SIZE size);

// Move a top-level dialog back inside the work area.
void keepInsideWorkArea(HWND dialog);

} // namespace user
