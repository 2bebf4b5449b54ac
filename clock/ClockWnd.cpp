// CClockWnd: creation, the clock text, sizing, the tick that renders the text and cuts the
// window to it, the reaction to a new system time, and the mouse (drag, double-click, menu).
// The face itself is painted by OnDraw in ClockFace.cpp; the settings travel in
// ClockSettings.cpp. Start at Create, then OnTimer.
#include "clock/ClockWnd.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CClockWnd, CRgnWnd)

BEGIN_MESSAGE_MAP(CClockWnd, CRgnWnd)
ON_WM_TIMER()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_NCRBUTTONUP()
ON_COMMAND(ID_CLOCK_OPTION, OnClockOption)
ON_COMMAND(ID_CLOCK_CLOSE, OnClockClose)
ON_WM_TIMECHANGE()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_DROPFILES()
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr int DateBufferSize = 128;
constexpr int TextLeftUpright = 8; // an upright face starts 8 pixels in; an italic one at 0
constexpr int WhiteMargin = 100;   // the white fill reaches past the text on every render

// The timer's interval in milliseconds for a setting in seconds. The product is taken in 64 bits
// so that no setting overflows it; what a UINT cannot hold is asked for as the longest interval,
// and the window system clamps every request to its own limits.
UINT TimerElapse(int nSeconds) {
    const long long nMilliseconds = static_cast<long long>(nSeconds) * 1000;
    if (nMilliseconds < 0 || nMilliseconds > static_cast<long long>(UINT_MAX))
        return UINT_MAX;
    return static_cast<UINT>(nMilliseconds);
}

// The clock's commands go to the application's main window, which acts on them.
void PostToMainWindow(UINT message, WPARAM wParam) {
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->PostMessage(message, wParam, 0);
}

} // namespace

// The values a clock has before LoadSettings replaces every setting among them.
CClockWnd::CClockWnd()
    : m_nTimerID(10), m_bShowDate(FALSE), m_nPosX(0), m_nPosY(0), m_strFaceName("Times New Roman"),
      m_nFontHeight(50), m_crText(0), m_crSec(0x00FF00), m_nInterval(2), m_bForceRender(FALSE),
      m_sizeText(320, 200), m_bStrikeOut(FALSE), m_bUnderline(FALSE), m_bBold(FALSE),
      m_bItalic(FALSE), m_bFullDrag(FALSE), m_bUseBitmap(FALSE), m_bShapePicture(FALSE),
      m_bDragging(FALSE), m_ptDragOffset(0, 0), m_nTicks(0) {}

CClockWnd::~CClockWnd() = default;

BOOL CClockWnd::Create(const RECT& rect, CWnd* pParentWnd, BOOL bTopMost) {
    const BOOL bCreated = CRgnWnd::Create(rect, pParentWnd, bTopMost);
    if (!bCreated)
        return bCreated;

    SetWindowText("Halvory");
    m_font.CreateFont(m_nFontHeight, 0, 0, 0, m_bBold ? FW_BOLD : FW_NORMAL,
                      static_cast<BYTE>(m_bItalic), static_cast<BYTE>(m_bUnderline),
                      static_cast<BYTE>(m_bStrikeOut), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                      m_strFaceName);
    if (!ResizeToText())
        return 0;

    m_nTimerID = SetTimer(m_nTimerID, TimerElapse(m_nInterval), nullptr);
    PostMessage(WM_TIMER, m_nTimerID, 0);
    return bCreated;
}

CString CClockWnd::BuildClockText() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    CString strTime;
    strTime.Format("%02d:%02d", st.wHour, st.wMinute);
    if (!m_bShowDate)
        return strTime; // the date would show nowhere: it is not formatted

    char szDate[DateBufferSize] = "";
    const crt::time_t tNow = crt::time(nullptr);
    const crt::tm* pTime = crt::localtime(&tNow);
    if (!pTime || crt::strftime(szDate, sizeof szDate, m_strDateFormat, pTime) == 0)
        szDate[0] = '\0';

    return CString(szDate) + " " + strTime;
}

BOOL CClockWnd::ResizeToText() {
    if (m_bmpText.GetSafeHandle())
        m_bmpText.DeleteObject();

    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_font);
    const CSize sizeExtent = dc.GetTextExtent(BuildClockText());
    dc.SelectObject(pOldFont);

    int nWidth = ((sizeExtent.cx + 19) / 4) * 4;
    int nHeight = sizeExtent.cy;
    if (m_bShapePicture && m_bmpPicture.GetSafeHandle()) {
        BITMAP bm;
        if (m_bmpPicture.GetBitmap(&bm)) {
            nWidth = bm.bmWidth;
            nHeight = bm.bmHeight;
        } else {
            nWidth = 2 * nWidth;
            nHeight = 2 * sizeExtent.cy;
        }
    }

    // No bitmap is larger than the largest the system makes, so neither is the window: a text
    // wider than that is cut at the right edge, as one that outgrows the bitmap between resizes
    // is, rather than leaving the clock without a bitmap.
    nWidth = std::min<int>(nWidth, MAX_BITMAP_SIDE);
    nHeight = std::min<int>(nHeight, MAX_BITMAP_SIDE);

    SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER);

    HBITMAP hBitmap = CreateDib24(dc, nWidth, nHeight);
    if (!hBitmap)
        return FALSE;
    m_bmpText.Attach(hBitmap);
    return TRUE;
}

