// Where the keyboard is in a dialog: the control with the focus, and the push button that Enter
// presses. Focus moves made by the dialog manager select an edit's whole text; while the focus
// is on a push button that button looks default, otherwise the dialog's default button does.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/MessageQueue.h"

namespace user {

// Give the focus to `control` (a child of `dialog`, or inside one), as a move of the dialog's.
void focusDialogControl(HWND dialog, HWND control);

// Give the default look to the button Enter would press now, the plain look to the others.
void updateDefaultLook(HWND dialog, HWND focus);

// The same when the focus moved since, by a click say.
void followFocus(HWND dialog);

// The push button Enter presses now: the focused push button, else the default identifier.
int enterId(HWND dialog);

// Switch a push button between the default and the plain look (BM_SETSTYLE).
void setPushButtonLook(HWND button, bool isDefault);

// Make `id` the dialog's default button.
void setDefaultId(HWND dialog, int id);

// What the control answers to WM_GETDLGCODE (0 for none).
LRESULT dialogCode(HWND control, const MSG* message = nullptr);

} // namespace user
