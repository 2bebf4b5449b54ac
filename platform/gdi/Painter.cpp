#include "platform/gdi/Painter.h"

#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <climits>

namespace gdi {

namespace {

std::uint32_t toDevice(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// The palette entry closest to `c`, for drawing into palette bitmaps.
int nearestIndex(const Bitmap& b, COLORREF c) {
    int best = 0;
    long bestDistance = LONG_MAX;
    for (std::size_t i = 0; i < b.colours.size(); ++i) {
        const auto& q = b.colours[i];
        const long dr = q[2] - GetRValue(c), dg = q[1] - GetGValue(c), db = q[0] - GetBValue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A channel of 0..255 placed in the bits of `mask`, and back.
std::uint32_t encode(BYTE value, std::uint32_t mask) {
    if (!mask)
        return 0;
    const int shift = __builtin_ctz(mask);
    const std::uint32_t max = mask >> shift;
    return ((static_cast<std::uint32_t>(value) * max + 127) / 255) << shift;
}

BYTE decode(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask)
        return 0;
    const int shift = __builtin_ctz(mask);
    const std::uint32_t max = mask >> shift;
    return static_cast<BYTE>(((pixel & mask) >> shift) * 255 / max);
}

// The channel masks of a 16 or 32-bit bitmap: its own, or 5-5-5 and 8-8-8.
void masksOf(const Bitmap& b, std::uint32_t& r, std::uint32_t& g, std::uint32_t& bl) {
    if (b.masks[0] && b.masks[1] && b.masks[2]) {
        r = b.masks[0];
        g = b.masks[1];
        bl = b.masks[2];
    } else if (b.bitCount == 16) {
        r = 0x7C00;
        g = 0x03E0;
        bl = 0x001F;
    } else {
        r = 0x00FF0000;
        g = 0x0000FF00;
        bl = 0x000000FF;
    }
}

std::uint32_t packed(const Bitmap& b, COLORREF c) {
    std::uint32_t r, g, bl;
    masksOf(b, r, g, bl);
    return encode(GetRValue(c), r) | encode(GetGValue(c), g) | encode(GetBValue(c), bl);
}

COLORREF unpacked(const Bitmap& b, std::uint32_t v) {
    std::uint32_t r, g, bl;
    masksOf(b, r, g, bl);
    return RGB(decode(v, r), decode(v, g), decode(v, bl));
}

bool standard32(const Bitmap& b) {
    return !b.masks[0] ||
           (b.masks[0] == 0x00FF0000 && b.masks[1] == 0x0000FF00 && b.masks[2] == 0xFF);
}

} // namespace

void Painter::put(Bitmap& b, int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
        return;
    BYTE* row = b.row(y);
    switch (b.bitCount) {
    case 32:
        reinterpret_cast<std::uint32_t*>(row)[x] = standard32(b) ? toDevice(c) : packed(b, c);
        break;
    case 24:
        row[3 * x] = GetBValue(c);
        row[3 * x + 1] = GetGValue(c);
        row[3 * x + 2] = GetRValue(c);
        break;
    case 16: {
        const auto v = static_cast<std::uint16_t>(packed(b, c));
        row[2 * x] = static_cast<BYTE>(v & 0xFF);
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case 8:
        row[x] = static_cast<BYTE>(nearestIndex(b, c));
        break;
    case 4: {
        const int i = nearestIndex(b, c) & 0xF;
        BYTE& byte = row[x / 2];
        byte = (x % 2) ? static_cast<BYTE>((byte & 0xF0) | i)
                       : static_cast<BYTE>((byte & 0x0F) | (i << 4));
        break;
    }
    case 1: {
        // Device monochrome: white is 1; DIBs map through their two colours.
        const bool one = b.colours.size() >= 2 ? nearestIndex(b, c) == 1 : c == RGB(255, 255, 255);
        BYTE& byte = row[x / 8];
        const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
        byte = one ? static_cast<BYTE>(byte | bit) : static_cast<BYTE>(byte & ~bit);
        break;
    }
    default:
        break;
    }
}

COLORREF Painter::get(const Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
        return 0xFFFFFFFF;
    const BYTE* row = b.row(y);
    auto fromTable = [&](int i) -> COLORREF {
        if (i < 0 || static_cast<std::size_t>(i) >= b.colours.size())
            return 0;
        const auto& q = b.colours[static_cast<std::size_t>(i)];
        return RGB(q[2], q[1], q[0]);
    };
    switch (b.bitCount) {
    case 32: {
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        if (!standard32(b))
            return unpacked(b, v);
        return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
    }
    case 24:
        return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 16:
        return unpacked(b, static_cast<std::uint32_t>(row[2 * x] | (row[2 * x + 1] << 8)));
    case 8:
        return fromTable(row[x]);
    case 4:
        return fromTable((x % 2) ? row[x / 2] & 0xF : row[x / 2] >> 4);
    case 1: {
        const int bit = (row[x / 8] >> (7 - x % 8)) & 1;
        if (b.colours.size() >= 2)
            return fromTable(bit);
        return bit ? RGB(255, 255, 255) : 0;
    }
    default:
        return 0;
    }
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
            if (b.bitCount == 32 && standard32(b)) {
                std::uint32_t* row = reinterpret_cast<std::uint32_t*>(b.row(y));
                std::fill(row + r.x1, row + r.x2, device);
            } else if (b.bitCount == 24) {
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