HBITMAP CreateDib24(HDC hDC, int nWidth, int nHeight) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(((nWidth * 24 + 31) / 32) * 4 * nHeight);
    void* pBits = nullptr;
    return CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
}

BOOL CClockWnd::TextFitsBitmap(const CString& strText) {
    BITMAP bm;
    if (!m_bmpText.GetSafeHandle() || !m_bmpText.GetBitmap(&bm))
        return FALSE; // the last ResizeToText failed: try again rather than show nothing new
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_font);
    const CSize sizeExtent = dc.GetTextExtent(strText);
    dc.SelectObject(pOldFont);
    const int nLeft = m_bItalic ? 0 : TextLeftUpright;
    // A bitmap of the largest size holds what it can of a text larger still.
    return (nLeft + sizeExtent.cx <= bm.bmWidth || bm.bmWidth >= MAX_BITMAP_SIDE) &&
           (sizeExtent.cy <= bm.bmHeight || bm.bmHeight >= MAX_BITMAP_SIDE);
}

void CClockWnd::OnTimer(UINT_PTR nIDEvent) {
    const CString strNew = BuildClockText();
    if (strNew != m_strText || m_bForceRender) {
        const CString strShown = m_strText;
        m_strText = strNew;

        // A text grown wider than the bitmap (a longer date, a wider digit) would be cut at
        // its right edge: make the window fit it first, as the options dialog would. In
        // picture-shape mode the window keeps the picture's size.
        if (!(m_bShapePicture && m_bmpPicture.GetSafeHandle()) && !TextFitsBitmap(m_strText))
            ResizeToText();

        CClientDC dcClient(this);
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dcClient);
        dcMem.SetBkMode(TRANSPARENT);
        CBitmap* pOldBitmap = dcMem.SelectObject(&m_bmpText);
        CFont* pOldFont = dcMem.SelectObject(&m_font);
        dcMem.SetTextColor(RGB(0, 0, 0));

        m_sizeText = dcMem.GetTextExtent(m_strText);
        dcMem.BitBlt(0, 0, m_sizeText.cx + WhiteMargin, m_sizeText.cy + WhiteMargin, nullptr, 0, 0,
                     WHITENESS);
        dcMem.TextOut(m_bItalic ? 0 : TextLeftUpright, 0, m_strText);

        dcMem.SelectObject(pOldFont);
        dcMem.SelectObject(pOldBitmap);

        if (m_bShapePicture && m_bmpPicture.GetSafeHandle()) {
            // The shape is the picture's, which changes only before the first render and with
            // a forced one (the options dialog's): a new minute moves the text alone, and only
            // where it is repaints.
            if (m_bForceRender || strShown.IsEmpty()) {
                MakeRegionFromBitmap(&m_bmpPicture, -1);
            } else {
                InvalidateRect(ShapeTextArea(strShown), FALSE);
                InvalidateRect(ShapeTextArea(m_strText), FALSE);
            }
        } else {
            MakeRegionFromBitmap(&m_bmpText, -1);
        }

        m_bForceRender = FALSE;
        dcMem.DeleteDC();
    }

    InvalidateSeconds();
    m_nTicks++;
    CRgnWnd::OnTimer(nIDEvent);
}

void CClockWnd::OnTimeChange() {
    CRgnWnd::OnTimeChange();
    PostMessage(WM_TIMER, m_nTimerID, 0);
    m_bForceRender = TRUE;
    InvalidateRect(nullptr, FALSE);
}

void CClockWnd::OnNcLButtonDblClk(UINT, CPoint) {
    PostToMainWindow(WM_COMMAND, ID_CLOCK_OPTION);
}

void CClockWnd::OnNcRButtonUp(UINT nHitTest, CPoint point) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_CLOCK_OPTION, "Option...");
    menu.AppendMenu(MF_STRING, ID_CLOCK_CLOSE, "Close");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this, nullptr);
    CRgnWnd::OnNcRButtonUp(nHitTest, point);
    menu.DestroyMenu();
}

void CClockWnd::OnClockOption() {
    PostToMainWindow(WM_COMMAND, ID_CLOCK_OPTION);
}

void CClockWnd::OnClockClose() {
    PostToMainWindow(WM_CLOSE, 0);
}

// A close asked for from outside (the window manager's close, Alt+F4) ends the program as the
// menu's "Close" does, instead of destroying the clock and leaving the program without it.
void CClockWnd::OnClose() {
    PostToMainWindow(WM_CLOSE, 0);
}

void CClockWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (m_bFullDrag) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        m_ptDragOffset = CPoint(point.x - rcWindow.left, point.y - rcWindow.top);
        ReleaseCapture();
        SetCapture();
        m_bDragging = TRUE;
    }
    CRgnWnd::OnNcLButtonDown(nHitTest, point);
}

void CClockWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        SetWindowPos(&wndTop, ptScreen.x - m_ptDragOffset.x, ptScreen.y - m_ptDragOffset.y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    CRgnWnd::OnMouseMove(nFlags, point);
}

void CClockWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        m_bDragging = FALSE;
        ReleaseCapture();
    }
    CRgnWnd::OnLButtonUp(nFlags, point);
}

void CClockWnd::OnDropFiles(HDROP hDropInfo) {
    CRgnWnd::OnDropFiles(hDropInfo);
}
