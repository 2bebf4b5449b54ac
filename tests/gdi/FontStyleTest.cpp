// Font styles on the installed fonts: Liberation Sans and Serif have real bold and italic faces,
// IPAGothic has one regular face, so its bold and italic are synthesised (and so are those of
// Japanese text falling back to it). Covers the face chosen, emboldened stems, the italic lean,
// synthesised outlines against the drawing, underline and strike-out where the face's tables put
// them in painted text and in paths, extents that hold the drawn ink, and what GetTextMetricsA
// and GetObjectA say of the font.
#include "platform/WinApi.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/gdi/internal/PolygonScan.h"
#include "platform/gdi/internal/RealizedFont.h"
#include "platform/gdi/internal/ScaledFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using gdi::FontRequest;

constexpr const char* kYear = "\xe5\xb9\xb4";           // U+5E74, in IPAGothic only
constexpr const char* kNoGlyph = "\xf3\xa0\xbf\xbf";    // U+E0FFF, in no face
constexpr std::uint8_t kMono = 0;                       // DEFAULT_QUALITY
constexpr std::uint8_t kGray = gdi::AntialiasedQuality; // ANTIALIASED_QUALITY

// Heights keep their sign as in FontRequest: the tests pass a negative em where sizes must compare
// exactly and a positive cell height elsewhere. Quality is mono unless given.
FontRequest request(const char* face, int height, int weight, bool italic,
                    std::uint8_t quality = kMono) {
    FontRequest r;
    r.height = height;
    r.weight = weight;
    r.italic = italic ? 1 : 0;
    r.quality = quality;
    r.faceName = face;
    return r;
}

// What draw paints, thresholded as the DC's painter does (coverage from half on is ink).
struct Ink : gdi::GlyphSink {
    static constexpr int kWidth = 400, kHeight = 160;
    std::vector<bool> pixels = std::vector<bool>(kWidth * kHeight, false);

    // Pixels are only ever set, never cleared, so overlapping masks add up. The threshold of 128
    // suits both kinds of mask: binary ones hold 0 or 255, and anti-aliased ones count from half
    // coverage. Clipping keeps the index inside the vector.
    void mask(const gdi::GlyphMask& m) override {
        const gdi::GlyphMask c = m.clipped({0, 0, kWidth, kHeight});
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x)
                if (c.row(r)[x] >= 128)
                    pixels[(c.top + r) * kWidth + c.left + x] = true;
    }
    // Underline and strike-out are dropped, so the measurements below see glyph ink alone.
    void rectangle(const RECT&) override {}

    bool at(int x, int y) const { return pixels[y * kWidth + x]; }
    int count() const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), true)); }
    // The ink's mean column in row y; negative when the row is empty.
    double centre(int y) const {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < kWidth; ++x)
            if (at(x, y)) {
                sum += x;
                ++n;
            }
        return n ? sum / n : -1;
    }
    // The longest run of ink in row y.
    int longestRun(int y) const {
        // A gap sets the run back to zero, so separate strokes in a row are not added together.
        int best = 0, run = 0;
        for (int x = 0; x < kWidth; ++x) {
            run = at(x, y) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
};

// The default origin leaves 40 columns on the left for ink that reaches out of its cell. Code that
// compares an outline with this drawing must use the same 40, 10.
Ink drawn(const FontRequest& r, const char* text, int x = 40, int y = 10) {
    Ink ink;
    gdi::realizeFont(r)->draw(text, x, y, ink);
    return ink;
}

TEST(FontStyle, RealFacesWhereTheFamilyHasThemSynthesisedWhereNot) {
    struct Row {
        const char* face;
        int weight;
        bool italic;
        const char* family;
        const char* style;
        // What the engine has to add to the chosen face. Both are false when the family supplies
        // the style itself.
        bool bold, slanted; // synthesised
    };
    // Semi-bold (600) must go to the real Bold and medium (500) to Regular, while FW_DONTCARE
    // counts as normal. IPAGothic always reports the style "Regular", and only the two flags tell
    // that bold or slant was added.
    const Row rows[] = {
        {"Liberation Sans", FW_NORMAL, false, "Liberation Sans", "Regular", false, false},
        {"Liberation Sans", FW_BOLD, false, "Liberation Sans", "Bold", false, false},
        {"Liberation Sans", FW_SEMIBOLD, false, "Liberation Sans", "Bold", false, false},
        {"Liberation Sans", FW_MEDIUM, false, "Liberation Sans", "Regular", false, false},
        {"Liberation Sans", FW_NORMAL, true, "Liberation Sans", "Italic", false, false},
        {"Times New Roman", FW_BOLD, true, "Liberation Serif", "Bold Italic", false, false},
        {"Liberation Serif", FW_DONTCARE, true, "Liberation Serif", "Italic", false, false},
        {"IPAGothic", FW_NORMAL, false, "IPAGothic", "Regular", false, false},
        {"IPAGothic", FW_BOLD, false, "IPAGothic", "Regular", true, false},
        {"IPAGothic", FW_NORMAL, true, "IPAGothic", "Regular", false, true},
        {"IPAGothic", FW_HEAVY, true, "IPAGothic", "Regular", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.face) + " " + std::to_string(row.weight) +
                     (row.italic ? " italic" : ""));
        auto font = gdi::realizeFont(request(row.face, 40, row.weight, row.italic));
        EXPECT_EQ(font->familyName(), row.family);
        EXPECT_EQ(font->styleName(), row.style);
        EXPECT_EQ(font->synthesizedBold(), row.bold);
        EXPECT_EQ(font->synthesizedItalic(), row.slanted);
        // The metrics report italic as it was requested, whether the slant is the face's own or
        // synthesised.
        EXPECT_EQ(font->metrics().italic, row.italic);
        // An overhang exists exactly for italic fonts, real ones included. Synthesised bold does
        // not add one; its extra width goes into the advances.
        EXPECT_EQ(font->metrics().overhang > 0, row.italic);
    }
}

