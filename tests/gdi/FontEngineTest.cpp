// The font engine on the installed fonts (Liberation and IPA): face choice and aliases, cell
// metrics, extents, mono and anti-aliased drawing, outlines against the rendering, fallback for
// Japanese, malformed UTF-8, and a system with no fonts at all.
#include "platform/gdi/internal/FontMatcher.h"
#include "platform/gdi/internal/PolygonScan.h"
#include "platform/gdi/internal/RealizedFont.h"
#include "platform/gdi/internal/Utf8Decoder.h"
#include "tests/support/NoFonts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>

#include <unistd.h>

namespace {

using gdi::FontRequest;

// The base request, which tests copy and then change a field at a time. A positive height asks for
// a whole cell, ascent plus descent, and a negative one for the em alone.
FontRequest clockFont(int height = 70) {
    FontRequest r;
    r.height = height;
    r.weight = 700;
    r.pitchAndFamily = 0x20;
    r.faceName = "Times New Roman";
    return r;
}

// An 8-bit canvas the size of the light clock's window that keeps the strongest coverage drawn
// at each pixel, and what the sink was given.
struct Canvas : gdi::GlyphSink {
    static constexpr int kWidth = 640, kHeight = 100;
    std::vector<int> pixels = std::vector<int>(kWidth * kHeight, 0);
    std::vector<RECT> rectangles;
    int masks = 0;
    // Stays true when no mask arrives at all, so a test that relies on it must also check that
    // there was ink.
    bool allBinary = true;

    // Receives the glyph masks that RealizedFont::draw hands to its sink. Clipping comes before
    // any pixel is touched because at() does no bounds check, and afterwards rows and columns
    // count from the clipped mask's own corner.
    void mask(const gdi::GlyphMask& m) override {
        ++masks;
        allBinary = allBinary && m.binary;
        const gdi::GlyphMask c = m.clipped({0, 0, kWidth, kHeight});
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x) {
                int& p = at(c.left + x, c.top + r);
                // Keeping the maximum stops the empty part of a later mask from erasing ink where
                // neighbouring glyph boxes overlap.
                p = std::max<int>(p, c.row(r)[x]);
            }
    }
    // Rectangles are only recorded, never painted, so ink() and the pixel comparisons see glyphs
    // without underline or strike-out.
    void rectangle(const RECT& r) override { rectangles.push_back(r); }

    // Row-major index: column 10 of row 2 is 2 * 640 + 10 = 1290. The caller must keep both
    // coordinates on the canvas.
    int& at(int x, int y) { return pixels[y * kWidth + x]; }
    // Any coverage above zero counts as ink, however faint.
    int ink() const {
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [](int v) { return v; }));
    }
};

// The pixels the scan conversion of `contours` covers, on a canvas like the drawing's.
Canvas fill(const std::vector<gdi::Contour>& contours, gdi::FillRule rule) {
    Canvas canvas;
    const RECT clip{0, 0, Canvas::kWidth, Canvas::kHeight};
    // The callback gets a band of rows, bottom excluded, and a list of crossings to be read in
    // pairs: {3, 7, 10, 12} fills columns 3 to 6 and 10 to 11. The clip rectangle keeps the spans
    // on the canvas, where at() needs them.
    gdi::scanPolygons(
        contours, rule,
        [&](int top, int bottom, std::span<const int> xs) {
            for (int y = top; y < bottom; ++y)
                for (std::size_t i = 0; i < xs.size(); i += 2)
                    for (int x = xs[i]; x < xs[i + 1]; ++x)
                        canvas.at(x, y) = 255;
        },
        &clip);
    return canvas;
}

// Every inked pixel lies in the box x0 <= x < x0 + size.cx, y0 <= y < y0 + size.cy.
void expectInkInside(Canvas& canvas, int x0, int y0, SIZE size) {
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x)
            if (canvas.at(x, y)) {
                // A fatal assertion returns from this helper only, so the calling test goes on
                // after a failure. GoogleTest allows such assertions only in functions returning
                // void.
                ASSERT_TRUE(x >= x0 && x < x0 + size.cx && y >= y0 && y < y0 + size.cy)
                    << "ink at " << x << "," << y;
            }
}

