#include "platform/gdi/internal/Painter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/Bitmap.h"

#include <algorithm>

namespace gdi {

namespace {

std::uint32_t toDevice(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

Quad quadOf(COLORREF c) {
    return {GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

// 32 bits in the device layout, 0x00RRGGBB: a colour is stored as it is.
bool standard32(const Bitmap& b) {
    const PixelFormat& f = b.format;
    return f.bitCount == 32 &&
           (!f.redMask ||
            (f.redMask == kRedMask32 && f.greenMask == kGreenMask32 && f.blueMask == kBlueMask32));
}

} // namespace

void Painter::put(Bitmap& b, int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
        return;
    if (standard32(b)) {
        reinterpret_cast<std::uint32_t*>(b.row(y))[x] = toDevice(c);
        return;
    }
    writePixel(b.format.bitCount, b.row(y), x, valueOf(b.format, quadOf(c)));
}

COLORREF Painter::get(const Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
        return CLR_INVALID;
    if (!knownDepth(b.format.bitCount))
        return 0;
    const Quad q = colourOf(b.format, readPixel(b.format.bitCount, b.row(y), x));
    return RGB(q[2], q[1], q[0]);
}

template <class Visit> RegionBox Painter::forEachClipped(const RegionBox& box, Visit&& visit) {
    RegionBox drawn{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    // Bands are sorted and never overlap, so the first band reaching below box.y1 is found by
    // bisection; the walk ends at the first band starting below the box.
    const auto boxes = m_clip.boxes();
    const auto first = std::partition_point(boxes.begin(), boxes.end(),
                                            [&](const RegionBox& c) { return c.y2 <= box.y1; });
    for (auto it = first; it != boxes.end(); ++it) {
        const RegionBox& c = *it;
        if (c.y1 >= box.y2)
            break;
        const RegionBox r{std::max(c.x1, box.x1), std::max(c.y1, box.y1), std::min(c.x2, box.x2),
                          std::min(c.y2, box.y2)};
        if (r.x1 >= r.x2 || r.y1 >= r.y2)
            continue;
        visit(r);
        drawn = {std::min(drawn.x1, r.x1), std::min(drawn.y1, r.y1), std::max(drawn.x2, r.x2),
                 std::max(drawn.y2, r.y2)};
    }
    if (drawn.x1 > drawn.x2)
        return RegionBox{0, 0, 0, 0};
    return drawn;
}

RegionBox Painter::fill(const RegionBox& box, COLORREF colour) {
    Bitmap& b = m_target;
    const std::uint32_t device = toDevice(colour);
    return forEachClipped(box, [&](const RegionBox& r) {
        for (int y = r.y1; y < r.y2; ++y) {
            if (standard32(b)) {
                std::uint32_t* row = reinterpret_cast<std::uint32_t*>(b.row(y));
                std::fill(row + r.x1, row + r.x2, device);
            } else if (b.format.bitCount == 24) {
                BYTE* p = b.row(y) + 3 * r.x1;
                for (int x = r.x1; x < r.x2; ++x, p += 3) {
                    p[0] = GetBValue(colour);
                    p[1] = GetGValue(colour);
                    p[2] = GetRValue(colour);
                }
            } else {
                for (int x = r.x1; x < r.x2; ++x)
                    put(b, x, y, colour);
            }
        }
    });
}

RegionBox Painter::mask(int x0, int y0, int width, int height, const std::uint8_t* coverage,
                        int pitch, COLORREF colour) {
    const RegionBox box{x0, y0, x0 + width, y0 + height};
    Bitmap& b = m_target;
    return forEachClipped(box, [&](const RegionBox& r) {
        for (int y = r.y1; y < r.y2; ++y) {
            const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(y - y0) * pitch;
            for (int x = r.x1; x < r.x2; ++x)
                if (src[x - x0])
                    put(b, x, y, colour);
        }
    });
}

} // namespace gdi
