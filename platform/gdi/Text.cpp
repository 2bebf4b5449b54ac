/*
 * Draws text into a device context and reports text sizes and font metrics. Each entry point turns
 * its HDC into a DeviceContext and returns FALSE if that fails. Both drawing calls end in
 * drawText, which either adds glyph outlines to a path being recorded or paints in a fixed order:
 * opaque rectangle, text background, glyphs. The glyphs come back from the realized font through
 * PainterSink, which paints them and reports the touched area to the context. The two query calls
 * paint nothing and need only a selected font.
 */
#include "platform/gdi/Text.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/gdi/internal/RealizedFont.h"

#include <cstring>
#include <string_view>

using gdi::DeviceContext;

namespace {

// Draws glyph masks in one colour through a Painter, noting what it touched.
class PainterSink final : public gdi::GlyphSink {
public:
    PainterSink(DeviceContext& context, gdi::Painter& painter, COLORREF colour)
        : m_context(context), m_painter(painter), m_colour(colour) {}

    void mask(const gdi::GlyphMask& m) override {
        if (m.empty())
            return;
        // Default rendering copies the colour where the mask is set, so shapes taken from the
        // drawing follow the glyphs exactly; anti-aliased coverage is blended into the pixels.
        if (m.binary)
            m_context.noteDrawn(
                m_painter.mask(m.left, m.top, m.width, m.height, m.coverage, m.pitch, m_colour),
                DeviceContext::Drawn::Text);
        else
            m_context.noteDrawn(
                m_painter.blend(m.left, m.top, m.width, m.height, m.coverage, m.pitch, m_colour),
                DeviceContext::Drawn::Text);
    }

