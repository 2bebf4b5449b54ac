/*
 * Prepares an OPENFILENAMEA in the constructor and runs it in DoModal. The structure points into
 * the object's own buffers and strings, so these must stay in place and unchanged in size for as
 * long as it is used.
 */
#include "platform/afx/CFileDialog.h"

#include <cstring>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog),
      m_pParentWnd(pParentWnd), m_szFileName{}, m_szFileTitle{} {
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags;
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    // The buffer starts zeroed and its last byte is never written, so a name that is too long is
    // cut but still terminated.
    if (lpszFileName)
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (lpszFilter) {
        // "desc|pattern|" pairs become "desc\0pattern\0", and one more NUL ends the list.
        m_strFilter = lpszFilter;
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        m_strFilter += '\0';
        // Taken after the last append, which may move the string's storage.
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal() {
    if (!m_bOpenFileDialog)
        return IDCANCEL;
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd);
    m_ofn.hwndOwner = owner ? owner->m_hWnd : nullptr;
    return ::GetOpenFileNameA(&m_ofn) ? IDOK : IDCANCEL;
}
