// The display's mark of a dialog as modal for its owner, which the dialog manager's modal loop
// sets while it runs: the window manager keeps such a window above its owner and may show it
// as modal.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// Tell the display that the top-level window `window` is modal for its owner, or no longer is.
// False for a window that is none or is not top-level.
bool setSurfaceModal(HWND window, bool modal);

} // namespace user
