// The framework's colour dialog over ChooseColorA: starts at the colour given, owned by the
// parent or, with none, by the window CWnd::GetSafeOwner chooses. The sixteen custom colours
// are kept for the process, so they survive from one run of the dialog to the next.
#pragma once

#include "platform/afx/CWnd.h"
#include "platform/comdlg/ColorDialog.h"

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // IDOK when a colour was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc;

private:
    CWnd* m_pParentWnd;
};
