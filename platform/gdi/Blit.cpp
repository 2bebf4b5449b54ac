/*
 * Copies a box of pixels from one device context to another, with scaling, mirroring and a raster
 * operation. BitBlt and StretchBlt both end in blit(), which brings the two boxes to device
 * coordinates, cuts the destination to the clip region and takes the clip's boxes one at a time.
 * For each box it tries the ways to copy from the narrowest to the most general: whole rows as
 * bytes, rows converted unscaled, rows converted and scaled, then pixel by pixel. The order
 * matters, as the later tests count on the earlier ones having failed.
 */
#include "platform/gdi/Blit.h"

#include "platform/gdi/Fill.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/gdi/internal/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using gdi::Bitmap;
using gdi::DeviceContext;
using gdi::Painter;
using gdi::RegionBox;

// Any other code counts as needing a source, even one this system does not know; blit() refuses
// those afterwards.
bool needsSource(DWORD rop) {
    return rop != WHITENESS && rop != BLACKNESS && rop != PATCOPY;
}

// A monochrome device bitmap shows its 0 bits in the destination's text colour and its 1 bits in
// the background colour, as blits always did; every other source shows its own colours.
bool monochromeDevice(const Bitmap& b) {
    return b.format.bitCount == 1 && !b.isDib;
}

// The colour a source pixel stands for.
COLORREF sourceColour(const Bitmap& src, int x, int y, const DeviceContext& dst) {
    if (monochromeDevice(src))
        return gdi::readPixel(1, src.row(y), x) ? dst.bkColour : dst.textColour;
    return Painter::get(src, x, y);
}

// Device pixels have red in the high byte and a COLORREF has it in the low one: 0x00FF8000 becomes
// 0x000080FF.
COLORREF fromDevice(std::uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}

// blit() lets only the five operations named here through, so the default is not reached.
COLORREF combine(DWORD rop, COLORREF s, COLORREF d) {
    switch (rop) {
    case SRCCOPY:
        return s;
    case NOTSRCCOPY:
        // The complement also sets the bits above the colour, which the mask takes off again.
        return ~s & gdi::ColourMask;
    case SRCAND:
        return s & d;
    case SRCPAINT:
        return s | d;
    case SRCINVERT:
        return (s ^ d) & gdi::ColourMask;
    default:
        return s;
    }
}

void store(Bitmap& dst, int x, int y, COLORREF c, const DeviceContext& context) {
    if (monochromeDevice(dst)) {
        // Into monochrome: the background colour becomes white (1), every other colour black.
        Painter::put(dst, x, y, c == context.bkColour ? RGB(255, 255, 255) : 0);
        return;
    }
    Painter::put(dst, x, y, c);
}

// Copies whole rows between bitmaps of the same plain layout.
bool fastCopy(Bitmap& dst, const Bitmap& src, const RegionBox& r, int dx, int dy) {
    // Each refusal comes before a pixel is written, so the caller can go on to another way of
    // copying. Here dx and dy lead from a destination coordinate to its source one: a box going
    // from column 3 to column 10 has dx = -7.
    const gdi::PixelFormat &to = dst.format, &from = src.format;
    if (to.bitCount != from.bitCount || (to.bitCount != 32 && to.bitCount != 24))
        return false;
    if (to.bitCount == 32 && (to.redMask != from.redMask || to.greenMask != from.greenMask ||
                              to.blueMask != from.blueMask))
        return false;
    const int bpp = to.bitCount / 8;
    for (int y = r.y1; y < r.y2; ++y)
        std::memmove(dst.row(y) + r.x1 * bpp, src.row(y + dy) + (r.x1 + dx) * bpp,
                     static_cast<std::size_t>(r.x2 - r.x1) * bpp);
    return true;
}

