// The tooltip control's window class, registered by the window system on first use.
#pragma once

#include "platform/user/ToolTip.h"

namespace user {

// Register the class if it is not; CreateWindowExA calls this for TOOLTIPS_CLASSA.
bool ensureToolTipClass();

} // namespace user
