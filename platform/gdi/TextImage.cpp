// Recording texts drawn into a bitmap and rendering them again smooth: each glyph's grey mask is
// laid over the coverage (a + b - ab, so touching glyphs add up to full cover, never past it),
// clipped to where the text could reach when it was drawn.
#include "platform/gdi/internal/TextImage.h"

#include "platform/gdi/internal/GlyphSink.h"
#include "platform/gdi/internal/RealizedFont.h"

#include <algorithm>

namespace gdi {

namespace {

// Draws one text's glyphs and lines into a shared Coverage. Writes go unchecked into its values,
// so the clip must lie within the mask.
class CoverageSink final : public GlyphSink {
public:
    CoverageSink(Coverage& out, const RECT& clip) : m_out(out), m_clip(clip) {}

    void mask(const GlyphMask& whole) override {
        const GlyphMask m = whole.clipped(m_clip);
        // A glyph wholly clipped away comes back with zero width and height, so its box is empty,
        // the ink stays as it was and the loop does not run.
        m_out.inked({m.left, m.top, m.left + m.width, m.top + m.height});
        for (int r = 0; r < m.height; ++r) {
            const std::uint8_t* src = m.row(r);
            std::uint8_t* dst = row(m.top + r) + m.left;
            // Two half-covered layers of 128 give 128 + 128 - 16384 / 255 = 192; once a pixel is
            // at 255 it stays there.
            for (int c = 0; c < m.width; ++c)
                dst[c] = static_cast<std::uint8_t>(dst[c] + src[c] - dst[c] * src[c] / 255);
        }
    }

    void rectangle(const RECT& r) override {
        const long left = std::max(r.left, m_clip.left), right = std::min(r.right, m_clip.right);
        const long top = std::max(r.top, m_clip.top), bottom = std::min(r.bottom, m_clip.bottom);
        m_out.inked({static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)});
        // A rectangle that misses the clip sideways has right <= left, which would make the fill's
        // range invalid, hence the test.
        for (long y = top; y < bottom; ++y)
            if (left < right)
                std::fill(row(static_cast<int>(y)) + left, row(static_cast<int>(y)) + right, 255);
    }

private:
    std::uint8_t* row(int y) {
        return m_out.values.data() + static_cast<std::size_t>(y) * m_out.width;
    }
    Coverage& m_out;
    RECT m_clip;
};

} // namespace

void TextImage::add(Text text) {
    if (!m_known)
        return;
    // At the limit the new text is not stored; the record goes to lose() instead.
    if (m_texts.size() >= MaxTexts) {
        lose();
        return;
    }
    m_texts.push_back(std::move(text));
}

Coverage TextImage::smoothCoverage(int width, int height) const {
    Coverage out;
    // The result then keeps width and height 0 and no values.
    if (!m_known || width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.values.assign(static_cast<std::size_t>(width) * height, 0);
    for (const Text& text : m_texts) {
        // Bounds every write to the mask: at width 100, a clip from -5 to 130 becomes 0 to 100.
        const RECT clip{std::max(text.clip.x1, 0), std::max(text.clip.y1, 0),
                        std::min(text.clip.x2, width), std::min(text.clip.y2, height)};
        if (clip.left >= clip.right || clip.top >= clip.bottom)
            continue;
        // Each text gets its own sink for its own clip, while the coverage accumulates across
        // them.
        CoverageSink sink(out, clip);
        text.font->draw(text.utf8, text.x, text.y, sink, RealizedFont::Rendering::Smooth);
    }
    return out;
}

} // namespace gdi