// Copies without scaling from a colour source: each source row is converted to device pixels
// at once, then combined and stored pixel by pixel.
void convertedCopy(Bitmap& dst, const Bitmap& src, const RegionBox& r, int dx, int dy, DWORD rop,
                   const DeviceContext& context, std::vector<std::uint32_t>& row) {
    // The buffer is the caller's, so one blit uses it again from box to box.
    row.resize(static_cast<std::size_t>(r.x2 - r.x1));
    for (int y = r.y1; y < r.y2; ++y) {
        gdi::convertRowTo32(src.format, src.row(y + dy), r.x1 + dx, r.x2 - r.x1, row.data());
        for (int x = r.x1; x < r.x2; ++x) {
            const COLORREF s = fromDevice(row[static_cast<std::size_t>(x - r.x1)]);
            // The two plain copies ignore what is there, so the destination is read only for the
            // operations that mix it in.
            const COLORREF d = rop == SRCCOPY || rop == NOTSRCCOPY ? 0 : Painter::get(dst, x, y);
            store(dst, x, y, combine(rop, s, d), context);
        }
    }
}

// 32 bits in the device layout, 0x00RRGGBB, as window surfaces are.
bool deviceLayout32(const Bitmap& b) {
    // A red mask of 0 stands for the default layout, so the other masks are not looked at then.
    const gdi::PixelFormat& f = b.format;
    return f.bitCount == 32 &&
           (!f.redMask || (f.redMask == gdi::RedMask32 && f.greenMask == gdi::GreenMask32 &&
                           f.blueMask == gdi::BlueMask32));
}

// Where a scaled blit reads for each destination pixel: the source column or row of a
// destination one, counted from the destination box's start (-1 where the source has none).
struct ScaledAxis {
    int start, length, sourceStart, sourceLength, sourceLimit;
    bool flip;
    int at(int destination) const {
        // Rounds down: with start 10, length 4 and sourceLength 8, destination 12 reads 2 * 8 / 4
        // = 4, or 8 - 1 - 4 = 3 when flipped. The length must not be 0, which blit() sees to by
        // returning early.
        int f = ((destination - start) * sourceLength) / length;
        if (flip)
            f = sourceLength - 1 - f;
        const int s = sourceStart + f;
        return s < 0 || s >= sourceLimit ? -1 : s;
    }
};