TEST(FontStyle, SynthesisedBoldWidensStemsAndAdvances) {
    struct Row {
        const char* name;
        const char* face;
        const char* text;
        std::uint8_t quality;
    };
    const Row rows[] = {
        {"stem, mono", "IPAGothic", "l", kMono},
        {"stem, anti-aliased", "IPAGothic", "l", kGray},
        {"Japanese falling back from a family with a real bold", "Liberation Sans", kYear, kMono},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A negative height fixes the em at 60 for both fonts, so any difference between them
        // comes from the weight.
        const FontRequest regular = request(row.face, -60, FW_NORMAL, false, row.quality);
        const FontRequest bold = request(row.face, -60, FW_BOLD, false, row.quality);
        // Neither font is italic, so no overhang enters the extents and the difference is purely
        // that of the advances.
        const int extra = gdi::realizeFont(bold)->measure(row.text).cx -
                          gdi::realizeFont(regular)->measure(row.text).cx;
        EXPECT_GE(extra, 1) << "the advance grows with the emboldening";
        EXPECT_LE(extra, 4);
        const Ink thin = drawn(regular, row.text), thick = drawn(bold, row.text);
        EXPECT_GT(thin.count(), 100);
        // At least a tenth more ink, in whole numbers: 500 thin pixels require more than 550. The
        // check before it makes sure there is enough ink for the ratio to mean something.
        EXPECT_GT(thick.count(), thin.count() * 11 / 10);
        int widest = 0, widestThin = 0;
        for (int y = 0; y < Ink::kHeight; ++y) {
            widest = std::max(widest, thick.longestRun(y));
            widestThin = std::max(widestThin, thin.longestRun(y));
        }
        // In the letter l the widest run can stand for the stem. The strokes of the Japanese
        // character run in several directions, so there only a lower bound is checked.
        if (std::strcmp(row.text, "l") == 0) {
            // A stem is as much wider as the advance grew.
            EXPECT_NEAR(widest - widestThin, extra, 1);
        } else {
            EXPECT_GE(widest, widestThin + extra - 1);
        }
    }
}

