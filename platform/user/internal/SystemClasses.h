// The window classes of the window system itself: the dialog class and the controls exist
// without being registered by the program. CreateWindowExA (and the dialog manager) call
// ensureSystemClass with the class name before looking the class up; each control registers
// itself in its own file on first use.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// Register the system class of that name (case-insensitive) if it is one and is not yet
// registered; false for names that are no system class.
bool ensureSystemClass(LPCSTR className);

bool ensureDialogClass();  // "#32770", Dialog.cpp
bool ensureButtonClass();  // "BUTTON", Button.cpp
bool ensureStaticClass();  // "STATIC", Static.cpp
bool ensureEditClass();    // "EDIT", Edit.cpp
bool ensureUpDownClass();  // "msctls_updown32", UpDown.cpp
bool ensureToolTipClass(); // "tooltips_class32", ToolTip.cpp

} // namespace user
