// Where drawn text goes: RealizedFont::draw hands each glyph to a GlyphSink as an 8-bit coverage
// mask placed in device pixels, and underline and strike-out as solid rectangles. A mask from the
// default (non-anti-aliased) rendering holds only 0 and 255, and says so in `binary`, so a caller
// can copy colour without blending. clipped() cuts a mask to a clip rectangle without copying.
#pragma once

#include "platform/kernel/Types.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

struct GlyphMask {
    int left = 0; // device x of the mask's first column
    int top = 0;  // device y of the mask's first row
    int width = 0;
    int height = 0;
    int pitch = 0;                          // bytes from one row to the next
    bool binary = true;                     // every value is 0 or 255
    const std::uint8_t* coverage = nullptr; // row-major, 0 = untouched .. 255 = fully covered

    const std::uint8_t* row(int r) const {
        return coverage + static_cast<std::ptrdiff_t>(r) * pitch;
    }
    bool empty() const { return width <= 0 || height <= 0; }

    // The part of the mask inside `clip` (right and bottom exclusive); empty when they miss.
    GlyphMask clipped(const RECT& clip) const {
        GlyphMask m = *this;
        const long l = std::max<long>(left, clip.left), t = std::max<long>(top, clip.top);
        const long r = std::min<long>(static_cast<long>(left) + width, clip.right);
        const long b = std::min<long>(static_cast<long>(top) + height, clip.bottom);
        if (l >= r || t >= b) {
            m.width = m.height = 0;
            return m;
        }
        m.coverage = row(static_cast<int>(t - top)) + (l - left);
        m.left = static_cast<int>(l);
        m.top = static_cast<int>(t);
        m.width = static_cast<int>(r - l);
        m.height = static_cast<int>(b - t);
        return m;
    }
};

class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    // One glyph's coverage; the data lives only for the duration of the call.
    virtual void mask(const GlyphMask& mask) = 0;
    // A solid rectangle (right and bottom exclusive): underline and strike-out.
    virtual void rectangle(const RECT& rect) = 0;
};

} // namespace gdi
