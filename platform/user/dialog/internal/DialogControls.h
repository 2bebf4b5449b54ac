// The controls of a dialog in their dialog order: the order the template (or the program)
// created them in, which is the order of Tab and of the groups. Windows keep their children top
// of the z-order first and a new child goes on top, so the dialog order is that list reversed.
#pragma once

#include "platform/kernel/Types.h"

#include <vector>

namespace user {

// The direct children of `dialog`, first created first.
std::vector<HWND> dialogControls(HWND dialog);

// Whether the control can take part in navigation: visible and enabled.
bool isNavigable(HWND control);

// The direct child of `dialog` that is or contains `window`; null when it lies outside.
HWND dialogChildOf(HWND dialog, HWND window);

} // namespace user
