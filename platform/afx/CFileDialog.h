// The framework's file-open dialog over GetOpenFileNameA. The filter is given in the
// framework's form, pairs of description and pattern each ended by '|' ("Bitmap (*.bmp)|*.bmp|
// All (*.*)|*.*|"), and handed on in the dialog's NUL-separated form. After IDOK GetPathName is
// the full path chosen. Only open dialogs exist: one made with bOpenFileDialog FALSE refuses
// to run (IDCANCEL).
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/CWnd.h"
#include "platform/comdlg/FileDialog.h"

#include <string>

class CFileDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                         LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return m_ofn.lpstrFile; }

    OPENFILENAMEA m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CWnd* m_pParentWnd;
    std::string m_strDefExt;
    std::string m_strFilter; // NUL-separated, ended by an empty string
    char m_szFileName[MAX_PATH];
    char m_szFileTitle[MAX_PATH];
};