// A scaled SRCCOPY from a colour source into the device layout: each source row read is
// converted to device pixels once, and the destination's columns pick from it.
void scaledCopy(Bitmap& dst, const Bitmap& src, const RegionBox& r, const ScaledAxis& across,
                const ScaledAxis& down, std::vector<std::uint32_t>& row,
                std::vector<int>& columns) {
    columns.resize(static_cast<std::size_t>(r.x2 - r.x1));
    // The range of source columns really used, so only that part of a row is converted. It starts
    // out empty, and stays so when no destination column has a source.
    int first = src.width, last = -1;
    for (int px = r.x1; px < r.x2; ++px) {
        const int sx = across.at(px);
        columns[static_cast<std::size_t>(px - r.x1)] = sx;
        if (sx >= 0) {
            first = std::min(first, sx);
            last = std::max(last, sx);
        }
    }
    if (last < first)
        return;
    row.resize(static_cast<std::size_t>(last - first + 1));
    // The source row now in the buffer. When a picture is enlarged three times, three destination
    // rows in turn share one conversion.
    int converted = -1;
    for (int py = r.y1; py < r.y2; ++py) {
        const int sy = down.at(py);
        if (sy < 0)
            continue;
        if (sy != converted) {
            gdi::convertRowTo32(src.format, src.row(sy), first, last - first + 1, row.data());
            converted = sy;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(dst.row(py)) + r.x1;
        // A column marked -1 keeps the pixel the destination had.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] >= 0)
                out[i] = row[static_cast<std::size_t>(columns[i] - first)] & gdi::ColourMask;
    }
}

bool blit(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, int sw,
          int sh, DWORD rop) {
    DeviceContext* dst = DeviceContext::from(destination);
    if (!dst)
        return false;
    // Comes before the source is looked at, so these operations work with a null source context.
    if (!needsSource(rop))
        return PatBlt(destination, x, y, width, height, rop) != FALSE;
    DeviceContext* srcContext = DeviceContext::from(source);
    if (!srcContext || !dst->target() || !srcContext->target())
        return false;
    if (rop != SRCCOPY && rop != NOTSRCCOPY && rop != SRCAND && rop != SRCPAINT && rop != SRCINVERT)
        return false;
    Bitmap& out = *dst->target();
    const Bitmap& in = *srcContext->target();
    const POINT o = dst->origin();
    const POINT so = srcContext->origin();
    // Destination box in device coordinates, normalised; a negative size mirrors.
    const bool flipX = (width < 0) != (sw < 0);
    // Worked out while sw and sh still have their signs, which are dropped below. Two negative
    // sizes cancel out and mirror nothing.
    const bool flipY = (height < 0) != (sh < 0);
    // A negative size reaches back from the starting point: x1 = 10 with width -4 gives the box
    // from 6 to 10.
    int x1 = x + o.x, y1 = y + o.y, x2 = x1 + width, y2 = y1 + height;
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    int sx1 = sx + so.x, sy1 = sy + so.y;
    // The same for the source: 20 with a size of -5 becomes 15 with a size of 5.
    if (sw < 0) {
        sx1 += sw;
        sw = -sw;
    }
    if (sh < 0) {
        sy1 += sh;
        sh = -sh;
    }
    const int dw = x2 - x1, dh = y2 - y1;
    // An empty box is a success with nothing drawn, and the divisions in ScaledAxis never meet a
    // length of 0.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return true;
    const bool oneToOne = dw == sw && dh == sh && !flipX && !flipY;

    gdi::Region clip = dst->clip();
    gdi::Region::intersect(clip, RegionBox{x1, y1, x2, y2}, clip);
    // The source's bounds, moved to the destination: with x1 = 100, sx1 = 10 and a source 64 wide,
    // columns 90 to 154. The unscaled copies test no coordinates themselves and need this cut; the
    // scaled ones skip what ScaledAxis marks -1.
    if (oneToOne) {
        // Only where the source exists.
        gdi::Region::intersect(
            clip, RegionBox{x1 - sx1, y1 - sy1, x1 - sx1 + in.width, y1 - sy1 + in.height}, clip);
    }
    std::vector<std::uint32_t> row;
    std::vector<int> columns;
    const ScaledAxis across{x1, dw, sx1, sw, in.width, flipX};
    const ScaledAxis down{y1, dh, sy1, sh, in.height, flipY};
    for (const RegionBox& r : clip.boxes()) {
        dst->noteDrawn(r);
        if (oneToOne && rop == SRCCOPY && fastCopy(out, in, r, sx1 - x1, sy1 - y1))
            continue;
        // A monochrome device source is kept out because its colours come from the destination
        // context, which the row conversion is not given.
        if (oneToOne && !monochromeDevice(in)) {
            convertedCopy(out, in, r, sx1 - x1, sy1 - y1, rop, *dst, row);
            continue;
        }
        // scaledCopy() writes 32-bit pixels straight into the row, so another destination layout,
        // or an operation that mixes colours, goes to the loop below.
        if (rop == SRCCOPY && !monochromeDevice(in) && deviceLayout32(out)) {
            scaledCopy(out, in, r, across, down, row, columns);
            continue;
        }
        // Takes what is left, such as monochrome device sources at any scale; unscaled, at() just
        // shifts the coordinate.
        for (int py = r.y1; py < r.y2; ++py) {
            const int srcY = down.at(py);
            if (srcY < 0)
                continue;
            for (int px = r.x1; px < r.x2; ++px) {
                const int srcX = across.at(px);
                if (srcX < 0)
                    continue;
                const COLORREF s = sourceColour(in, srcX, srcY, *dst);
                const COLORREF d =
                    rop == SRCCOPY || rop == NOTSRCCOPY ? 0 : Painter::get(out, px, py);
                store(out, px, py, combine(rop, s, d), *dst);
            }
        }
    }
    return true;
}

} // namespace

// One size serves both boxes, so their signs agree and the copy is neither scaled nor mirrored,
// even with a negative width.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    return blit(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop)
               ? TRUE
               : FALSE;
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    return blit(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                sourceHeight, rop)
               ? TRUE
               : FALSE;
}
