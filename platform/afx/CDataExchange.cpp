/*
 * Moves values between a dialog's members and its controls, one DDX_ call per control, with
 * direction and failure state shared through the CDataExchange. Each DDX_ function returns at once
 * if the exchange has failed, and otherwise prepares its control, which is where Fail puts the
 * focus. A DDV_ check prepares nothing, so it must come directly after the DDX_ call that read its
 * value.
 */
#include "platform/afx/CDataExchange.h"

#include "platform/afx/AfxMessageBox.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/CWnd.h"
#include "platform/user/Button.h"
#include "platform/user/Edit.h"
#include "platform/user/dialog/internal/DialogControls.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The characters of a control's text that a number is read from, as many as a 32-character
// buffer holds with its terminating zero.
constexpr int NumberTextSize = 32;
constexpr int MaxCheckState = 2;
constexpr int NoRadio = -1;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The message box of a failed exchange: an OK button and the exclamation icon.
constexpr UINT ValidationBox = MB_OK | MB_ICONEXCLAMATION;

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the mark for every control.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // Set before the early return, so later calls stop even when there is no control to focus.
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate || !m_hWndLastControl)
        return;
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl)
        ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
}

BOOL ParseUnsignedText(LPCSTR text, UINT* value) {
    const std::string field = std::string(text).substr(0, NumberTextSize - 1);
    std::size_t i = 0;
    while (i < field.size() && isBlank(field[i]))
        ++i;
    if (i < field.size() && field[i] == '+')
        ++i;
    unsigned long long number = 0;
    std::size_t digits = 0;
    // Digits past UINT_MAX are still consumed but no longer added, so with a 32-bit UINT the total
    // never exceeds 42949672959 and cannot wrap.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits)
        if (number <= UINT_MAX)
            number = number * 10 + static_cast<unsigned>(field[i] - '0');
    while (i < field.size() && isBlank(field[i]))
        ++i;
    // "12 3" stops at index 3 of 4 and is refused, as is a lone "+", which has no digits; *value
    // is then left untouched.
    if (digits == 0 || i != field.size())
        return FALSE;
    // Digits are a number, however many: one beyond a UINT reads as the largest, which every
    // range check refuses with its own message instead of taking a wrapped value.
    *value = number > UINT_MAX ? UINT_MAX : static_cast<UINT>(number);
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        char text[NumberTextSize];
        std::snprintf(text, sizeof text, "%u", value);
        ::SetWindowTextA(control, text);
        return;
    }
    // Starts empty, so a read that delivers nothing is refused like an empty edit.
    char text[NumberTextSize] = "";
    ::GetWindowTextA(control, text, sizeof text);
    UINT number = 0;
    if (!ParseUnsignedText(text, &number)) {
        // The box takes the focus while it runs, so Fail has to move the focus afterwards.
        AfxMessageBox(AFX_IDP_PARSE_UINT, ValidationBox);
        pDX->Fail();
        return;
    }
    value = number;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value);
        return;
    }
    const int length = ::GetWindowTextLengthA(control);
    ::GetWindowTextA(control, value.GetBuffer(length), length + 1);
    // Takes the length from the terminating zero, since GetWindowTextLengthA may report more than
    // is copied.
    value.ReleaseBuffer();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
        return;
    }
    // The reference makes this correct the caller's member too, not just what is shown.
    if (value < 0 || value > MaxCheckState)
        value = 0;
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = NoRadio;
    // The group: this control and the controls after it, in the dialog's order, up to the next
    // one with WS_GROUP. Disabled and hidden radio buttons count as well.
    const std::vector<HWND> controls = user::dialogControls(pDX->m_pDlgWnd->m_hWnd);
    // A control that is not found gives end(), so the loop is skipped: reading leaves -1 and
    // writing changes nothing.
    auto at = std::find(controls.begin(), controls.end(), control);
    int index = 0;
    for (auto it = at; it != controls.end(); ++it) {
        const HWND w = *it;
        // The first control is exempt, as it normally carries WS_GROUP itself and would end the
        // group at once.
        if (w != control && (::GetWindowLongA(w, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls do not advance the index: in radio, label, radio the second button is 1.
        if (!(::SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            // If several buttons are checked, the last one wins.
            if (::SendMessageA(w, BM_GETCHECK, 0, 0) != 0)
                value = index;
        } else {
            ::SendMessageA(w, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// Both limits are allowed values. A refused number stays in the caller's variable, because
// DDX_Text stored it before this check.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    char low[NumberTextSize];
    char high[NumberTextSize];
    std::snprintf(low, sizeof low, "%u", minVal);
    std::snprintf(high, sizeof high, "%u", maxVal);
    CString message;
    AfxFormatString2(message, AFX_IDP_PARSE_INT_RANGE, low, high);
    AfxMessageBox(message, ValidationBox);
    pDX->Fail();
}
