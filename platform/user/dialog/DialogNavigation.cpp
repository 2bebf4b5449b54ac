// IsDialogMessageA: the keyboard of a dialog. Tab and Shift+Tab go round the WS_TABSTOP controls
// (into a group of radio buttons at its checked one), the arrows round the group of the focused
// control (a radio button reached so is clicked), Enter presses the default button, Escape Cancel,
// and Alt with a mnemonic (or the letter alone where the focused control does not take characters)
// goes to the control it marks. A control keeps any of these keys it asks for with WM_GETDLGCODE.
// Whatever the dialog does not take is translated and dispatched as the program's loop would.
#include "platform/kernel/StringFunctions.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Static.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogControls.h"
#include "platform/user/dialog/internal/DialogFocus.h"
#include "platform/user/internal/WindowText.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool held(int key) {
    return GetKeyState(key) < 0;
}

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

// The character after the single '&' of `text' ("&&" is a plain '&'), lower case; 0 for none.
char mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Press a command of the dialog as its button would, unless that button is there and disabled.
void pressCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(id, BN_CLICKED)),
                 reinterpret_cast<LPARAM>(button));
}

// The control whose mnemonic is `key`, searched from the one after the focused control round.
HWND findMnemonic(HWND dialog, HWND focus, char key) {
    const std::vector<HWND> order = user::dialogControls(dialog);
    const auto at = std::find(order.begin(), order.end(), focus);
    const std::size_t first = at == order.end() ? 0 : (at - order.begin()) + 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        HWND control = order[(first + i) % order.size()];
        if (!user::isNavigable(control))
            continue;
        const LRESULT code = user::dialogCode(control);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        if ((code & DLGC_STATIC) && (styleOf(control) & SS_NOPREFIX))
            continue;
        if (mnemonicOf(user::windowText(control)) == key)
            return control;
    }
    return nullptr;
}

bool goToMnemonic(HWND dialog, HWND focus, char key) {
    HWND control = findMnemonic(dialog, focus, key);
    if (!control)
        return false;
    const LRESULT code = user::dialogCode(control);
    const bool isGroupBox = (code & DLGC_BUTTON) && (styleOf(control) & BS_TYPEMASK) == BS_GROUPBOX;
    if ((code & DLGC_STATIC) || isGroupBox) {
        // A label names the control after it.
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next && next != control)
            user::focusDialogControl(dialog, next);
        return true;
    }
    user::focusDialogControl(dialog, control);
    SendMessageA(control, BM_CLICK, 0, 0);
    return true;
}

// Tab into a group of radio buttons lands on the checked one, wherever the tab stop is.
HWND checkedRadioOf(HWND dialog, HWND radio) {
    if (!(user::dialogCode(radio) & DLGC_RADIOBUTTON) ||
        SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED)
        return radio;
    for (HWND other = GetNextDlgGroupItem(dialog, radio, FALSE); other && other != radio;
         other = GetNextDlgGroupItem(dialog, other, FALSE))
        if ((user::dialogCode(other) & DLGC_RADIOBUTTON) &&
            SendMessageA(other, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return other;
    return radio;
}

// A key press the dialog takes for itself; false to let the control have it.
bool takeKey(HWND dialog, HWND focus, MSG* msg) {
    const LRESULT code = user::dialogCode(msg->hwnd, msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (static_cast<int>(msg->wParam)) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        HWND next = GetNextDlgTabItem(dialog, focus, held(VK_SHIFT) ? TRUE : FALSE);
        if (next)
            user::focusDialogControl(dialog, checkedRadioOf(dialog, next));
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if ((code & DLGC_WANTARROWS) || !focus)
            return false;
        const BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP ? TRUE : FALSE;
        HWND next = GetNextDlgGroupItem(dialog, focus, previous);
        if (next && next != focus) {
            user::focusDialogControl(dialog, next);
            if (user::dialogCode(next) & DLGC_RADIOBUTTON)
                SendMessageA(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    case VK_RETURN:
        pressCommand(dialog, user::enterId(dialog));
        return true;
    case VK_ESCAPE:
        pressCommand(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !user::dialogChildOf(dialog, msg->hwnd))
        return FALSE;
    const HWND focus = user::dialogChildOf(dialog, msg->hwnd);
    switch (msg->message) {
    case WM_KEYDOWN:
        if (takeKey(dialog, focus, msg))
            return TRUE;
        break;
    case WM_CHAR: {
        const LRESULT code = user::dialogCode(msg->hwnd, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
            break;
        const auto c = static_cast<unsigned char>(msg->wParam);
        if (std::isalnum(c) && goToMnemonic(dialog, focus, static_cast<char>(std::tolower(c))))
            return TRUE;
        break;
    }
    case WM_SYSCHAR: {
        const auto c = static_cast<unsigned char>(msg->wParam);
        if (std::isgraph(c) && goToMnemonic(dialog, focus, static_cast<char>(std::tolower(c))))
            return TRUE;
        break;
    }
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    // A click may have moved the focus to another push button, or away from one.
    if (IsWindow(dialog))
        user::followFocus(dialog);
    return TRUE;
}
