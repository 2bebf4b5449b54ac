/*
 * Runs a modal dialog and ties the C++ object to its window through the thread-local t_dlgInit,
 * which DoModal sets and AfxDlgProc takes at the first message. OnInitDialog and OnOK both go
 * through UpdateData, whose virtual DoDataExchange call lets one list of DDX_ calls serve both
 * directions.
 */
#include "platform/afx/CDialog.h"

#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog that DoModal is starting on this thread, until its window's first message.
thread_local CDialog* t_dlgInit = nullptr;

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC resource =
        ::FindResourceA(instance, MAKEINTRESOURCE(static_cast<WORD>(m_nIDTemplate)), RT_DIALOG);
    HGLOBAL data = resource ? ::LoadResource(instance, resource) : nullptr;
    const auto* dialogTemplate =
        static_cast<LPCDLGTEMPLATEA>(data ? ::LockResource(data) : nullptr);
    // An object that already has a window is refused too, since it can stand for only one at a
    // time.
    if (!dialogTemplate || m_hWnd)
        return -1;

    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd);
    CDialog* const outer = t_dlgInit;
    t_dlgInit = this;
    const INT_PTR result =
        ::DialogBoxIndirectParamA(instance, dialogTemplate, owner ? owner->m_hWnd : nullptr,
                                  AfxDlgProc, reinterpret_cast<LPARAM>(this));
    // If creation failed before any message arrived, t_dlgInit would still point at this object;
    // restoring it keeps a later dialog from being bound to it.
    t_dlgInit = outer;
    // The window is gone; a window that somehow outlived the loop is not this object's any more.
    if (m_hWnd)
        UnsubclassWindow();
    return result;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd && t_dlgInit) {
        CDialog* dialog = t_dlgInit;
        // Cleared before subclassing, so that a message for another unbound dialog cannot claim
        // the same object.
        t_dlgInit = nullptr;
        if (dialog->SubclassWindow(hWnd))
            wnd = dialog;
    }
    // The kind is checked before the cast, because the permanent map can return a CWnd that is not
    // a CDialog.
    if (wnd && message == WM_INITDIALOG && wnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return static_cast<CDialog*>(wnd)->OnInitDialog();
    return FALSE;
}