TEST(FontStyle, ItalicInkLeansRight) {
    struct Row {
        const char* name;
        const char* face;
        const char* text;
        std::uint8_t quality;
        double slope; // x per row of height
    };
    // About 0.213 columns for each row of height.
    const double real = std::tan(12.0 * 3.14159265358979 / 180); // Liberation Sans Italic's angle
    const Row rows[] = {
        {"synthesised, mono", "IPAGothic", "l", kMono, gdi::ObliqueShear},
        {"synthesised, anti-aliased", "IPAGothic", "l", kGray, gdi::ObliqueShear},
        {"the face's own italic", "Liberation Sans", "l", kMono, real},
        {"Japanese falling back from a family with a real italic", "Liberation Sans", kYear, kMono,
         gdi::ObliqueShear},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ink upright = drawn(request(row.face, -100, FW_NORMAL, false, row.quality), row.text);
        const Ink italic = drawn(request(row.face, -100, FW_NORMAL, true, row.quality), row.text);
        // An l or a Japanese character drawn as the missing-glyph box could lean as well, so the
        // upright drawing must first differ from that box.
        EXPECT_NE(upright.pixels, drawn(request(row.face, -100, FW_NORMAL, false), kNoGlyph).pixels)
            << "drawn with a face that has the glyph";
        // Per row, how far the italic ink sits right of the upright ink; rising with height.
        std::vector<std::pair<int, double>> shifts;
        // Rows in which either drawing is empty are skipped, as centre would answer -1 there and
        // spoil the differences.
        for (int y = 0; y < Ink::kHeight; ++y)
            if (upright.centre(y) >= 0 && italic.centre(y) >= 0)
                shifts.emplace_back(y, italic.centre(y) - upright.centre(y));
        ASSERT_GT(shifts.size(), 40u);
        // Compares the top third of the rows with the bottom third and leaves the middle out,
        // which evens out the rounding of single rows.
        const std::size_t third = shifts.size() / 3;
        double topY = 0, topShift = 0, bottomY = 0, bottomShift = 0;
        for (std::size_t i = 0; i < third; ++i) {
            topY += shifts[i].first;
            topShift += shifts[i].second;
            bottomY += shifts[shifts.size() - 1 - i].first;
            bottomShift += shifts[shifts.size() - 1 - i].second;
        }
        // Both sums run over the same number of rows, so that number cancels. With a mean shift of
        // 18 at row 20 and of 6 at row 80, the lean is 12 / 60 = 0.2. Rows count downwards, which
        // makes the divisor positive.
        const double lean = (topShift - bottomShift) / (bottomY - topY);
        // A tolerance of 30 per cent either way: for the real italic's 0.213 the lean must lie
        // between about 0.149 and 0.276.
        EXPECT_GT(lean, row.slope * 0.7);
        EXPECT_LT(lean, row.slope * 1.3);
    }
}

TEST(FontStyle, SynthesisedOutlinesFillWhatIsDrawn) {
    struct Row {
        const char* face;
        int weight;
        bool italic;
        const char* text;
    };
    // The last row mixes both cases in one string: the digit comes from Liberation's real Bold
    // Italic, and the Japanese character from a fallback face that is emboldened and slanted.
    const Row rows[] = {
        {"IPAGothic", FW_BOLD, false, "12:34"},
        {"IPAGothic", FW_NORMAL, true, "12:34"},
        {"IPAGothic", FW_BOLD, true, "08:59"},
        {"Liberation Sans", FW_BOLD, true, "1\xe5\xb9\xb4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.face) + " " + std::to_string(row.weight) +
                     (row.italic ? " italic" : ""));
        auto font = gdi::realizeFont(request(row.face, 70, row.weight, row.italic));
        const Ink painted = drawn(request(row.face, 70, row.weight, row.italic), row.text);
        std::vector<gdi::Contour> contours;
        // Uses the origin that drawn() takes by default, so the two pictures lie on each other
        // pixel for pixel.
        font->outline(row.text, 40, 10, contours);
        Ink filled;
        const RECT clip{0, 0, Ink::kWidth, Ink::kHeight};
        // Crossings come in pairs and the right one is excluded. The clip is needed because the
        // lambda writes into the vector without a bounds check.
        gdi::scanPolygons(
            contours, gdi::FillRule::NonZero,
            [&](int top, int bottom, std::span<const int> xs) {
                for (int y = top; y < bottom; ++y)
                    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                        for (int x = xs[i]; x < xs[i + 1]; ++x)
                            filled.pixels[y * Ink::kWidth + x] = true;
            },
            &clip);
        int differing = 0;
        for (std::size_t i = 0; i < filled.pixels.size(); ++i)
            differing += filled.pixels[i] != painted.pixels[i];
        // The two rasterisers may differ in a few edge pixels (dropout control), no more.
        EXPECT_GT(painted.count(), 1000);
        // With 1500 painted pixels, 1500 / 50 + 4 = 34 may differ. The minimum of 1000 painted
        // pixels keeps two nearly empty pictures from passing.
        EXPECT_LE(differing, painted.count() / 50 + 4);
    }
}