TEST(FontEngine, FaceChoiceAndCellMetrics) {
    struct Row {
        const char* name;
        FontRequest request;
        const char* family; // null: any face
        // A value of -1 means that the field is not checked for this row.
        int height, ascent, descent, internalLeading;
    };
    FontRequest arial = clockFont(30);
    arial.faceName = "Arial";
    arial.weight = 400;
    FontRequest missing = clockFont(20);
    missing.faceName = "NoSuchFace123";
    // With neither a height nor a name, the engine must choose both; the table expects a cell of
    // 16.
    FontRequest empty = clockFont(0);
    empty.faceName.clear();
    FontRequest syntax = clockFont(20);
    syntax.faceName = "Liberation Sans:style=Italic"; // a name, never pattern syntax
    // The Serif Bold cell spans 1825 + 443 = 2268 units, so a height of 70 gives an em of 70 *
    // 2048 / 2268, about 63. The ascent is 1825 * 63 / 2048 = 56.1, the descent takes the other
    // 14, and the internal leading is 70 - 63 = 7. A request of -63 names that em directly and
    // must reach the same cell.
    const Row rows[] = {
        // Liberation Serif Bold: usWinAscent 1825, usWinDescent 443 of 2048 units per em.
        {"clock font", clockFont(70), "Liberation Serif", 70, 56, 14, 7},
        {"em height 63", clockFont(-63), "Liberation Serif", 70, 56, 14, 7},
        {"odd cell height", clockFont(23), "Liberation Serif", 23, 19, 4, 2},
        // Liberation Sans: usWinAscent 1854, usWinDescent 434.
        {"metric alias of Arial", arial, "Liberation Sans", 30, 24, 6, -1},
        {"missing face", missing, nullptr, 20, -1, -1, -1},
        {"default face and size", empty, nullptr, 16, -1, -1, -1},
        {"name that looks like a pattern", syntax, nullptr, 20, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto font = gdi::realizeFont(row.request);
        const gdi::FontMetrics& m = font->metrics();
        EXPECT_TRUE(font->hasFace());
        EXPECT_FALSE(font->familyName().empty());
        if (row.family) {
            EXPECT_EQ(font->familyName(), row.family);
        }
        EXPECT_EQ(m.height, row.height);
        // Must hold exactly, whatever the rounding: at height 23 the ascent comes to 18.7 and the
        // descent to 4.5, and the pair is 19 and 4 to keep the sum.
        EXPECT_EQ(m.ascent + m.descent, m.height);
        if (row.ascent >= 0) {
            EXPECT_EQ(m.ascent, row.ascent);
            EXPECT_EQ(m.descent, row.descent);
        }
        if (row.internalLeading >= 0) {
            EXPECT_EQ(m.internalLeading, row.internalLeading);
        }
        EXPECT_GT(m.aveCharWidth, 0);
        EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
        // The metrics report the weight that was asked for, also where any face may have been
        // chosen.
        EXPECT_EQ(m.weight, row.request.weight);
        // Empty text has no width to check here, but it still has the height of the cell.
        EXPECT_EQ(font->measure("").cy, m.height);
    }
}

TEST(FontEngine, AbsurdHeightsAreLimited) {
    // INT_MIN has no positive counterpart in an int, so merely negating it to get an em height
    // would overflow. The values -1 and 1 are the smallest em and the smallest cell.
    for (int height : {INT_MIN, INT_MAX, -1, 1}) {
        SCOPED_TRACE(height);
        auto font = gdi::realizeFont(clockFont(height));
        const gdi::FontMetrics& m = font->metrics();
        EXPECT_GT(m.height, 0);
        EXPECT_LE(m.height, 20000);
        // At the smallest sizes an advance may round to nothing, so zero is accepted here.
        EXPECT_GE(font->measure("1").cx, 0);
    }
}

TEST(FontEngine, ExtentIsTheSumOfAdvancesWithoutKerning) {
    auto font = gdi::realizeFont(clockFont());
    // "AV To" holds pairs that kerning would pull together. The dated string is split into pieces
    // because a hex escape swallows the hex digits after it: \xb4 followed directly by 12 would be
    // read as one escape.
    for (const char* text : {"12:34", "AV To",
                             "2026\xe5\xb9\xb4"
                             "12\xe6\x9c\x88"
                             "20\xe6\x97\xa5("
                             "\xe6\x97\xa5)"}) {
        SCOPED_TRACE(text);
        const std::vector<int> advances = font->advances(text);
        const SIZE size = font->measure(text);
        EXPECT_EQ(size.cx, std::accumulate(advances.begin(), advances.end(), 0));
        EXPECT_EQ(size.cy, 70);
        // Adds up each character measured on its own. If measure applied kerning, the whole string
        // would come out narrower than this sum.
        int separately = 0;
        for (char32_t cp : gdi::decodeUtf8(text)) {
            std::string one;
            // Re-encode the single character to measure it on its own.
            if (cp < 0x80) {
                one = static_cast<char>(cp);
            } else {
                // Three-byte form, enough for these strings, whose other characters all lie
                // between U+0800 and U+FFFF. U+5E74 becomes E5 B9 B4.
                one = {static_cast<char>(0xE0 | (cp >> 12)),
                       static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
            }
            const int w = font->measure(one).cx;
            EXPECT_GT(w, 0) << "U+" << std::hex << static_cast<unsigned>(cp);
            separately += w;
        }
        EXPECT_EQ(size.cx, separately);
    }
    // Digits of the clock face share one advance, so the clock does not change width.
    const std::vector<int> digits = font->advances("0123456789");
    EXPECT_EQ(std::count(digits.begin(), digits.end(), digits[0]), 10);
}

TEST(FontEngine, DefaultQualityDrawsBinaryMasksInsideTheExtent) {
    auto font = gdi::realizeFont(clockFont());
    for (const char* text : {"12:34", "Wg|", "2026\xe5\xb9\xb4(\xe6\x97\xa5)"}) {
        SCOPED_TRACE(text);
        Canvas canvas;
        font->draw(text, 10, 0, canvas);
        // Rules out an empty canvas, on which the checks for binary values and for the box would
        // pass without testing anything.
        EXPECT_GT(canvas.ink(), 200);
        EXPECT_TRUE(canvas.allBinary);
        for (int v : canvas.pixels)
            ASSERT_TRUE(v == 0 || v == 255) << v;
        // The origin passed to draw is the top left corner of the cell, so the box begins at 10,
        // 0. The fallback glyphs of the Japanese string have to fit into it as well.
        expectInkInside(canvas, 10, 0, font->measure(text));
        EXPECT_TRUE(canvas.rectangles.empty());
    }
}

TEST(FontEngine, DrawingPartlyOutsideTheClipIsTheShiftedDrawing) {
    // Masks cut by GlyphMask::clipped at the canvas edges must keep their rows and columns.
    auto font = gdi::realizeFont(clockFont());
    Canvas whole, cut;
    font->draw("12:34", 40, 20, whole);
    // The two origins differ by 40 + 17 = 57 columns and 20 + 23 = 43 rows, so pixel 0, 0 of this
    // canvas is pixel 57, 43 of the whole one. The loops stop 57 columns and 43 rows early to stay
    // inside it.
    font->draw("12:34", -17, -23, cut);
    for (int y = 0; y < Canvas::kHeight - 43; ++y)
        for (int x = 0; x < Canvas::kWidth - 57; ++x)
            ASSERT_EQ(cut.at(x, y), whole.at(x + 57, y + 43)) << x << "," << y;
}

TEST(FontEngine, InstalledFamiliesAreListedOnce) {
    const std::vector<std::string> families = gdi::FontMatcher::instance().families();
    // The order matters to the next check as well: adjacent_find sees only equal neighbours, so it
    // proves there are no duplicates only in a sorted list.
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    for (const char* name : {"Liberation Serif", "Liberation Sans", "IPAGothic"})
        EXPECT_NE(std::find(families.begin(), families.end(), name), families.end()) << name;
}

TEST(FontEngine, AntialiasedQualityGivesPartialCoverage) {
    FontRequest r = clockFont(40);
    r.quality = gdi::AntialiasedQuality;
    Canvas canvas;
    gdi::realizeFont(r)->draw("12:34", 0, 0, canvas);
    EXPECT_FALSE(canvas.allBinary);
    EXPECT_TRUE(std::any_of(canvas.pixels.begin(), canvas.pixels.end(),
                            [](int v) { return v > 0 && v < 255; }));
}

// Draws each text and also fills its outline from the same origin, then counts the pixels on which
// the two disagree.
TEST(FontEngine, FilledOutlineMatchesMonoRendering) {
    struct Row {
        const char* text;
        int height;
        std::uint8_t italic;
    };
    const Row rows[] = {{"12:34", 70, 0}, {"08:59", 70, 0}, {"23:47", 20, 0},
                        {"Wg&@", 70, 0},  {"12:34", 50, 1}, {"2026\xe5\xb9\xb4", 40, 0}};
    for (const Row& row : rows) {
        FontRequest r = clockFont(row.height);
        r.italic = row.italic;
        auto font = gdi::realizeFont(r);
        Canvas drawn;
        font->draw(row.text, 10, 0, drawn);
        std::vector<gdi::Contour> contours;
        font->outline(row.text, 10, 0, contours);
        // Both rules must give the drawn shape. Under NonZero the hole in a 0 stays open only if
        // the inner contour turns against the outer one; under EvenOdd the direction does not
        // matter, but overlapping contours would cancel.
        for (gdi::FillRule rule : {gdi::FillRule::NonZero, gdi::FillRule::EvenOdd}) {
            SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.height) +
                         (rule == gdi::FillRule::NonZero ? " winding" : " even-odd"));
            Canvas filled = fill(contours, rule);
            int differing = 0;
            // Compares covered against not covered, so the strength of the coverage plays no part.
            for (std::size_t i = 0; i < filled.pixels.size(); ++i)
                differing += (filled.pixels[i] != 0) != (drawn.pixels[i] != 0);
            // The two rasterisers may differ in a few edge pixels (dropout control), no more.
            EXPECT_LE(differing, drawn.ink() / 50 + 4)
                << "ink " << drawn.ink() << ", filled " << filled.ink();
            expectInkInside(filled, 10, 0, font->measure(row.text));
        }
    }
}

