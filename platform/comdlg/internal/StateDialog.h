// comdlg::stateDialogProc: the dialog procedure of a common dialog whose state the calling
// function keeps and hands in as WM_INITDIALOG's lParam (the file and font dialogs). The state
// is kept in DWLP_USER, set up by `Initialise`, and every WM_COMMAND goes to `Command`; the
// dialog opens with the focus in the field `FirstField`, its text selected whole.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

namespace comdlg {

// The state a dialog of stateDialogProc keeps, or null before WM_INITDIALOG.
template <class State> State* dialogState(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

template <class State, void (*Initialise)(HWND, State&), void (*Command)(HWND, State&, int, WORD),
          int FirstField>
INT_PTR stateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<State*>(lParam));
        SetFocus(GetDlgItem(dialog, FirstField));
        SendDlgItemMessageA(dialog, FirstField, EM_SETSEL, 0, -1);
        return FALSE;
    }
    State* s = dialogState<State>(dialog);
    if (!s)
        return FALSE;
    if (message == WM_COMMAND) {
        Command(dialog, *s, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace comdlg
