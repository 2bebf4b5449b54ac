// MakeRegionFromBitmap: the scan that cuts a window to the shape of a DIB section. It reads the
// pixel memory directly, row by row from the picture's top (the last stored row of a bottom-up
// section), and unites one one-pixel-high rectangle per run of kept pixels into the region.
#include "shaped/RgnWnd.h"

#include "platform/gdi/DibSection.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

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

// At 24 bits each byte is compared with the key's byte at the same place. On x86 the compiler
// makes one copy of the loop per instruction set and the loader picks the best one: with byte
// shuffles (nearly every x86-64 processor) it compares sixteen or thirty-two pixels at a time.
#if defined(__x86_64__) && defined(__GNUC__)
#define HLVRY_CLONES_FOR_SHUFFLES [[gnu::target_clones("avx2", "ssse3", "default")]]
#else
#define HLVRY_CLONES_FOR_SHUFFLES
#endif
HLVRY_CLONES_FOR_SHUFFLES void markRow24(const BYTE* row, int end, DWORD key, BYTE* kept) {
    const BYTE k0 = key & 0xFF, k1 = (key >> 8) & 0xFF, k2 = (key >> 16) & 0xFF;
    for (int x = 0; x < end; ++x)
        kept[x] = (row[3 * x] != k0) | (row[3 * x + 1] != k1) | (row[3 * x + 2] != k2);
}

// Marks which pixels of one stored row differ from the key: kept[x] becomes 1 or 0 for
// x < end. The scan then looks for runs in the marks, eight at a time.
using MarkRow = void (*)(const BYTE* row, int end, DWORD key, BYTE* kept);

template <int Depth> void markRow(const BYTE* row, int end, DWORD key, BYTE* kept) {
    if constexpr (Depth == 1) {
        // Whole bytes: the row's end is 8 x stride.
        for (int i = 0; i < end / 8; ++i) {
            const unsigned bits = key ? ~row[i] : row[i];
            for (int j = 0; j < 8; ++j)
                kept[8 * i + j] = static_cast<BYTE>((bits >> (7 - j)) & 1);
        }
    } else if constexpr (Depth == 4) {
        for (int i = 0; i < end / 2; ++i) {
            kept[2 * i] = (row[i] >> 4) != key;
            kept[2 * i + 1] = (row[i] & 0x0F) != key;
        }
        if (end & 1)
            kept[end - 1] = (row[end / 2] >> 4) != key;
    } else if constexpr (Depth == 24) {
        markRow24(row, end, key, kept);
    } else {
        for (int x = 0; x < end; ++x)
            kept[x] = pixelAt<Depth>(row, x) != key;
    }
}

// The first x from `x` on where kept[x] is not `flag`. kept holds a sentinel (neither 0 nor 1)
// at the row's end and the seven bytes after it, so eight flags are looked at a time and the
// search always stops at the end.
int nextChange(const BYTE* kept, int x, BYTE flag) {
    if (kept[x] != flag)
        return x; // short runs and gaps: the common case of a busy picture
    const std::uint64_t same = flag * 0x0101010101010101u;
    for (;; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, kept + x, sizeof word);
        if (const std::uint64_t differ = word ^ same) {
            if constexpr (std::endian::native == std::endian::little)
                return x + std::countr_zero(differ) / 8;
            else
                return x + std::countl_zero(differ) / 8;
        }
    }
}

// The pixel layouts the scan knows: how to read one pixel (for the key) and how to mark a row.
struct Layout {
    int depth;
    DWORD (*pixel)(const BYTE* row, int x);
    MarkRow mark;
};
constexpr Layout kLayouts[] = {
    {1, pixelAt<1>, markRow<1>},    {4, pixelAt<4>, markRow<4>},    {8, pixelAt<8>, markRow<8>},
    {16, pixelAt<16>, markRow<16>}, {24, pixelAt<24>, markRow<24>}, {32, pixelAt<32>, markRow<32>},
};

const Layout* layoutFor(int depth) {
    for (const Layout& layout : kLayouts)
        if (layout.depth == depth)
            return &layout;
    return nullptr;
}

// Every run of kept pixels of every row, in scan order: `addRun(x0, top, x, bottom)` with
// window row k - 1 taken from stored row H - k (the picture's top row first). The key is the
// top-left pixel (pixel 0 of the last stored row) for nKey -1, else 0. At one bit per pixel
// the whole stride takes part, its filler bits included.
template <class AddRun>
void forEachRun(const Layout& layout, const BYTE* bits, int width, int height, int stride, int nKey,
                AddRun&& addRun) {
    const MarkRow mark = layout.mark;
    const BYTE* topRow = bits + static_cast<std::ptrdiff_t>(height - 1) * stride;
    const DWORD key = nKey == -1 ? layout.pixel(topRow, 0) : 0;
    const int end = layout.depth == 1 ? 8 * stride : width;
    std::vector<BYTE> kept(static_cast<std::size_t>(end) + 8, BYTE{2});
    for (int k = 1; k <= height; ++k) {
        mark(bits + static_cast<std::ptrdiff_t>(height - k) * stride, end, key, kept.data());
        // kept[x0] is 1 and kept[x] 0 where a run starts and ends: each search starts after it.
        for (int x = nextChange(kept.data(), 0, 0); x < end;) {
            const int x0 = x;
            x = nextChange(kept.data(), x + 1, 1);
            addRun(x0, k - 1, x, k);
            if (x == end)
                break;
            x = nextChange(kept.data(), x + 1, 0);
        }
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

    const Layout* layout = layoutFor(ds.dsBmih.biBitCount);
    if (!layout)
        return FALSE;

    const BYTE* pBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    const int nStride = ds.dsBm.bmWidthBytes;
    auto addRun = [&](int left, int top, int right, int bottom) {
        rgnRect.SetRectRgn(left, top, right, bottom);
        rgnAll.CombineRgn(&rgnAll, &rgnRect, RGN_OR);
    };
    if (nHeight >= 1 && pBits)
        forEachRun(*layout, pBits, nWidth, nHeight, nStride, nKey, addRun);

    // The region handed over last belongs to the window now: let go of it without deleting it.
    m_rgnWindow.Detach();
    if (m_rgnWindow.CreateRectRgn(0, 0, 0, 0)) {
        m_rgnWindow.CopyRgn(&rgnAll);
        SetWindowRgn(m_rgnWindow, TRUE);
        InvalidateRect(nullptr, TRUE);
    }
    return TRUE;
}
