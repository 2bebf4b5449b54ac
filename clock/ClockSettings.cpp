// The clock's settings in the per-user registry: LoadSettings reads all seventeen with their
// defaults and limits and loads the picture; SaveSettings writes the fifteen the program owns.
// "Date" "Format" and "Option" "FullDrag" are only ever read: they are set by hand, and every
// save leaves them as they are.
#include "clock/ClockWnd.h"

namespace {

constexpr int PosMin = -2000;
constexpr int PosMax = 10000;
constexpr int DefaultPos = 100;
constexpr int DefaultFontHeight = 70;

} // namespace

BOOL CClockWnd::LoadSettings() {
    CWinApp* pApp = AfxGetApp();

    m_nPosX = pApp->GetProfileInt("Pos", "x", DefaultPos);
    m_nPosY = pApp->GetProfileInt("Pos", "y", DefaultPos);
    if (m_nPosX < PosMin || m_nPosX > PosMax)
        m_nPosX = DefaultPos;
    if (m_nPosY < PosMin || m_nPosY > PosMax)
        m_nPosY = DefaultPos;

    m_crText = static_cast<COLORREF>(pApp->GetProfileInt("Font", "color", 0xFF0000));
    m_nFontHeight = pApp->GetProfileInt("Font", "height", DefaultFontHeight);
    if (m_nFontHeight <= 10 || m_nFontHeight >= 500)
        m_nFontHeight = DefaultFontHeight;

    m_bShowDate = pApp->GetProfileInt("Date", "Show", 0);
    m_strDateFormat = pApp->GetProfileString("Date", "Format", "%#x %A");
    m_strFaceName = pApp->GetProfileString("Font", "facename", "Times New Roman");
    if (m_strFaceName.IsEmpty())
        m_strFaceName = "Times New Roman";

    m_bStrikeOut = pApp->GetProfileInt("Font", "strikeout", 0);
    m_bUnderline = pApp->GetProfileInt("Font", "underline", 0);
    m_bBold = pApp->GetProfileInt("Font", "bold", 1);
    m_bItalic = pApp->GetProfileInt("Font", "italic", 0);
    m_crSec = static_cast<COLORREF>(pApp->GetProfileInt("Sec", "color", 0xFFFF00));
    m_nInterval = pApp->GetProfileInt("Sec", "interval", 2);
    // An interval below one second is read as one: taken as it stands, 0 would ask for the
    // shortest timer and a negative one for the longest (24.8 days without a new time). Longer
    // intervals than the options dialog offers stay as stored; they only tick slowly.
    if (m_nInterval < 1)
        m_nInterval = 1;
    m_bFullDrag = pApp->GetProfileInt("Option", "FullDrag", 1);
    m_bUseBitmap = pApp->GetProfileInt("PictImage", "UseBitmap", 0);
    m_bShapePicture = pApp->GetProfileInt("PictImage", "ShapePicture", 0);
    m_strPicturePath = pApp->GetProfileString("PictImage", "Path", "");

    if (m_bmpPicture.GetSafeHandle())
        m_bmpPicture.DeleteObject();
    if (m_bUseBitmap) {
        HANDLE hImage = LoadImageA(nullptr, m_strPicturePath, IMAGE_BITMAP, 0, 0,
                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
        if (hImage)
            m_bmpPicture.Attach(hImage);
    }
    return TRUE;
}

BOOL CClockWnd::SaveSettings() {
    CWinApp* pApp = AfxGetApp();
    // A window that is gone has no position: the one saved last stays.
    if (::IsWindow(GetSafeHwnd())) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        pApp->WriteProfileInt("Pos", "x", rcWindow.left);
        pApp->WriteProfileInt("Pos", "y", rcWindow.top);
    }
    pApp->WriteProfileInt("Font", "color", static_cast<int>(m_crText));
    pApp->WriteProfileInt("Font", "height", m_nFontHeight);
    pApp->WriteProfileInt("Date", "Show", m_bShowDate);
    pApp->WriteProfileString("Font", "facename", m_strFaceName);
    pApp->WriteProfileInt("Font", "strikeout", m_bStrikeOut);
    pApp->WriteProfileInt("Font", "underline", m_bUnderline);
    pApp->WriteProfileInt("Font", "bold", m_bBold);
    pApp->WriteProfileInt("Font", "italic", m_bItalic);
    pApp->WriteProfileInt("Sec", "color", static_cast<int>(m_crSec));
    pApp->WriteProfileInt("Sec", "interval", m_nInterval);
    pApp->WriteProfileInt("PictImage", "ShapePicture", m_bShapePicture);
    pApp->WriteProfileInt("PictImage", "UseBitmap", m_bUseBitmap);
    pApp->WriteProfileString("PictImage", "Path", m_strPicturePath);
    return TRUE;
}