TEST(FontEngine, UnderlineAndStrikeOutAreRectanglesAcrossTheText) {
    // Liberation Serif has TrueType outlines, Nimbus Roman CFF ones, which turn the other way.
    for (const char* face : {"Times New Roman", "Nimbus Roman"}) {
        SCOPED_TRACE(face);
        FontRequest r = clockFont();
        r.faceName = face;
        r.underline = 1;
        r.strikeOut = 1;
        auto font = gdi::realizeFont(r);
        const char* text = "gy:34";
        const SIZE size = font->measure(text);
        // Drawing starts at row 5, so the baseline lies one ascent below that.
        const int baseline = 5 + font->metrics().ascent;
        Canvas canvas;
        font->draw(text, 10, 5, canvas);
        // Fatal, because the next line indexes both entries. The order is fixed too: the underline
        // comes first, then the strike-out.
        ASSERT_EQ(canvas.rectangles.size(), 2u);
        const RECT under = canvas.rectangles[0], strike = canvas.rectangles[1];
        for (const RECT& rect : canvas.rectangles) {
            EXPECT_EQ(rect.left, 10);
            EXPECT_EQ(rect.right, 10 + size.cx);
            EXPECT_LT(rect.top, rect.bottom);
            EXPECT_GE(rect.top, 5);
            EXPECT_LE(rect.bottom, 5 + size.cy);
        }
        // The underline may begin on the baseline row itself, while the strike-out must end above
        // it.
        EXPECT_GE(under.top, baseline);
        EXPECT_LT(strike.bottom, baseline);

        // The outline carries the same rectangles; filled with the winding rule together with
        // the glyphs, they stay whole where they cross descenders and stems.
        std::vector<gdi::Contour> contours;
        font->outline(text, 10, 5, contours);
        // Under the winding rule crossing shapes add up only if they turn the same way. A bar
        // turning against the glyph's contours would give 1 - 1 = 0 and a hole, which is why faces
        // of both directions are tried.
        Canvas filled = fill(contours, gdi::FillRule::NonZero);
        for (const RECT& rect : canvas.rectangles)
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    ASSERT_EQ(filled.at(x, y), 255) << "hole at " << x << "," << y;
    }
}

