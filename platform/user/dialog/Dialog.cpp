// The dialog window class and DefDlgProcA, its window procedure: it hands every message to the
// dialog procedure first (kept in DWLP_DLGPROC), and when that declines, does the dialog's own
// part: the font, the default button, the close box as Cancel, keeping the focused control
// across activation, the background, WM_NEXTDLGCTL. Start with DefDlgProcA below; the dialog is
// made in DialogCreation.cpp and run modally in ModalLoop.cpp.
#include "platform/user/Dialog.h"
#include "platform/gdi/Fill.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/dialog/internal/DialogClass.h"
#include "platform/user/dialog/internal/DialogControls.h"
#include "platform/user/dialog/internal/DialogFocus.h"
#include "platform/user/dialog/internal/DialogPlacement.h"
#include "platform/user/dialog/internal/DialogState.h"
#include "platform/user/internal/SystemClasses.h"
#include "platform/user/internal/WindowClass.h"

#include <utility>

namespace user {

namespace {

constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;

DLGPROC pendingProc = nullptr;

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_INITDIALOG || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON || message == WM_COMPAREITEM;
}

bool isInside(HWND dialog, HWND window) {
    return window && dialogChildOf(dialog, window) != nullptr;
}

// The control the focus goes back to when the dialog gets it: the one that had it, else the
// first tab stop.
void restoreFocus(HWND dialog, DialogState& state) {
    HWND target = state.savedFocus;
    if (!target || !IsWindow(target) || !isInside(dialog, target)) {
        if (isInside(dialog, GetFocus()))
            return; // the program put it somewhere already
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    }
    if (target)
        focusDialogControl(dialog, target);
}

LRESULT eraseBackground(HWND dialog, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return TRUE;
}

LRESULT defaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = dialogState(dialog);
    switch (message) {
    case WM_NCDESTROY:
        dropDialogState(dialog);
        break;
    case WM_CLOSE: {
        // The close box is the Cancel button, unless that button is there and disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(IDCANCEL, 0)),
                         reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFONT:
        if (state)
            state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
        return state && state->defaultId
                   ? MAKELPARAM(static_cast<WORD>(state->defaultId), DC_HASDEFID)
                   : 0;
    case DM_SETDEFID:
        setDefaultId(dialog, static_cast<int>(wParam));
        return TRUE;
    case DM_REPOSITION:
        keepInsideWorkArea(dialog);
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                             : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
        focusDialogControl(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (!state)
            break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (isInside(dialog, GetFocus()))
                state->savedFocus = GetFocus();
        } else {
            restoreFocus(dialog, *state);
        }
        return 0;
    case WM_SETFOCUS:
        // The dialog itself never keeps the focus: it passes it on to a control.
        if (state)
            restoreFocus(dialog, *state);
        return 0;
    case WM_ERASEBKGND:
        return eraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    default:
        break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

} // namespace

void prepareDialogWindow(DLGPROC proc) {
    pendingProc = proc;
}

bool ensureDialogClass() {
    return registerClassOnce(WC_DIALOG, DefDlgProcA, 0, DLGWINDOWEXTRA);
}

} // namespace user

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The procedure the dialog manager named for this window, and the dialog's record.
        SetWindowLongPtrA(dialog, DWLP_DLGPROC,
                          reinterpret_cast<LONG_PTR>(std::exchange(user::pendingProc, nullptr)));
        user::addDialogState(dialog);
    }
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog))
            return static_cast<LRESULT>(handled);
        // The window's own start and end are the dialog manager's whatever the procedure says.
        const bool ownsMessage = message == WM_NCCREATE || message == WM_NCDESTROY;
        if (handled && !ownsMessage) {
            if (user::answersDirectly(message))
                return static_cast<LRESULT>(handled);
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    if (!IsWindow(dialog))
        return 0;
    return user::defaultDialogHandling(dialog, message, wParam, lParam);
}
