// How the desktop's own dialogs (a portal's file chooser) name one of our windows as the parent
// they are modal to: its top-level window's surface, as the display names it
// (display::Backend::desktopParentHandle).
#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

namespace user {

// The handle of `window`'s top-level window: "x11:<hex>" on X11, empty when the display has no
// name for it (or `window` is none, or not yet on the display). None when the display is no
// desktop's (headless): nothing is to be asked of the desktop then.
std::optional<std::string> desktopParentHandle(HWND window);

} // namespace user
