// Dialog data exchange: DoDataExchange of a dialog calls the DDX_ functions, one per control,
// to move a value between a member and a control in the direction of m_bSaveAndValidate
// (FALSE: members to controls; TRUE: controls to members), and the DDV_ functions after a
// DDX_ one to check the value just read. A value that cannot be read or is out of range shows
// the framework's message (AfxStrings.rc) and fails the exchange: the focus goes back to the
// control, an edit's text is selected, and every later DDX_ and DDV_ call of the same exchange
// does nothing, so the members after the faulty one keep their values. CDialog::UpdateData
// returns whether the exchange got through. Nothing throws.
#pragma once

#include "platform/afx/CString.h"
#include "platform/kernel/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control `nIDC` of the dialog, remembered as the one a failure returns to; null when
    // the dialog has no such control.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit control, whose text a failure selects.
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed: the focus goes back to the control prepared last.
    void Fail();
    BOOL Failed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    BOOL m_bFailed = FALSE;
};

// An unsigned number in an edit: written with "%u"; read as described at ParseUnsignedText,
// else the message AFX_IDP_PARSE_UINT and a failed exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// The control's text as it is.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A check box's state (0 clear, 1 checked, 2 indeterminate). A value outside 0 to 2 becomes 0
// before it is shown.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group that starts at the control `nIDC` (up to the next control with WS_GROUP):
// the index of the checked radio button among the group's radio buttons, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// When reading: a value outside minVal to maxVal shows AFX_IDP_PARSE_INT_RANGE with %1 and %2
// replaced by the limits, and fails the exchange.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);

// How DDX_Text reads an unsigned number: of the text, at most its first 31 characters count;
// they must be decimal digits, with an optional '+' before them and spaces or tabs before and
// after. An empty text, a minus sign or any other character is refused (FALSE). A number
// beyond the range of a UINT reads as the largest UINT, which no range check lets through.
BOOL ParseUnsignedText(LPCSTR text, UINT* value);
