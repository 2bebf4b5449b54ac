// MakeRegionFromBitmap: the scan that cuts a window to the shape of a DIB section. It reads the
// pixel memory directly, row by row from the picture's top (the last stored row of a bottom-up
// section), and unites one one-pixel-high rectangle per run of kept pixels into the region.
#include "shaped/RgnWnd.h"

#include "platform/gdi/DibSection.h"

namespace {

// The value of pixel x of a stored row, as the number it is stored as.
template <int Depth> DWORD pixelAt(const BYTE* row, int x) {
    if constexpr (Depth == 1)
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    else if constexpr (Depth == 4)
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    else if constexpr (Depth == 8)
        return row[x];
    else if constexpr (Depth == 16)
        return static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
    else if constexpr (Depth == 24)
        return static_cast<DWORD>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
    else
        return static_cast<DWORD>(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                  (static_cast<DWORD>(row[4 * x + 3]) << 24));
}

// Scans every row; `addRun(left, top, right, bottom)` receives the runs in scan order. The key
// is the top-left pixel (pixel 0 of the last stored row) for nKey -1, else 0.
template <int Depth, class AddRun>
void scanRows(const BYTE* bits, int width, int height, int stride, int nKey, AddRun&& addRun) {
    const BYTE* topRow = bits + static_cast<std::ptrdiff_t>(height - 1) * stride;
    const DWORD key = nKey == -1 ? pixelAt<Depth>(topRow, 0) : 0;
    // At one bit per pixel the whole stride takes part, its filler bits included.
    const int end = Depth == 1 ? 8 * stride : width;
    for (int k = 1; k <= height; ++k) {
        const BYTE* row = bits + static_cast<std::ptrdiff_t>(height - k) * stride;
        bool inRun = false;
        int x0 = 0;
        for (int x = 0; x < end; ++x) {
            const bool kept = pixelAt<Depth>(row, x) != key;
            if (kept && !inRun) {
                inRun = true;
                x0 = x;
            } else if (!kept && inRun) {
                addRun(x0, k - 1, x, k);
                inRun = false;
            }
        }
        if (inRun)
            addRun(x0, k - 1, end, k);
    }
}

} // namespace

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
    if (nDepth != 1 && nDepth != 4 && nDepth != 8 && nDepth != 16 && nDepth != 24 && nDepth != 32)
        return FALSE;

    const BYTE* pBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    const int nStride = ds.dsBm.bmWidthBytes;
    auto addRun = [&](int left, int top, int right, int bottom) {
        rgnRect.SetRectRgn(left, top, right, bottom);
        rgnAll.CombineRgn(&rgnAll, &rgnRect, RGN_OR);
    };
    if (nHeight >= 1 && pBits) {
        switch (nDepth) {
        case 1:
            scanRows<1>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        case 4:
            scanRows<4>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        case 8:
            scanRows<8>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        case 16:
            scanRows<16>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        case 24:
            scanRows<24>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        default:
            scanRows<32>(pBits, nWidth, nHeight, nStride, nKey, addRun);
            break;
        }
    }

    // The region handed over last belongs to the window now: let go of it without deleting it.
    m_rgnWindow.Detach();
    if (m_rgnWindow.CreateRectRgn(0, 0, 0, 0)) {
        m_rgnWindow.CopyRgn(&rgnAll);
        SetWindowRgn(m_rgnWindow, TRUE);
        InvalidateRect(nullptr, TRUE);
    }
    return TRUE;
}
