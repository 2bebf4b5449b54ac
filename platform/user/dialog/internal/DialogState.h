// DialogState: what the dialog manager keeps for each dialog besides its window longs: the font
// it made from the template (and deletes with the dialog), the base units its layout uses, the
// default button, the control that had the focus when the dialog lost the activation, and, for
// a modal dialog, whether EndDialog ended it and with which result. Made when the dialog window
// is created, dropped when it is destroyed.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// A modal dialog's run: the modal loop owns it, so that it outlives a dialog destroyed inside.
struct ModalRun {
    bool ended = false;
    INT_PTR result = 0;
};

struct DialogState {
    HFONT font = nullptr;      // what WM_GETFONT answers (the last WM_SETFONT)
    HFONT ownedFont = nullptr; // the font made from the template, deleted with the dialog
    SIZE baseUnits{0, 0};      // the average character width and the height of the font
    int defaultId = 1;         // IDOK until a BS_DEFPUSHBUTTON or DM_SETDEFID says otherwise
    HWND savedFocus = nullptr; // the focused control while the dialog is inactive
    HWND lookFocus = nullptr;  // the focus the default button's look was last set for
    ModalRun* modal = nullptr; // set while a modal loop runs the dialog
};

// The state of a dialog made by the dialog manager; null for other windows.
DialogState* dialogState(HWND dialog);
DialogState& addDialogState(HWND dialog);
// Deletes the font the dialog owns and forgets the dialog.
void dropDialogState(HWND dialog);

} // namespace user
