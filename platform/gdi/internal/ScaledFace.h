// One FreeType face opened at one pixel size: the piece of the font engine that talks to
// FreeType. It loads glyphs hinted for the chosen rendering (mono or anti-aliased), with the same
// load flags for advances, masks and outlines, so that measured, drawn and outlined text agree.
// A face without a bold or italic design can be emboldened or slanted on load. It also reads the
// face's design metrics (OS/2, hhea and post tables) from which RealizedFont derives its cell
// metrics, and the face's own weight and slant, which decide whether a style is synthesised.
#pragma once

#include "platform/gdi/internal/Contour.h"
#include "platform/gdi/internal/FontMatcher.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// Metrics in font design units, as the face's tables give them.
struct DesignMetrics {
    int unitsPerEm = 2048;
    int cellAscent = 0;  // usWinAscent, else hhea ascender
    int cellDescent = 0; // usWinDescent, else -(hhea descender); positive below the baseline
    int lineGap = 0;     // hhea line gap
    int hheaAscent = 0;
    int hheaDescent = 0;  // positive below the baseline
    int averageWidth = 0; // OS/2 xAvgCharWidth; 0 when absent
    int maxAdvance = 0;
    int underlinePosition = 0; // centre of the underline, negative below the baseline
    int underlineThickness = 0;
    int strikeoutPosition = 0; // top of the strike-out, above the baseline
    int strikeoutSize = 0;
    bool fixedPitch = false;
    // The face's own style, from its tables (fontconfig may report a face that it would embolden
    // or slant itself as already bold or italic).
    int weight = 400;         // OS/2 usWeightClass, else 700 or 400 from the style flags
    bool italic = false;      // italic or oblique design
    double italicAngle = 0.0; // post table, degrees counter-clockwise (negative leans right)
};

// The horizontal shear of a synthesised oblique: x grows by this much per unit of height above
// the baseline (tan 12 degrees, the slant of the common sans-serif italics).
inline constexpr double ObliqueShear = 0.2126;

struct ScaledGlyph {
    int advance = 0; // hinted advance width in whole pixels
    // Coverage mask relative to the pen position on the baseline: first column at x + left,
    // first row at baseline - top.
    int left = 0, top = 0, width = 0, height = 0;
    bool binary = true;
    std::vector<std::uint8_t> coverage; // width * height values
    // Outline relative to the pen position on the baseline, y down, in pixels.
    std::vector<Contour> outline;
};

class ScaledFace {
public:
    struct Style {
        double ppemX = 16, ppemY = 16; // pixels per em
        bool mono = true;              // render without anti-aliasing
        bool embolden = false;         // the face is lighter than asked
        bool oblique = false;          // the face is upright but italic was asked
    };

    // Opens the face; null when FreeType cannot read it or it has no outlines. The face is at
    // the default style until setStyle.
    static std::unique_ptr<ScaledFace> open(const FaceLocation& location);
    ~ScaledFace();

    // Sets size and rendering; false when FreeType refuses the size.
    bool setStyle(const Style& style);

    const DesignMetrics& design() const { return m_design; }
    const FaceLocation& location() const { return m_location; }
    const Style& style() const { return m_style; }
    // The face's style name as the font names it ("Bold Italic", "Regular").
    const std::string& styleName() const { return m_styleName; }
    // How many pixels emboldening adds to each advance at the current style; 0 without it.
    int emboldenPixels() const;
    // The glyph for `cp`, 0 when the face has none.
    unsigned glyphIndex(char32_t cp) const;
    // Loads a glyph; the parts asked for are filled in. False when FreeType fails. With `greys`
    // the mask holds the anti-aliased coverage of the same hinted outline even when the style
    // renders without anti-aliasing, so it lies exactly where the 1-bit mask lies.
    bool load(unsigned glyph, bool wantMask, bool wantOutline, ScaledGlyph& out,
              bool greys = false) const;

private:
    ScaledFace() = default;
    struct FaceHandle;
    long emboldenStrength() const; // 26.6 pixels

    std::unique_ptr<FaceHandle> m_face;
    FaceLocation m_location;
    std::string m_styleName;
    Style m_style;
    DesignMetrics m_design;
};

} // namespace gdi
