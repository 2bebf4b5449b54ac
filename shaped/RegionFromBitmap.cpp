// MakeRegionFromBitmap: the scan that cuts a window to the shape of a DIB section. It reads the
// pixel memory directly, row by row from the picture's top (the last stored row of a bottom-up
// section), and unites one one-pixel-high rectangle per run of kept pixels into the region.
// Which pixels of a row are kept, and where its runs are, ForEachDibRowRun finds. Where the
// display blends, the window system smooths the region's edges with the text drawn into the
// bitmap (SmoothWindowRgn); a picture keeps its hard outline.
#include "shaped/RgnWnd.h"

BOOL CRgnWnd::MakeRegionFromBitmap(CBitmap* pBitmap, int nKey) {
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return FALSE;
    DIBSECTION ds;
    if (pBitmap->GetObject(sizeof(DIBSECTION), &ds) != static_cast<int>(sizeof(DIBSECTION)))
        return FALSE;

    CRgn rgnRect;
    CRgn rgnAll;
    rgnRect.CreateRectRgn(0, 0, 0, 0);
    rgnAll.CreateRectRgn(0, 0, 0, 0);

    const int nWidth = ds.dsBmih.biWidth;
    const int nHeight = ds.dsBmih.biHeight;
    m_nWidth = nWidth;
    m_nHeight = nHeight;

    const int nDepth = ds.dsBmih.biBitCount;
    if (!IsDibDepth(nDepth))
        return FALSE;

    const BYTE* pBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    const int nStride = ds.dsBm.bmWidthBytes;
    if (nHeight >= 1 && pBits) {
        // Window row k - 1 comes from stored row H - k: the picture's top row first. The key is
        // the top-left pixel (pixel 0 of the last stored row) for nKey -1, else 0.
        auto storedRow = [&](int k) {
            return pBits + static_cast<std::ptrdiff_t>(nHeight - k) * nStride;
        };
        const DWORD dwKey = nKey == -1 ? GetDibRowPixel(nDepth, storedRow(1), 0) : 0;
        // At one bit per pixel the whole stride takes part, its filler bits included.
        const int nEnd = nDepth == 1 ? 8 * nStride : nWidth;
        for (int k = 1; k <= nHeight; ++k) {
            // Each run of kept pixels becomes one one-pixel-high rectangle of row k - 1.
            ForEachDibRowRun(nDepth, storedRow(k), nEnd, dwKey, [&](int nLeft, int nRight) {
                rgnRect.SetRectRgn(nLeft, k - 1, nRight, k);
                rgnAll.CombineRgn(&rgnAll, &rgnRect, RGN_OR);
            });
        }
    }

    // The region handed over last belongs to the window now: let go of it without deleting it.
    m_rgnWindow.Detach();
    if (m_rgnWindow.CreateRectRgn(0, 0, 0, 0)) {
        m_rgnWindow.CopyRgn(&rgnAll);
        SetWindowRgn(m_rgnWindow, TRUE);
        SmoothWindowRgn(m_hWnd, static_cast<HBITMAP>(pBitmap->GetSafeHandle()));
        InvalidateRect(nullptr, TRUE);
    }
    return TRUE;
}
