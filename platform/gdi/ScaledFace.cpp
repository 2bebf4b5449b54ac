// FreeType behind ScaledFace; see ScaledFace.h.
#include "platform/gdi/internal/ScaledFace.h"

#include "platform/gdi/internal/FontEngineLock.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// FreeType's 16.16 fixed-point one, and the version it gives a face without an OS/2 table.
constexpr FT_Fixed FixedOne = 0x10000;
constexpr FT_UShort NoOs2Version = 0xFFFF;

// The process's FreeType library. It is never released: fonts may be held by objects that are
// destroyed during exit in any order.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// Masks larger than this (in bytes) are rendered but not kept by callers that cache glyphs; it
// also bounds what one glyph may allocate at absurd sizes.
constexpr long MaxMaskBytes = 64L << 20;

// OS/2 fsSelection bits.
constexpr unsigned FsSelectionItalic = 1u << 0;
constexpr unsigned FsSelectionOblique = 1u << 9;

PointF toPixels(const FT_Vector* v) {
    return {v->x / 64.0, -v->y / 64.0};
}

struct OutlineBuilder {
    std::vector<Contour>* contours;

    Contour& current() { return contours->back(); }

    static int moveTo(const FT_Vector* to, void* user) {
        auto* self = static_cast<OutlineBuilder*>(user);
        self->closeCurrent();
        self->contours->push_back({toPixels(to)});
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        static_cast<OutlineBuilder*>(user)->current().push_back(toPixels(to));
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        appendQuadratic(static_cast<OutlineBuilder*>(user)->current(), toPixels(control),
                        toPixels(to));
        return 0;
    }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        appendCubic(static_cast<OutlineBuilder*>(user)->current(), toPixels(c1), toPixels(c2),
                    toPixels(to));
        return 0;
    }
    // FreeType closes each contour back to its start point; the closing edge is implied in a
    // Contour, so the repeated vertex goes, and so does a contour too small to enclose anything.
    void closeCurrent() {
        if (contours->empty())
            return;
        Contour& c = current();
        if (c.size() > 1 && c.back() == c.front())
            c.pop_back();
        if (c.size() < 3)
            contours->pop_back();
    }
};

} // namespace

struct ScaledFace::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face)
            FT_Done_Face(face);
    }
};

ScaledFace::~ScaledFace() {
    std::lock_guard lock(fontEngineLock());
    m_face.reset();
}

std::unique_ptr<ScaledFace> ScaledFace::open(const FaceLocation& location) {
    std::lock_guard lock(fontEngineLock());
    FT_Library lib = library();
    if (!lib)
        return nullptr;
    auto handle = std::make_unique<FaceHandle>();
    if (FT_New_Face(lib, location.file.c_str(), location.index, &handle->face) != 0 ||
        !FT_IS_SCALABLE(handle->face) || handle->face->units_per_EM == 0)
        return nullptr;
    FT_Face face = handle->face;
    std::unique_ptr<ScaledFace> scaled(new ScaledFace);
    scaled->m_location = location;

    DesignMetrics& d = scaled->m_design;
    d.unitsPerEm = face->units_per_EM;
    d.hheaAscent = face->ascender;
    d.hheaDescent = -face->descender;
    d.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    d.maxAdvance = face->max_advance_width;
    // FreeType gives the post table's underline as its centre (the table has its top).
    d.underlinePosition = face->underline_position;
    d.underlineThickness = face->underline_thickness;
    d.fixedPitch = FT_IS_FIXED_WIDTH(face);
    d.cellAscent = d.hheaAscent;
    d.cellDescent = d.hheaDescent;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != NoOs2Version) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            d.cellAscent = os2->usWinAscent;
            d.cellDescent = os2->usWinDescent;
        }
        d.averageWidth = os2->xAvgCharWidth;
        d.strikeoutPosition = os2->yStrikeoutPosition;
        d.strikeoutSize = os2->yStrikeoutSize;
        // Some old faces give the weight class on a 1..9 scale.
        if (os2->usWeightClass > 0 && os2->usWeightClass < 10)
            d.weight = os2->usWeightClass * 100;
        else if (os2->usWeightClass >= 10 && os2->usWeightClass <= 1000)
            d.weight = os2->usWeightClass;
        else
            d.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
        d.italic = (os2->fsSelection & (FsSelectionItalic | FsSelectionOblique)) != 0;
    } else {
        d.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    }
    d.italic = d.italic || (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        d.italicAngle = post->italicAngle / 65536.0;
    if (face->style_name)
        scaled->m_styleName = face->style_name;
    if (d.cellAscent + d.cellDescent <= 0) {
        d.cellAscent = d.unitsPerEm * 4 / 5;
        d.cellDescent = d.unitsPerEm - d.cellAscent;
    }
    if (d.underlineThickness <= 0)
        d.underlineThickness = d.unitsPerEm / 20;
    if (d.underlinePosition == 0)
        d.underlinePosition = -d.unitsPerEm / 10;
    if (d.strikeoutSize <= 0)
        d.strikeoutSize = d.underlineThickness;
    if (d.strikeoutPosition <= 0)
        d.strikeoutPosition = d.unitsPerEm * 3 / 10;

    scaled->m_face = std::move(handle);
    if (!scaled->setStyle(Style{}))
        return nullptr;
    return scaled;
}

