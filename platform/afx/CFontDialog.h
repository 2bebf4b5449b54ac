// The framework's font dialog over ChooseFontA. The dialog's LOGFONT is the object's own
// m_lf (m_cf.lpLogFont points at it): a LOGFONT given to the constructor is copied there and
// the dialog starts from it. After IDOK the getters read the choice.
#pragma once

#include "platform/afx/CDC.h"
#include "platform/afx/CString.h"
#include "platform/afx/CWnd.h"
#include "platform/comdlg/FontDialog.h"

class CFontDialog {
public:
    explicit CFontDialog(LOGFONTA* lplfInitial = nullptr,
                         DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS, CDC* pdcPrinter = nullptr,
                         CWnd* pParentWnd = nullptr);
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;

    // IDOK when a font was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();

    // The size in tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut ? TRUE : FALSE; }
    BOOL IsUnderline() const { return m_lf.lfUnderline ? TRUE : FALSE; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD ? TRUE : FALSE; }
    BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

    CHOOSEFONTA m_cf;
    LOGFONTA m_lf;

private:
    CWnd* m_pParentWnd;
};
