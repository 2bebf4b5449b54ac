/*
 * Edits a copy of the clock's settings, held in public members that the caller fills before
 * DoModal and reads after IDOK. The interval, picture path, check boxes and radio pair travel
 * through DoDataExchange, while the colours and the font are written to the members directly by
 * their button handlers. A cancelled dialog may therefore hold changed members, and the caller
 * must ignore them. The two brushes mirror the two colours and are remade whenever a colour
 * changes.
 */
#include "app/OptionDlg.h"

#include "app/resource.h"

BEGIN_MESSAGE_MAP(COptionDlg, CDialog)
ON_BN_CLICKED(IDC_SECCOLOR_REF, OnSecColorRef)
ON_BN_CLICKED(IDC_FONT_REF, OnFontRef)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_PICTURE_REF, OnPictureRef)
ON_BN_CLICKED(IDC_USE_BITMAP, OnUseBitmap)
END_MESSAGE_MAP()

namespace {

constexpr UINT MinInterval = 1;
constexpr UINT MaxInterval = 60;
// UDM_SETRANGE: the upper limit in the low word, the lower one in the high word.
constexpr LPARAM SpinRange = MAKELPARAM(MaxInterval, MinInterval);

constexpr int PointsPerInch = 72;
constexpr int TenthsPerInch = 720; // tenths of a point
constexpr int TenthsPerPoint = 10;
constexpr int MinFontTenths = 150;  // 15 points
constexpr int MaxFontTenths = 5000; // 500 points

// Flags of the font dialog besides the screen fonts and effects: start from the LOGFONT, offer
// no symbol or OEM fonts, accept only fonts that exist.
constexpr DWORD FontDialogFlags = CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FORCEFONTEXIST;

constexpr char PictureFilter[] = "Bitmap file (*.bmp)|*.bmp|All file (*.*)|*.*|";

} // namespace

COptionDlg::COptionDlg()
    : CDialog(IDD_OPTION), m_logFont{}, m_nFontHeight(0), m_crSec(0), m_crText(0), m_nLogPixelsY(0),
      m_bStrikeOut(FALSE), m_bUnderline(FALSE), m_bBold(FALSE), m_bItalic(FALSE), m_nPictureMode(0),
      m_nInterval(0), m_bUseBitmap(FALSE), m_bShowDate(FALSE) {}

COptionDlg::~COptionDlg() = default;

// Runs in both directions: members to controls from OnInitDialog, controls to members on OK. The
// range check must directly follow the interval's own line, because a failed check returns the
// focus to the control exchanged last. An interval of 0 or 61 is refused and the dialog stays
// open.
void COptionDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INTERVAL, m_nInterval);
    DDV_MinMaxUInt(pDX, m_nInterval, MinInterval, MaxInterval);
    DDX_Text(pDX, IDC_PICTURE_PATH, m_strPicturePath);
    DDX_Check(pDX, IDC_USE_BITMAP, m_bUseBitmap);
    DDX_Text(pDX, IDC_TODAY, m_strToday);
    DDX_Radio(pDX, IDC_SHAPE, m_nPictureMode);
    DDX_Check(pDX, IDC_SHOW_DATE, m_bShowDate);
}

BOOL COptionDlg::OnInitDialog() {
    // The base call fills the controls from the members, so it comes before the work on them
    // below.
    CDialog::OnInitDialog();

    CClientDC dc(this);
    // Kept for OnFontRef, which converts points back to pixels. With 96 DPI a height of 70 pixels
    // shows as 70 * 72 / 96 = 52 points, rounded down.
    m_nLogPixelsY = dc.GetDeviceCaps(LOGPIXELSY);

    SendDlgItemMessage(IDC_SPIN_INTERVAL, UDM_SETRANGE, 0, SpinRange);
    // A screen without a DPI would divide by zero; it shows no size then.
    const int nPoints = m_nLogPixelsY ? m_nFontHeight * PointsPerInch / m_nLogPixelsY : 0;
    SetDlgItemInt(IDC_POINT, static_cast<UINT>(nPoints), TRUE);
    SetDlgItemText(IDC_FACENAME, m_logFont.lfFaceName);

    m_brSec.CreateSolidBrush(m_crSec);
    m_brText.CreateSolidBrush(m_crText);

    UpdatePictureControls();
    return TRUE;
}

void COptionDlg::OnSecColorRef() {
    CColorDialog dlg(m_crSec, 0, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_crSec = dlg.GetColor();
    // The brush must be emptied before it is made again; the repaint then fetches the new one
    // through OnCtlColor.
    m_brSec.DeleteObject();
    m_brSec.CreateSolidBrush(m_crSec);
    GetDlgItem(IDC_SECCOLOR)->Invalidate(FALSE);
}

void COptionDlg::OnFontRef() {
    CFontDialog dlg(nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    // The constructor got no initial font, so the structure is filled here and FontDialogFlags
    // adds the flag that makes the dialog use it.
    dlg.m_lf = m_logFont;
    dlg.m_cf.Flags |= FontDialogFlags;
    dlg.m_cf.rgbColors = m_crText;
    if (dlg.DoModal() != IDOK)
        return;

    m_logFont = dlg.m_lf;
    int nTenths = dlg.GetSize();
    if (nTenths > MaxFontTenths)
        nTenths = MaxFontTenths;
    if (nTenths < MinFontTenths)
        nTenths = MinFontTenths;
    // Multiplying first keeps the precision: 12 points are raised to 150 tenths, and 150 * 96 /
    // 720 gives 20 pixels at 96 DPI.
    m_nFontHeight = nTenths * m_nLogPixelsY / TenthsPerInch;
    m_strFaceName = dlg.GetFaceName();
    m_bStrikeOut = dlg.m_lf.lfStrikeOut;
    m_bUnderline = dlg.m_lf.lfUnderline;
    // Only a weight of exactly FW_BOLD counts as bold.
    m_bBold = dlg.GetWeight() == FW_BOLD ? TRUE : FALSE;
    m_bItalic = dlg.IsItalic();

    m_crText = dlg.GetColor();
    m_brText.DeleteObject();
    m_brText.CreateSolidBrush(m_crText);

    SetDlgItemText(IDC_FACENAME, m_strFaceName);
    SetDlgItemInt(IDC_POINT, static_cast<UINT>(nTenths / TenthsPerPoint), TRUE);
    GetDlgItem(IDC_TEXTCOLOR)->Invalidate(FALSE);
}

// The returned brushes stay owned by the dialog. Every control but the two swatches gets the base
// class's answer.
HBRUSH COptionDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int nID = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (nID == IDC_SECCOLOR) {
        pDC->SetBkColor(m_crSec);
        return static_cast<HBRUSH>(m_brSec.GetSafeHandle());
    }
    if (nID == IDC_TEXTCOLOR) {
        pDC->SetBkColor(m_crText);
        return static_cast<HBRUSH>(m_brText.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void COptionDlg::OnPictureRef() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, PictureFilter,
                    nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    // Only the edit control changes here; m_strPicturePath receives the path on OK.
    SetDlgItemText(IDC_PICTURE_PATH, dlg.GetPathName());
}

void COptionDlg::OnUseBitmap() {
    // Flips the member without reading the check box; both start equal after OnInitDialog, and OK
    // reads the box itself.
    m_bUseBitmap = !m_bUseBitmap;
    UpdatePictureControls();
}

void COptionDlg::UpdatePictureControls() {
    for (const int nID : {IDC_PICTURE_PATH, IDC_PICTURE_REF, IDC_SHAPE, IDC_SCROLL})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(m_bUseBitmap ? TRUE : FALSE);
}