TEST(FontEngine, JapaneseComesFromAFallbackFace) {
    auto font = gdi::realizeFont(clockFont());
    // U+5E74 (year) is not in Liberation Serif; U+E0FFF is in no face, so it is the missing-glyph
    // shape of the primary face.
    Canvas year, missing;
    font->draw("\xe5\xb9\xb4", 0, 0, year);
    font->draw("\xf3\xa0\xbf\xbf", 0, 0, missing);
    // One character gives one mask, from the fallback face alone and not from the primary face as
    // well.
    EXPECT_EQ(year.masks, 1);
    EXPECT_GT(year.ink(), 400);
    // Ink alone would not prove the fallback, as the missing-glyph shape may have ink too, so the
    // two pictures must differ.
    EXPECT_NE(year.pixels, missing.pixels);
    EXPECT_GT(font->measure("\xe5\xb9\xb4").cx, font->measure("1").cx);
}

TEST(FontEngine, MalformedUtf8IsReplacedNotFatal) {
    struct Row {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const char32_t R = gdi::ReplacementCharacter;
    // A sequence cut short is replaced once as a whole, so E5 B9 gives one replacement. A byte
    // that cannot continue its lead stands alone: E0 may not be followed by 80, so E0 80 AF gives
    // three. The string with the zero passes its length, since a plain literal would end at the
    // zero.
    const Row rows[] = {
        {"ascii", "a1:", U"a1:"},
        {"two, three and four bytes", "\xc3\xa9\xe5\xb9\xb4\xf0\x9f\x98\x80",
         U"\u00e9\u5e74\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"invalid lead bytes", "\xc0\xff", {R, R}},
        {"overlong slash", "\xc0\xaf", {R, R}},
        {"overlong three bytes", "\xe0\x80\xaf", {R, R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"truncated at the end", "\xe5\xb9", {R}},
        {"truncated before ascii", "\xe5\xb9:", {R, U':'}},
        {"embedded zero", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    auto font = gdi::realizeFont(clockFont());
    // EF BF BD encodes U+FFFD itself, so this is the width that each replaced byte or sequence
    // must add at least.
    const int replacement = font->measure("\xef\xbf\xbd").cx;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<char32_t> decoded = gdi::decodeUtf8(row.bytes);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), row.expected);
        const int replaced = static_cast<int>(std::count(decoded.begin(), decoded.end(), R));
        // Advances belong to decoded characters and not to bytes, so their count must follow the
        // decoder exactly.
        EXPECT_EQ(font->advances(row.bytes).size(), decoded.size());
        EXPECT_GE(font->measure(row.bytes).cx, replaced * replacement);
        Canvas canvas;
        // Nothing is checked afterwards: the drawing only has to return for every kind of broken
        // input.
        font->draw(row.bytes, 0, 0, canvas);
    }
}

TEST(FontEngine, EqualRequestsShareOneFont) {
    auto a = gdi::realizeFont(clockFont());
    // Compares the returned pointers, so equal metrics are not enough and both requests must yield
    // the same object. A change of height or italic must yield another one.
    EXPECT_EQ(a, gdi::realizeFont(clockFont()));
    EXPECT_NE(a, gdi::realizeFont(clockFont(71)));
    FontRequest italic = clockFont();
    italic.italic = 1;
    EXPECT_NE(a, gdi::realizeFont(italic));
}

// With fontconfig configured to know no fonts at all the engine still answers: the cell has the
// asked height, text has no width and draws nothing. Runs in a fresh process, where fontconfig
// is first set up under that configuration.
TEST(FontEngineDeathTest, NoFontsInstalledStillGivesAUsableFont) {
    // This style starts the test program anew for the child process. A plain fork would inherit
    // whatever font configuration earlier tests had already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The configuration has to be set before the first realizeFont. Failed expectations inside the
    // child would not reach this process, so all conditions are gathered into one flag, which is
    // passed out as the exit code and as the word on stderr; both must match.
    EXPECT_EXIT(
        {
            testing_support::useConfigurationWithoutFonts();
            auto font = gdi::realizeFont(clockFont());
            Canvas canvas;
            font->draw("12:34", 10, 0, canvas);
            std::vector<gdi::Contour> contours;
            font->outline("12:34", 10, 0, contours);
            const SIZE size = font->measure("12:34");
            const bool ok = !font->hasFace() && size.cx == 0 && size.cy == 70 &&
                            font->metrics().ascent + font->metrics().descent == 70 &&
                            canvas.masks == 0 && contours.empty();
            std::fprintf(stderr, "%s", ok ? "usable" : "broken");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "usable");
}

} // namespace
