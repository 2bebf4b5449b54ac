// The clock's face, CClockWnd::OnDraw. Colour mode fills the glyphs with the text colour and a
// soft band in the seconds colour whose centre follows the seconds; picture-scroll mode shows the
// picture twice side by side with the seam moving with the seconds; picture-shape mode shows
// the picture whole with the clock text over it. The window region limits what is seen, so
// every mode paints plain rectangles. A tick invalidates only what the seconds move
// (InvalidateSeconds), and the window system clips each paint to that: the face is painted
// whole and drawn where it changes.
#include "clock/ClockWnd.h"

namespace {

constexpr int Percent = 100;
constexpr int SecondsPerMinute = 60;

// One of the band's five layers: its half width and how much of the seconds colour it holds.
struct BandLayer {
    int nHalfWidth;
    int nSec;   // parts of the seconds colour
    int nText;  // parts of the text colour
    int nParts; // the divisor, nSec + nText
};

constexpr BandLayer Band[] = {
    {20, 1, 3, 4}, {12, 1, 1, 2}, {8, 5, 3, 8}, {5, 3, 1, 4}, {1, 1, 0, 1},
};

COLORREF Blend(COLORREF crText, COLORREF crSec, const BandLayer& layer) {
    auto channel = [&](int nShift) {
        const int nT = (crText >> nShift) & 0xFF;
        const int nS = (crSec >> nShift) & 0xFF;
        return static_cast<COLORREF>((layer.nSec * nS + layer.nText * nT) / layer.nParts) << nShift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The percentage of the minute gone, from the run time's clock: 0 for second 0, 98 for 59.
int MinutePercent() {
    const crt::time_t tNow = crt::time(nullptr);
    const crt::tm* pTime = crt::localtime(&tNow);
    const int nSec = pTime ? pTime->tm_sec : 0;
    return (nSec * Percent) / SecondsPerMinute;
}

constexpr int BandHalfWidth = Band[0].nHalfWidth;

BOOL Holds(const CRect& rcOuter, const CRect& rcInner) {
    return rcInner.IsRectEmpty() ||
           (rcOuter.left <= rcInner.left && rcOuter.top <= rcInner.top &&
            rcOuter.right >= rcInner.right && rcOuter.bottom >= rcInner.bottom);
}

} // namespace

void CClockWnd::OnDraw(CDC* pDC) {
    const int nPercent = MinutePercent();
    PaintFace(pDC, nPercent);
    KeepSecondsWhole(pDC, nPercent);
}

void CClockWnd::PaintFace(CDC* pDC, int nPercent) {
    if (!m_bmpPicture.GetSafeHandle()) {
        pDC->FillSolidRect(0, 0, m_nWidth, m_nHeight, m_crText);
        if (m_crSec == m_crText)
            return;
        const int nCentre = (nPercent * m_nWidth) / Percent;
        for (const BandLayer& layer : Band) {
            const COLORREF cr = layer.nText ? Blend(m_crText, m_crSec, layer) : m_crSec;
            pDC->FillSolidRect(nCentre - layer.nHalfWidth, 0, 2 * layer.nHalfWidth, m_nHeight, cr);
        }
        return;
    }

    BITMAP bm;
    if (!m_bmpPicture.GetBitmap(&bm))
        return;
    CClientDC dcClient(this);
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dcClient);
    CBitmap* pOldBitmap = dcMem.SelectObject(&m_bmpPicture);

    if (m_bShapePicture) {
        CFont* pOldFont = pDC->SelectObject(&m_font);
        const CSize sizeZero = pDC->GetTextExtent("00:00", 5);
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
        pDC->BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
        pDC->TextOut((bm.bmWidth - sizeZero.cx) / 2, (bm.bmHeight - sizeZero.cy) / 2, m_strText);
        pDC->SelectObject(pOldFont);
    } else {
        const int nOffset = m_crText != m_crSec ? (nPercent * m_sizeText.cx) / Percent : 0;
        pDC->SetStretchBltMode(COLORONCOLOR);
        pDC->StretchBlt(nOffset - m_sizeText.cx, 0, m_sizeText.cx, m_sizeText.cy, &dcMem, 0, 0,
                        bm.bmWidth, bm.bmHeight, SRCCOPY);
        pDC->StretchBlt(nOffset, 0, m_sizeText.cx, m_sizeText.cy, &dcMem, 0, 0, bm.bmWidth,
                        bm.bmHeight, SRCCOPY);
    }

    dcMem.SelectObject(pOldBitmap);
    dcMem.DeleteDC();
}

CRect CClockWnd::SecondsArea(int nPercent) const {
    const CRect rcFace(0, 0, m_nWidth, m_nHeight);
    if (nPercent < 0)
        return rcFace;
    if (m_crSec == m_crText || (m_bmpPicture.GetSafeHandle() && m_bShapePicture))
        return CRect(0, 0, 0, 0);
    if (m_bmpPicture.GetSafeHandle())
        return rcFace; // the scrolled picture moves everywhere
    const int nCentre = (nPercent * m_nWidth) / Percent;
    return CRect(nCentre - BandHalfWidth, 0, nCentre + BandHalfWidth, m_nHeight);
}

void CClockWnd::InvalidateSeconds() {
    const int nPercent = MinutePercent();
    if (nPercent == m_nPercentShown)
        return;
    InvalidateRect(SecondsArea(m_nPercentShown), FALSE);
    InvalidateRect(SecondsArea(nPercent), FALSE);
}

CRect CClockWnd::ShapeTextArea(const CString& strText) {
    BITMAP bm;
    if (!m_bmpPicture.GetBitmap(&bm))
        return CRect(0, 0, 0, 0);
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_font);
    const CSize sizeZero = dc.GetTextExtent("00:00", 5);
    const CSize sizeText = dc.GetTextExtent(strText);
    dc.SelectObject(pOldFont);
    const int nLeft = (bm.bmWidth - sizeZero.cx) / 2;
    const int nTop = (bm.bmHeight - sizeZero.cy) / 2;
    // An italic's slant, or a glyph of another face reaching past the cell, stays within a
    // cell's height to the sides and half of it above and below.
    const int nMargin = sizeZero.cy;
    return CRect(nLeft - nMargin, nTop - nMargin / 2, nLeft + sizeText.cx + nMargin,
                 nTop + sizeText.cy + nMargin / 2);
}

void CClockWnd::KeepSecondsWhole(CDC* pDC, int nPercent) {
    // Only a paint of the window changes what the window shows.
    if (!pDC->IsKindOf(RUNTIME_CLASS(CPaintDC)))
        return;
    // The face outside this paint's area still shows the seconds where the last paint put
    // them. If they moved and this paint did not reach all of their old and new places (a part
    // of the window uncovered, or a second turned between the tick and its paint), those are
    // invalidated: the next paint, at once, moves them everywhere. The places count within
    // the client area, where they can be painted.
    const CRect rcPaint = static_cast<CPaintDC*>(pDC)->m_ps.rcPaint;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcOld, rcNew;
    rcOld.IntersectRect(SecondsArea(m_nPercentShown), rcClient);
    rcNew.IntersectRect(SecondsArea(nPercent), rcClient);
    if (nPercent != m_nPercentShown && !(Holds(rcPaint, rcOld) && Holds(rcPaint, rcNew))) {
        InvalidateRect(rcOld, FALSE);
        InvalidateRect(rcNew, FALSE);
    }
    m_nPercentShown = nPercent;
}