bool ScaledFace::setStyle(const Style& style) {
    std::lock_guard lock(fontEngineLock());
    const auto toF26 = [](double ppem) {
        return static_cast<FT_F26Dot6>(std::lround(std::clamp(ppem, 1.0, 16384.0) * 64));
    };
    if (FT_Set_Char_Size(m_face->face, toF26(style.ppemX), toF26(style.ppemY), 72, 72) != 0)
        return false;
    m_style = style;
    return true;
}

long ScaledFace::emboldenStrength() const {
    if (!m_style.embolden)
        return 0;
    // Widen and heighten by a 24th of the em, as FreeType's own emboldening does, keeping the
    // left and bottom edges. In mono rendering the strength is whole pixels, so hinted stems stay
    // on the pixel grid and the outline and the bitmap agree on every stem edge.
    FT_Face face = m_face->face;
    FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
    if (m_style.mono)
        strength = std::max<FT_Pos>(64, (strength + 32) & ~63);
    return strength;
}

int ScaledFace::emboldenPixels() const {
    std::lock_guard lock(fontEngineLock());
    return static_cast<int>((emboldenStrength() + 32) >> 6);
}

unsigned ScaledFace::glyphIndex(char32_t cp) const {
    std::lock_guard lock(fontEngineLock());
    return FT_Get_Char_Index(m_face->face, cp);
}

bool ScaledFace::load(unsigned glyph, bool wantMask, bool wantOutline, ScaledGlyph& out,
                      bool greys) const {
    std::lock_guard lock(fontEngineLock());
    FT_Face face = m_face->face;
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (m_style.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, glyph, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (m_style.oblique) {
        // Shear about the baseline: points above it move right, descenders left.
        const FT_Matrix shear{FixedOne, static_cast<FT_Fixed>(std::lround(ObliqueShear * FixedOne)),
                              0, FixedOne};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (m_style.embolden) {
        const FT_Pos strength = emboldenStrength();
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        out.advance += static_cast<int>((strength + 32) >> 6);
    }

    if (wantOutline) {
        out.outline.clear();
        OutlineBuilder builder{&out.outline};
        FT_Outline_Funcs funcs{};
        funcs.move_to = &OutlineBuilder::moveTo;
        funcs.line_to = &OutlineBuilder::lineTo;
        funcs.conic_to = &OutlineBuilder::conicTo;
        funcs.cubic_to = &OutlineBuilder::cubicTo;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0)
            out.outline.clear();
        builder.closeCurrent();
    }

    if (wantMask) {
        out.coverage.clear();
        out.width = out.height = out.left = out.top = 0;
        const bool mono = m_style.mono && !greys;
        out.binary = mono;
        // Bound the work before FreeType allocates: the outline's box is the bitmap's size.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const long w = (box.xMax - box.xMin) / 64 + 2, h = (box.yMax - box.yMin) / 64 + 2;
        if (w * h > MaxMaskBytes)
            return true;
        if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
            return true;
        const FT_Bitmap& bitmap = slot->bitmap;
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int r = 0; r < out.height; ++r) {
            // A negative pitch means rows stored bottom-up.
            const int stored = bitmap.pitch >= 0 ? r : out.height - 1 - r;
            const unsigned char* src =
                bitmap.buffer + static_cast<std::ptrdiff_t>(stored) * std::abs(bitmap.pitch);
            std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(r) * out.width;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int c = 0; c < out.width; ++c)
                    dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int grays = std::max(2, static_cast<int>(bitmap.num_grays));
                for (int c = 0; c < out.width; ++c)
                    dst[c] = static_cast<std::uint8_t>(src[c] * 255 / (grays - 1));
            }
        }
    }
    return true;
}

} // namespace gdi
