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
            (f.redMask == RedMask32 && f.greenMask == GreenMask32 && f.blueMask == BlueMask32));
}

// The end of the band that starts at `band` (all of whose boxes have y1 == top): a galloping
// search from the band's start, then bisection, so a band of n boxes costs O(log n).
template <class It> It endOfBand(It band, It end, std::int32_t top) {
    std::ptrdiff_t step = 1;
    It low = band;
    while (end - low > step && low[step].y1 == top) {
        low += step;
        step *= 2;
    }
    const It high = end - low > step ? low + step : end;
    return std::partition_point(low, high, [&](const RegionBox& c) { return c.y1 == top; });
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
    if (box.empty())
        return RegionBox{0, 0, 0, 0};
    // Bands are sorted and never overlap, so the first band reaching below box.y1 is found by
    // bisection; the walk ends at the first band starting below the box. Within a band the boxes
    // are sorted by x and never overlap, so the first one reaching past box.x1 is found by
    // bisection too, and the band is left at the first box starting at or after box.x2: a fill
    // narrower than a complex clip touches only the few boxes it meets.
    const auto boxes = m_clip.boxes();
    if (boxes.empty())
        return RegionBox{0, 0, 0, 0};
    // A box holding the whole clip (a window's background) takes every clip box as it is.
    const RegionBox all = m_clip.extents();
    if (box.x1 <= all.x1 && box.y1 <= all.y1 && box.x2 >= all.x2 && box.y2 >= all.y2) {
        for (const RegionBox& c : boxes)
            visit(c);
        return all;
    }
    const auto end = boxes.end();
    auto band = std::partition_point(boxes.begin(), end,
                                     [&](const RegionBox& c) { return c.y2 <= box.y1; });
    while (band != end && band->y1 < box.y2) {
        const std::int32_t top = band->y1;
        const auto bandEnd = endOfBand(band, end, top);
        const std::int32_t y1 = std::max(top, box.y1), y2 = std::min(band->y2, box.y2);
        auto it =
            std::partition_point(band, bandEnd, [&](const RegionBox& c) { return c.x2 <= box.x1; });
        for (; it != bandEnd && it->x1 < box.x2; ++it) {
            const RegionBox r{std::max(it->x1, box.x1), y1, std::min(it->x2, box.x2), y2};
            visit(r);
            drawn = {std::min(drawn.x1, r.x1), std::min(drawn.y1, r.y1), std::max(drawn.x2, r.x2),
                     std::max(drawn.y2, r.y2)};
        }
        band = bandEnd;
    }
    if (drawn.x1 > drawn.x2)
        return RegionBox{0, 0, 0, 0};
    return drawn;
}

RegionBox Painter::fill(const RegionBox& box, COLORREF colour) {
    Bitmap& b = m_target;
    if (standard32(b)) {
        const std::uint32_t device = toDevice(colour);
        return forEachClipped(box, [&](const RegionBox& r) {
            for (int y = r.y1; y < r.y2; ++y) {
                std::uint32_t* row = reinterpret_cast<std::uint32_t*>(b.row(y));
                std::fill(row + r.x1, row + r.x2, device);
            }
        });
    }
    if (b.format.bitCount == 24)
        return forEachClipped(box, [&](const RegionBox& r) {
            for (int y = r.y1; y < r.y2; ++y) {
                BYTE* p = b.row(y) + 3 * r.x1;
                for (int x = r.x1; x < r.x2; ++x, p += 3) {
                    p[0] = GetBValue(colour);
                    p[1] = GetGValue(colour);
                    p[2] = GetRValue(colour);
                }
            }
        });
    return forEachClipped(box, [&](const RegionBox& r) {
        for (int y = r.y1; y < r.y2; ++y)
            for (int x = r.x1; x < r.x2; ++x)
                put(b, x, y, colour);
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

RegionBox Painter::blend(int x0, int y0, int width, int height, const std::uint8_t* coverage,
                         int pitch, COLORREF colour) {
    const RegionBox box{x0, y0, x0 + width, y0 + height};
    Bitmap& b = m_target;
    const int depth = b.format.bitCount;
    const bool fast32 = standard32(b);
    const std::uint8_t red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    const std::uint32_t device = toDevice(colour);
    return forEachClipped(box, [&](const RegionBox& r) {
        for (int y = r.y1; y < r.y2; ++y) {
            const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(y - y0) * pitch;
            BYTE* row = b.row(y);
            if (fast32) {
                std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(row);
                for (int x = r.x1; x < r.x2; ++x) {
                    const std::uint8_t c = src[x - x0];
                    if (c == 255) {
                        pixels[x] = device;
                    } else if (c) {
                        const std::uint32_t d = pixels[x];
                        pixels[x] =
                            (std::uint32_t(blendChannel(std::uint8_t(d >> 16), red, c)) << 16) |
                            (std::uint32_t(blendChannel(std::uint8_t(d >> 8), green, c)) << 8) |
                            blendChannel(std::uint8_t(d), blue, c);
                    }
                }
            } else if (depth == 24) {
                for (int x = r.x1; x < r.x2; ++x) {
                    const std::uint8_t c = src[x - x0];
                    if (!c)
                        continue;
                    BYTE* p = row + 3 * x;
                    p[0] = blendChannel(p[0], blue, c);
                    p[1] = blendChannel(p[1], green, c);
                    p[2] = blendChannel(p[2], red, c);
                }
            } else if (knownDepth(depth)) {
                // Masks, colour tables: through the format, to the stored value nearest the blend.
                for (int x = r.x1; x < r.x2; ++x) {
                    const std::uint8_t c = src[x - x0];
                    if (c == 255) {
                        put(b, x, y, colour);
                    } else if (c) {
                        const Quad d = colourOf(b.format, readPixel(depth, row, x));
                        const Quad q{blendChannel(d[0], blue, c), blendChannel(d[1], green, c),
                                     blendChannel(d[2], red, c), 0};
                        writePixel(depth, row, x, valueOf(b.format, q));
                    }
                }
            }
        }
    });
}

} // namespace gdi