// A 32-bit memory DC painted white, for text in black.
struct Canvas {
    static constexpr int kWidth = 600, kHeight = 200;
    // The bitmap must be selected before clear(), which paints through the DC. With the background
    // mode TRANSPARENT, text changes only the pixels of its ink and bars.
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        clear();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    // Reverses the constructor: the old bitmap goes back first, because a bitmap still selected
    // into a DC cannot be deleted. A font selected by a test must have been deselected by then.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void clear() {
        const RECT all{0, 0, kWidth, kHeight};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    // Only pure black counts, so this relies on the painter turning coverage into full ink or
    // none, also for anti-aliased fonts. The pixel is read straight from the bitmap, not through
    // the DC.
    bool ink(int x, int y) const {
        return gdi::Painter::get(*gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap), x, y) ==
               0;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The region the text's outlines make, as BeginPath / TextOutA / EndPath / PathToRegion do.
HRGN pathOf(HDC dc, int x, int y, const char* text) {
    // Between BeginPath and EndPath the text is recorded and not painted, so the bitmap stays as
    // it was. PathToRegion uses up the path and fills it by the DC's current polygon fill mode.
    // The caller owns the region and has to delete it.
    BeginPath(dc);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    EndPath(dc);
    return PathToRegion(dc);
}

TEST(FontStyle, UnderlineAndStrikeOutSitWhereTheFaceSaysInPixelsAndPaths) {
    // Font units of 2048 per em, from the faces' post (top of the underline, below the baseline,
    // and its thickness) and OS/2 tables (top of the strike-out above the baseline, its size).
    struct Row {
        const char* face;
        int weight;
        bool italic;
        std::uint8_t quality;
        int underTop, underSize, strikeTop, strikeSize;
    };
    // One em of 128 pixels over 2048 units makes 16 units a pixel. For Liberation Sans the
    // underline should begin 67 / 16 = 4.2 rows below the baseline and be 150 / 16 = 9.4 thick,
    // and the strike-out should begin 530 / 16 = 33.1 above it and be 102 / 16 = 6.4 thick.
    const Row rows[] = {
        {"Liberation Sans", FW_NORMAL, false, kMono, 67, 150, 530, 102},
        {"Liberation Sans", FW_NORMAL, false, kGray, 67, 150, 530, 102},
        {"Times New Roman", FW_BOLD, false, kMono, 28, 195, 530, 102},
        {"Liberation Serif", FW_NORMAL, true, kGray, 123, 100, 530, 102},
        {"IPAGothic", FW_BOLD, true, kMono, 246, 104, 858, 160},
    };
    constexpr int kEm = 128, kX = 10, kY = 10;
    constexpr double kScale = kEm / 2048.0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.face) + (row.quality == kGray ? " anti-aliased" : " mono") +
                     (row.italic ? " italic" : ""));
        Canvas c;
        // The negative height asks for the em itself, which makes kScale exact; a positive one
        // would ask for a cell and leave the em to the face.
        HFONT font = CreateFontA(-kEm, 0, 0, 0, row.weight, row.italic, TRUE, TRUE, DEFAULT_CHARSET,
                                 0, 0, row.quality, 0, row.face);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
        const int baseline = kY + tm.tmAscent;

        // Spaces have no ink: what is painted is the two bars, across the advances.
        const char* spaces = "    ";
        SIZE extent;
        GetTextExtentPoint32A(c.dc, spaces, 4, &extent);
        // The extent of an italic font includes the overhang, but the bars run across the advances
        // only, so it is taken off again.
        const int right = kX + extent.cx - tm.tmOverhang;
        TextOutA(c.dc, kX, kY, spaces, 4);
        std::vector<int> rowsInked;
        for (int y = 0; y < Canvas::kHeight; ++y) {
            int n = 0;
            for (int x = 0; x < Canvas::kWidth; ++x)
                n += c.ink(x, y);
            if (n) {
                rowsInked.push_back(y);
                // The count together with the two end pixels ties the bar to its full width, from
                // kX up to but not including right.
                EXPECT_EQ(n, right - kX) << "row " << y;
                EXPECT_TRUE(c.ink(kX, y) && c.ink(right - 1, y)) << "row " << y;
            }
        }
        ASSERT_FALSE(rowsInked.empty());
        // Two runs of rows: strike-out above the baseline, then the underline below it.
        std::size_t split = 1;
        // Finds the first gap between inked rows. For rows 20, 21, 22, 60, 61 the split is 3:
        // three strike-out rows, then an underline of two rows starting at 60.
        while (split < rowsInked.size() && rowsInked[split] == rowsInked[split - 1] + 1)
            ++split;
        // A single run would leave split at the end of the vector, and the reads below would go
        // past it.
        ASSERT_LT(split, rowsInked.size());
        const int strikeTop = rowsInked.front(), strikeRows = static_cast<int>(split);
        const int underTop = rowsInked[split];
        const int underRows = static_cast<int>(rowsInked.size() - split);
        // A further gap after the underline's first row would make the span from first to last row
        // larger than the number of rows.
        EXPECT_EQ(rowsInked.back() - underTop + 1, underRows) << "one run below the baseline";
        EXPECT_NEAR(underTop - baseline, row.underTop * kScale, 1.0);
        EXPECT_NEAR(underRows, row.underSize * kScale, 1.0);
        // Rows count downwards, so the distance above the baseline is the baseline minus the bar's
        // top.
        EXPECT_NEAR(baseline - strikeTop, row.strikeTop * kScale, 1.0);
        EXPECT_NEAR(strikeRows, row.strikeSize * kScale, 1.0);

        // The path holds the same bars, pixel for pixel.
        HRGN bars = pathOf(c.dc, kX, kY, spaces);
        ASSERT_NE(bars, nullptr);
        // Every row but only every third column is compared, which is enough for bars that run
        // straight across and saves many region lookups.
        for (int y = 0; y < Canvas::kHeight; y += 1)
            for (int x = 0; x < Canvas::kWidth; x += 3)
                ASSERT_EQ(PtInRegion(bars, x, y) != 0, c.ink(x, y)) << x << "," << y;
        DeleteObject(bars);

        // With glyphs crossing them the bars stay whole, painted and in the path (filled by the
        // winding rule: under the alternate one, crossing figures cancel as they always do).
        c.clear();
        // PathToRegion reads this mode, so it must be set before pathOf. It cannot leak into the
        // next row, which gets a Canvas and DC of its own.
        SetPolyFillMode(c.dc, WINDING);
        const char* text = "gjy";
        GetTextExtentPoint32A(c.dc, text, 3, &extent);
        TextOutA(c.dc, kX, kY, text, 3);
        HRGN shape = pathOf(c.dc, kX, kY, text);
        ASSERT_NE(shape, nullptr);
        // The rows found with the spaces are used again, because the bars depend on the font and
        // not on the text. Only their width changes, hence the newly measured extent.
        for (int y : rowsInked)
            for (int x = kX; x < kX + extent.cx - tm.tmOverhang; ++x) {
                ASSERT_TRUE(c.ink(x, y)) << "painted " << x << "," << y;
                ASSERT_TRUE(PtInRegion(shape, x, y)) << "path " << x << "," << y;
            }
        DeleteObject(shape);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST(FontStyle, ExtentHoldsWhatIsDrawn) {
    struct Row {
        const char* face;
        int weight;
        bool italic;
        std::uint8_t quality;
        const char* text;
    };
    // Mixes real and synthesised styles, mono and anti-aliased, and letters such as f and W whose
    // ink may reach towards or past their advance. Every text starts with an ASCII character, so
    // the split after one byte below never cuts a UTF-8 sequence.
    const Row rows[] = {
        {"Times New Roman", FW_BOLD, true, kMono, "12:34"},
        {"Liberation Serif", FW_NORMAL, true, kMono, "AVWfy"},
        {"Liberation Sans", FW_BOLD, true, kGray, "fff]"},
        {"IPAGothic", FW_BOLD, true, kMono, "12:34 \xe5\xb9\xb4"},
        {"IPAGothic", FW_BOLD, false, kMono, "Wlll"},
        {"Times New Roman", FW_NORMAL, true, kMono,
         "2026\xe5\xb9\xb4"
         "12\xe6\x9c\x88 12:34"},
    };
    constexpr int kX = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.face) + " " + row.text);
        Canvas c;
        HFONT font = CreateFontA(70, 0, 0, 0, row.weight, row.italic, FALSE, FALSE, DEFAULT_CHARSET,
                                 0, 0, row.quality, 0x20, row.face);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRICA tm;
        GetTextMetricsA(c.dc, &tm);
        EXPECT_EQ(tm.tmOverhang > 0, row.italic);
        const int length = static_cast<int>(std::strlen(row.text));
        SIZE extent, first, rest;
        ASSERT_TRUE(GetTextExtentPoint32A(c.dc, row.text, length, &extent));
        GetTextExtentPoint32A(c.dc, row.text, 1, &first);
        GetTextExtentPoint32A(c.dc, row.text + 1, length - 1, &rest);
        // An extent is the sum of the advances plus one overhang. With advances of 30 and 90 and
        // an overhang of 5 the parts measure 35 and 95 and the whole 125, so one overhang has to
        // come off the sum. For upright fonts it is zero.
        EXPECT_EQ(extent.cx, first.cx + rest.cx - tm.tmOverhang) << "the overhang counts once";
        EXPECT_EQ(extent.cy, 70);
        TextOutA(c.dc, kX, 0, row.text, length);
        int ink = 0, rightmost = -1;
        for (int y = 0; y < Canvas::kHeight; ++y)
            for (int x = 0; x < Canvas::kWidth; ++x)
                if (c.ink(x, y)) {
                    ++ink;
                    rightmost = std::max(rightmost, x);
                    // The text is drawn at row 0, so the row number can be compared with the cell
                    // height directly.
                    ASSERT_LT(y, extent.cy) << x << "," << y;
                }
        EXPECT_GT(ink, 500);
        // Only the right edge is checked: the last inked column must lie before the end of the
        // extent, which for a slanted last letter requires the overhang. Ink to the left of kX is
        // not tested.
        EXPECT_LT(rightmost, kX + extent.cx);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST(FontStyle, MetricsAndDescriptionOfAStyledFont) {
    struct Row {
        int weight;
        DWORD italic, underline, strikeOut;
        BYTE quality;
    };
    // The weight of 650 has no FW_ constant of its own and must come back unrounded, both from
    // GetObjectA and in tmWeight.
    const Row rows[] = {{FW_NORMAL, 0, 0, 0, 0}, {650, 1, 1, 1, 0}, {FW_BOLD, 0, 1, 0, 4}};
    Canvas c;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weight);
        HFONT font =
            CreateFontA(48, 0, 0, 0, row.weight, row.italic, row.underline, row.strikeOut,
                        SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, row.quality, 0x22, "Liberation Sans");
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        // The name's unused characters are zero here, and memcmp compares them too, so GetObjectA
        // has to return the whole name array padded with zeros and not just a terminated string.
        const LOGFONTA expected{48,
                                0,
                                0,
                                0,
                                row.weight,
                                static_cast<BYTE>(row.italic),
                                static_cast<BYTE>(row.underline),
                                static_cast<BYTE>(row.strikeOut),
                                static_cast<BYTE>(SHIFTJIS_CHARSET),
                                static_cast<BYTE>(OUT_TT_PRECIS),
                                0,
                                row.quality,
                                0x22,
                                "Liberation Sans"};
        EXPECT_EQ(std::memcmp(&lf, &expected, sizeof lf), 0);

        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
        // Describes the request and not the face: 650 stays 650 although the family is drawn from
        // its Regular or Bold faces.
        EXPECT_EQ(tm.tmWeight, row.weight);
        EXPECT_EQ(tm.tmItalic, row.italic);
        // Compared with the exact 0 or 1 that was passed in, so any other non-zero value would
        // fail.
        EXPECT_EQ(tm.tmUnderlined, row.underline);
        EXPECT_EQ(tm.tmStruckOut, row.strikeOut);
        EXPECT_EQ(tm.tmOverhang > 0, row.italic != 0);
        EXPECT_EQ(tm.tmHeight, 48);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

} // namespace
