/*
 * Creates the popup, gives it its region and paints its face. Create registers the window class
 * while the serial counter still has its starting value, and applies a region that is already
 * there. OnPaint opens the paint DC and hands it to OnDraw. The two palette handlers share one
 * path: OnPaletteChanged calls OnQueryNewPalette, which realizes the picture's palette and
 * repaints when entries were mapped anew.
 */
#include "shaped/RgnWnd.h"

IMPLEMENT_DYNAMIC(CRgnWnd, CWnd)

int CRgnWnd::s_nNextSerial = 4096;
CString CRgnWnd::s_strClassName;

BEGIN_MESSAGE_MAP(CRgnWnd, CWnd)
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CRgnWnd::CRgnWnd() = default;

CRgnWnd::~CRgnWnd() {
    // The last region handed to the window belongs to the window system, which deletes it with
    // the window: never delete it here.
    m_rgnWindow.Detach();
}

BOOL CRgnWnd::Create(const RECT& rect, CWnd* pParentWnd, BOOL bTopMost) {
    // The counter moves only once a window exists, so after a failed first call the next one
    // registers the class again.
    if (s_nNextSerial == 4096)
        s_strClassName =
            AfxRegisterWndClass(CS_GLOBALCLASS | CS_DBLCLKS, nullptr, nullptr, nullptr);

    if (!pParentWnd) {
        CWinThread* pThread = AfxGetThread();
        pParentWnd = pThread ? pThread->GetMainWnd() : nullptr;
    }

    const BOOL bCreated = CWnd::CreateEx(bTopMost ? WS_EX_TOPMOST : 0, s_strClassName, "RegionWnd",
                                         WS_POPUP, rect, pParentWnd, 0, nullptr);
    if (!bCreated)
        return 0;

    m_nSerial = s_nNextSerial;
    s_nNextSerial++;
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;

    if (m_rgnWindow.GetSafeHandle())
        SetWindowRgn(m_rgnWindow, TRUE);
    return bCreated;
}

void CRgnWnd::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CRgnWnd::OnDraw(CDC* pDC) {
    if (m_bmpImage.GetSafeHandle()) {
        CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        CBitmap* pOldBitmap = dcMem.SelectObject(&m_bmpImage);
        CPalette* pOldPalette = nullptr;
        if (m_palImage.GetSafeHandle()) {
            pOldPalette = pDC->SelectPalette(&m_palImage, FALSE);
            pDC->RealizePalette();
        }
        pDC->BitBlt(0, 0, m_nWidth, m_nHeight, &dcMem, 0, 0, SRCCOPY);
        if (pOldPalette)
            pDC->SelectPalette(pOldPalette, FALSE);
        // A bitmap can be selected into only one DC at a time, so m_bmpImage must leave dcMem
        // before the next paint selects it.
        dcMem.SelectObject(pOldBitmap);
        dcMem.DeleteDC();
        return;
    }
    pDC->FillSolidRect(0, 0, m_nWidth, m_nHeight, RGB(0, 0, 0));
}

LRESULT CRgnWnd::OnNcHitTest(CPoint) {
    return HTCAPTION;
}

BOOL CRgnWnd::OnQueryNewPalette() {
    if (!m_palImage.GetSafeHandle())
        return FALSE;
    CDC* pDC = GetDC();
    CPalette* pOldPalette = pDC->SelectPalette(&m_palImage, FALSE);
    const UINT nMapped = pDC->RealizePalette();
    pDC->SelectPalette(pOldPalette, FALSE);
    ReleaseDC(pDC);
    if (nMapped) {
        Invalidate(TRUE);
        return TRUE;
    }
    return FALSE;
}

void CRgnWnd::OnPaletteChanged(CWnd* pFocusWnd) {
    // Answering a change this window caused itself would realize the palette again and could go on
    // without end.
    if (pFocusWnd != this)
        OnQueryNewPalette();
}
