// The focused control and the default push button of a dialog; see internal/DialogFocus.h.
#include "platform/user/dialog/internal/DialogFocus.h"

#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogControls.h"
#include "platform/user/dialog/internal/DialogState.h"

namespace user {

namespace {

// A push button answers WM_GETDLGCODE with one of these two, depending on whether it has the
// default look; either bit therefore marks a push button.
constexpr LRESULT PushButtonCodes = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

} // namespace

void setPushButtonLook(HWND button, bool isDefault) {
    // BM_SETSTYLE takes the button's whole style word; only its kind changes.
    const auto style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
    const DWORD kind = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The low word holds the button's own styles and the high word the WS_ ones, which are
    // dropped. A style of 0x50012000 made default is sent as 0x2001.
    SendMessageA(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | kind, TRUE);
}

LRESULT dialogCode(HWND control, const MSG* message) {
    if (!control)
        return 0;
    // Without a message the control is asked in general, with both parameters zero; with one it
    // can answer for that very key.
    return SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0,
                        reinterpret_cast<LPARAM>(message));
}

void focusDialogControl(HWND dialog, HWND control) {
    if (!control)
        return;
    // Moving into an edit selects its text, so that typing replaces it.
    if (dialogCode(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    updateDefaultLook(dialog, control);
}

void updateDefaultLook(HWND dialog, HWND focus) {
    DialogState* state = dialogState(dialog);
    if (!state)
        return;
    // Remembered so that followFocus can tell when the look is out of date.
    state->lookFocus = focus;
    HWND target = nullptr;
    // Only a push button directly in the dialog takes over the default look; with the focus
    // anywhere else it goes to the button with the default id.
    if (focus && dialogChildOf(dialog, focus) == focus && (dialogCode(focus) & PushButtonCodes))
        target = focus;
    else
        target = GetDlgItem(dialog, state->defaultId);
    // Only buttons whose look is wrong are changed, so repeated calls cause no needless redrawing.
    for (HWND control : dialogControls(dialog)) {
        const LRESULT code = dialogCode(control);
        if ((code & DLGC_DEFPUSHBUTTON) && control != target)
            setPushButtonLook(control, false);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && control == target)
            setPushButtonLook(control, true);
    }
}

void followFocus(HWND dialog) {
    DialogState* state = dialogState(dialog);
    if (state && state->lookFocus != GetFocus())
        updateDefaultLook(dialog, GetFocus());
}

int enterId(HWND dialog) {
    // The direct child counts, so focus deeper inside a control is judged by that control.
    HWND focus = dialogChildOf(dialog, GetFocus());
    if (focus && (dialogCode(focus) & PushButtonCodes))
        return GetDlgCtrlID(focus);
    // Asked by message so that the dialog procedure can answer for itself. Without DC_HASDEFID in
    // the high word, Enter means IDOK.
    const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def))
                                                              : IDOK;
}

void setDefaultId(HWND dialog, int id) {
    DialogState* state = dialogState(dialog);
    if (!state)
        return;
    // While a push button has the focus it keeps the default look; the new default shows once the
    // focus leaves it.
    state->defaultId = id;
    updateDefaultLook(dialog, GetFocus());
}

} // namespace user
