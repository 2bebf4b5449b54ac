/*
 * Fills a CHOOSEFONTA in the constructor and hands it to ChooseFontA, which writes the choice back
 * into m_cf and m_lf.
 */
#include "platform/afx/CFontDialog.h"

CFontDialog::CFontDialog(LOGFONTA* lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : m_cf{}, m_lf{}, m_pParentWnd(pParentWnd) {
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        // Without this flag ChooseFontA would not start from the copied font.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter) {
        m_cf.hDC = pdcPrinter->GetSafeHdc();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd);
    m_cf.hwndOwner = owner ? owner->m_hWnd : nullptr;
    m_cf.lpLogFont = &m_lf;
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
