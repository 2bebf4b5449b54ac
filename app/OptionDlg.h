// COptionDlg: the version-information and options dialog (template IDD_OPTION). The main
// frame's OnOption copies the clock's settings into the public members, runs the dialog and,
// on OK, copies them back. Inside, the three "Ref..." buttons open the colour dialog for the
// seconds band, the font dialog (face, size, effects and the text colour) and the file dialog
// for the picture; the two colour swatches are painted with the dialog's own brushes in
// OnCtlColor. Start at OnInitDialog and DoDataExchange.
#pragma once

#include "platform/afx/Afx.h"

class COptionDlg : public CDialog {
public:
    COptionDlg();
    ~COptionDlg() override;

    CBrush m_brSec;
    CBrush m_brText;
    LOGFONTA m_logFont;
    CString m_strFaceName;
    int m_nFontHeight;
    COLORREF m_crSec;
    COLORREF m_crText;
    int m_nLogPixelsY;
    BOOL m_bStrikeOut;
    BOOL m_bUnderline;
    BOOL m_bBold;
    BOOL m_bItalic;
    int m_nPictureMode;
    UINT m_nInterval;
    CString m_strPicturePath;
    BOOL m_bUseBitmap;
    CString m_strToday;
    BOOL m_bShowDate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSecColorRef();
    void OnFontRef();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnPictureRef();
    void OnUseBitmap();
    // Enables the picture's path, its "Ref..." button and the two mode radios when a picture
    // is used, disables them otherwise.
    void UpdatePictureControls();

    DECLARE_MESSAGE_MAP()
};
