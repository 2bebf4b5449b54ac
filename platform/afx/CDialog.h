// The framework's dialog: a window made by the dialog manager from a dialog template of the
// program's resources and run modal by DoModal, whose messages go through the class's message
// map like any framework window's. Start at DoModal.
//
// - Binding. DoModal hands the template to DialogBoxIndirectParamA with AfxDlgProc as the
//   dialog procedure. At the first message of the new dialog, AfxDlgProc binds the object to
//   the window and subclasses it (CWnd::SubclassWindow): from then on every message reaches
//   the message map first, and what the map does not take goes on to the dialog manager's
//   DefDlgProcA (Default). WM_INITDIALOG calls OnInitDialog.
// - Owner. With no parent given, the dialog is owned by CWnd::GetSafeOwner: the popup of the
//   application's main window that was active last, else the main window; the dialog manager
//   disables that owner and its owners while the dialog runs.
// - Data. OnInitDialog fills the controls (UpdateData(FALSE)); OK reads and checks them
//   (UpdateData(TRUE), CDataExchange.h) and ends the dialog with IDOK only when that got
//   through; Cancel, Escape and the close box end it with IDCANCEL and exchange nothing.
#pragma once

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // The dialog of template `nIDTemplate` (a number of the program's RT_DIALOG resources),
    // owned by `pParentWnd` or, when that is null, by the window GetSafeOwner chooses.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; its result (IDOK, IDCANCEL), -1 when the template is
    // missing or the dialog cannot be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Moves the data between the members and the controls (TRUE: controls to members, with
    // validation). FALSE when a value was refused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The controls are filled. TRUE puts the focus on the first control with a tab stop.
    virtual BOOL OnInitDialog();

protected:
    // The DDX_ and DDV_ calls of the dialog, in the order of its controls; nothing here.
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of the framework's dialogs: binds the dialog being started on this
// thread to its window and calls OnInitDialog; everything else is the message map's.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
