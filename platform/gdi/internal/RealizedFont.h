// A font ready for text: a request (FontRequest.h) resolved to faces at a pixel size, with the
// metrics of its character cell, and the three things text needs: measure (advance widths),
// draw (glyph masks into a GlyphSink) and outline (glyph contours for paths). Obtain one with
// realizeFont; equal requests share one object.
//
// Sizing: a positive height is the cell height, ascent + descent taken from the face's OS/2 win
// metrics (hhea when there is no OS/2 table), so the em is height * unitsPerEm / (winAscent +
// winDescent); a negative height is the em itself; 0 is a 16-pixel cell. A non-zero width scales
// the em horizontally so the average character width becomes it.
//
// Text is UTF-8. Each character comes from the primary face when it has the character, otherwise
// from the face fontconfig prefers for that character (at the same size), otherwise it is the
// primary face's missing-glyph shape. Positions are the top left of the character cell: the
// baseline is y + ascent. Advances are whole pixels, hinted, without kerning; the escapement and
// orientation of the request are not applied (text is always horizontal).
//
// Styles: fontconfig picks the face for the asked weight and slant. When that face is lighter
// than asked (asked from BoldThreshold on, face below it) it is emboldened, which also widens
// each advance; when italic is asked of an upright face it is slanted by ObliqueShear. Both are
// decided from the face's own tables, per face, so a fallback face gets its own decision. An
// italic font's ink leans past its last advance: the metrics' overhang says by how much at most
// (the slant across the ascent), and a text's extent includes it once, so that what draw
// produces lies inside what measure reports. Underline and strike-out are placed from the
// face's post and OS/2 tables and run across the advances.
//
// When no face at all is available the font still works: its cell has the asked height, every
// character has width 0, and drawing produces nothing.
#pragma once

#include "platform/gdi/internal/Contour.h"
#include "platform/gdi/internal/FontRequest.h"
#include "platform/gdi/internal/GlyphSink.h"
#include "platform/kernel/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdi {

class ScaledFace;
struct FaceLocation;
struct ScaledGlyph;

// Cell metrics in whole pixels, the content of a TEXTMETRIC.
struct FontMetrics {
    int height = 0; // cell height = ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - em
    int externalLeading = 0; // extra line spacing the face asks for
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    int overhang = 0; // italic fonts: how far ink may reach past the last advance
    int digitizedAspectX = 96;
    int digitizedAspectY = 96;
    char32_t firstChar = 0x20;
    char32_t lastChar = 0xFF;
    char32_t defaultChar = 0x1F;
    char32_t breakChar = 0x20;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    // TEXTMETRIC's tmPitchAndFamily: bit 0 set for variable pitch, bit 1 outline (vector) font,
    // bit 2 TrueType-style, high nibble the family.
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;
};

class RealizedFont {
public:
    explicit RealizedFont(const FontRequest& request);
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontRequest& request() const { return m_request; }
    const FontMetrics& metrics() const { return m_metrics; }
    // The family of the face actually used ("Liberation Serif" for "Times New Roman"); empty
    // when no face is available.
    const std::string& familyName() const { return m_familyName; }
    bool hasFace() const { return m_primary != nullptr; }
    // The style name of the face used ("Bold Italic"), and whether its bold or italic is
    // synthesised; empty and false when no face is available.
    const std::string& styleName() const;
    bool synthesizedBold() const { return m_synthesizedBold; }
    bool synthesizedItalic() const { return m_synthesizedItalic; }

    // Extent of the text: cx the sum of the advances (plus the overhang when there is any
    // text), cy the cell height.
    SIZE measure(std::string_view utf8) const;
    // The advance of each character of the text, in order.
    std::vector<int> advances(std::string_view utf8) const;
    // How draw renders: as the request asks (1-bit at the default quality), or smooth: the same
    // hinted glyphs at the same places with the font engine's grey levels, so that a pixel the
    // 1-bit rendering sets is one the smooth rendering covers at least in part.
    enum class Rendering { AsRequested, Smooth };
    // Draws the text with the top left of its cell at (x, y).
    void draw(std::string_view utf8, int x, int y, GlyphSink& sink,
              Rendering rendering = Rendering::AsRequested) const;
    // Appends the text's glyph outlines (and underline and strike-out rectangles), placed as draw
    // places them, in device pixels. They are meant to be filled with the non-zero rule; glyphs
    // without overlapping contours (the usual case) fill the same under even-odd.
    void outline(std::string_view utf8, int x, int y, std::vector<Contour>& out) const;

private:
    struct Glyph;
    Glyph& glyph(char32_t cp) const;
    ScaledFace* faceFor(char32_t cp, unsigned& index) const;
    ScaledFace* openFallback(const FaceLocation& location) const;
    bool styleFace(ScaledFace& face) const;
    void decorations(int x, int y, long long width, std::vector<RECT>& out) const;

    FontRequest m_request;
    FontMetrics m_metrics;
    std::string m_familyName;
    std::unique_ptr<ScaledFace> m_primary;
    double m_ppemX = 0, m_ppemY = 0;
    bool m_synthesizedBold = false, m_synthesizedItalic = false;
    int m_underlineTop = 0, m_underlineHeight = 0; // relative to the baseline, y down
    int m_strikeTop = 0, m_strikeHeight = 0;
    mutable std::vector<std::unique_ptr<ScaledFace>> m_fallbacks;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_glyphs;
};

// The font for a request; equal requests give the same object while it is in use (and a few
// recently used ones are kept). Never null.
std::shared_ptr<RealizedFont> realizeFont(const FontRequest& request);

} // namespace gdi