    // No origin is added here, unlike in fillOpaque: drawText starts the font at a cell already in
    // device coordinates.
    void rectangle(const RECT& r) override {
        m_context.noteDrawn(m_painter.fill({r.left, r.top, r.right, r.bottom}, m_colour),
                            DeviceContext::Drawn::Text);
    }

private:
    // Both are references, so the sink must not outlive the painter or the context.
    DeviceContext& m_context;
    gdi::Painter& m_painter;
    COLORREF m_colour;
};

// The view borrows the caller's buffer. A negative length means the text runs to its terminating
// null; TextOutA and GetTextExtentPoint32A reject one before they get here. Null text gives an
// empty view whatever the length.
std::string_view textOf(LPCSTR text, int length) {
    if (!text)
        return {};
    return length < 0 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

// The top left of the text's cell for the DC's text alignment, in device coordinates.
POINT cellOrigin(DeviceContext& context, const gdi::RealizedFont& font, int x, int y, int width) {
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so the whole centre mask is tested first; the
    // other way round, centred text would be right-aligned. With x = 200 and width = 101, centring
    // gives 150 and right alignment 99.
    const UINT align = context.textAlign;
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    // The same overlap holds vertically: TA_BASELINE (24) contains TA_BOTTOM (8). With y = 100,
    // ascent 12 and height 15, the cell's top is 88 for baseline and 85 for bottom alignment.
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= font.metrics().ascent;
    else if (align & TA_BOTTOM)
        y -= font.metrics().height;
    const POINT o = context.origin();
    return {x + o.x, y + o.y};
}

// The painter for text drawn into the DC's target, clipped to the DC's clip and `clipTo`.
gdi::Painter textPainter(DeviceContext& context, gdi::Bitmap& target, const RECT* clipTo,
                         gdi::Region& clip) {
    const POINT o = context.origin();
    // Assigned into the caller's region, so narrowing it by `clipTo` leaves the DC's own clip as
    // it was. drawText reads the result again for the text it records.
    clip = context.clip();
    if (clipTo)
        gdi::Region::intersect(clip,
                               gdi::RegionBox{clipTo->left + o.x, clipTo->top + o.y,
                                              clipTo->right + o.x, clipTo->bottom + o.y},
                               clip);
    return gdi::Painter(target, clip);
}

// Fills with the background colour whatever bkMode is, and notes the area as a fill, not as text.
void fillOpaque(DeviceContext& context, gdi::Painter& painter, const RECT& opaque) {
    const POINT o = context.origin();
    context.noteDrawn(
        painter.fill({opaque.left + o.x, opaque.top + o.y, opaque.right + o.x, opaque.bottom + o.y},
                     context.bkColour),
        DeviceContext::Drawn::Fill);
}

// x, y and both rectangles are relative to the DC's origin. False means no font or, when painting,
// no target; empty text still succeeds.
bool drawText(DeviceContext& context, int x, int y, std::string_view text, const RECT* opaque,
              const RECT* clipTo) {
    gdi::Font* font = context.font();
    if (!font)
        return false;
    // Tested before the target, since recording paints nothing: `opaque`, `clipTo` and the
    // background mode have no effect here.
    if (context.path.recording()) {
        const gdi::RealizedFont& realized = font->realized();
        const POINT cell = cellOrigin(context, realized, x, y, realized.measure(text).cx);
        realized.outline(text, cell.x, cell.y, context.path.contours);
        return true;
    }
    gdi::Bitmap* target = context.target();
    if (!target)
        return false;
    // Declared before the painter, so it is destroyed after it.
    gdi::Region clip;
    gdi::Painter painter = textPainter(context, *target, clipTo, clip);
    if (opaque)
        fillOpaque(context, painter, *opaque);
    // No text: at most the opaque rectangle (a solid fill drawn this way), which needs no font,
    // so the font is not loaded for it.
    if (text.empty())
        return true;
    const gdi::RealizedFont& realized = font->realized();
    const SIZE extent = realized.measure(text);
    const POINT cell = cellOrigin(context, realized, x, y, extent.cx);
    // Must come before the glyphs, which it would otherwise cover.
    if (context.bkMode == OPAQUE)
        context.noteDrawn(painter.fill({cell.x, cell.y, cell.x + extent.cx, cell.y + extent.cy},
                                       context.bkColour));
    PainterSink sink(context, painter, context.textColour);
    realized.draw(text, cell.x, cell.y, sink,
                  context.smoothText ? gdi::RealizedFont::Rendering::Smooth
                                     : gdi::RealizedFont::Rendering::AsRequested);
    // A memory bitmap remembers its texts, to render them again smooth (TextImage.h).
    if (context.isMemory() && target->drawnText.known())
        target->drawnText.add(
            {font->realizedShared(), std::string(text), cell.x, cell.y, clip.extents()});
    return true;
}

} // namespace

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context || length < 0)
        return FALSE;
    return drawText(*context, x, y, textOf(text, length), nullptr, nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT*) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context)
        return FALSE;
    // One rectangle can serve as fill, clip or both. With a null `rect` the flags have no effect.
    const RECT* opaque = (options & ETO_OPAQUE) ? rect : nullptr;
    const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
    return drawText(*context, x, y, textOf(text, static_cast<int>(length)), opaque, clip) ? TRUE
                                                                                          : FALSE;
}

// Null text is accepted only with length 0, and is then measured as an empty string.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context || !size || length < 0 || (!text && length > 0))
        return FALSE;
    gdi::Font* font = context->font();
    if (!font)
        return FALSE;
    *size = font->realized().measure(textOf(text, length));
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context || !tm)
        return FALSE;
    gdi::Font* font = context->font();
    if (!font)
        return FALSE;
    const gdi::FontMetrics& m = font->realized().metrics();
    // Clamps instead of truncating: 0x2022 becomes 0xFF, where a plain cast would give 0x22. The
    // initialiser below is positional, so its order must match TEXTMETRICA's fields.
    auto byte = [](char32_t c) { return static_cast<BYTE>(c > 0xFF ? 0xFF : c); };
    *tm = {m.height,
           m.ascent,
           m.descent,
           m.internalLeading,
           m.externalLeading,
           m.aveCharWidth,
           m.maxCharWidth,
           m.weight,
           m.overhang,
           m.digitizedAspectX,
           m.digitizedAspectY,
           byte(m.firstChar),
           byte(m.lastChar),
           byte(m.defaultChar),
           byte(m.breakChar),
           static_cast<BYTE>(m.italic),
           static_cast<BYTE>(m.underlined),
           static_cast<BYTE>(m.struckOut),
           m.pitchAndFamily,
           m.charSet};
    return TRUE;
}
