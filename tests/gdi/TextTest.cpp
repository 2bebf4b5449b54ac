// Text through a DC: the extents the programs size windows by, placement by the cell's top left,
// colours and background modes, per-character fallback for Japanese, and anti-aliased text
// blended into the pixels by the coverage the font engine gives.
#include "platform/WinApi.h"
#include "platform/display/PngFile.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/gdi/internal/RealizedFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Canvas {
    Canvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr); // a fresh memory DC would make it monochrome
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    // Selecting the old bitmap back comes first, since GDI will not delete one that a DC still
    // holds.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Reads the bitmap's own pixels instead of asking the DC, so the tests see what drawing really
    // stored.
    COLORREF at(int x, int y) const {
        return gdi::Painter::get(*gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap), x, y);
    }
    gdi::Bitmap& pixels() const { return *gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap); }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A positive height asks for the height of the whole cell, so extents come out 70 high. The
// quality argument is 0, DEFAULT_QUALITY, which draws without shades.
HFONT clockFont(const char* face = "Times New Roman") {
    return CreateFontA(70, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20, face);
}

TEST(Text, ExtentsAreCellHeightAndSummedAdvances) {
    Canvas c(10, 10);
    HFONT font = clockFont();
    HGDIOBJ old = SelectObject(c.dc, font);
    SIZE whole, one;
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "12:34", 5, &whole));
    EXPECT_EQ(whole.cy, 70);
    int sum = 0;
    // Measuring each character alone and adding up must give the whole width exactly, so neither
    // kerning nor rounding over the string may creep into the extent.
    for (const char* ch : {"1", "2", ":", "3", "4"}) {
        GetTextExtentPoint32A(c.dc, ch, 1, &one);
        sum += one.cx;
    }
    EXPECT_EQ(whole.cx, sum);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 70);
    GetTextExtentPoint32A(c.dc, "", 0, &one);
    EXPECT_EQ(one.cx, 0);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Text, DrawsInTheTextColourInsideTheCellOnly) {
    Canvas c(200, 100);
    HFONT font = clockFont();
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(0, 0, 0));
    ASSERT_TRUE(TextOutA(c.dc, 8, 0, "88", 2));
    SIZE extent;
    GetTextExtentPoint32A(c.dc, "88", 2, &extent);
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF p = c.at(x, y);
            // Black and white are the sole colours allowed, which any blended edge pixel would
            // break.
            ASSERT_TRUE(p == 0 || p == RGB(255, 255, 255))
                << "no anti-aliasing at " << x << "," << y;
            if (p == 0) {
                ++ink;
                // The cell starts at the point given to TextOutA and its right and bottom ends are
                // excluded: columns 8 to 8 + cx - 1, rows 0 to cy - 1.
                EXPECT_TRUE(x >= 8 && x < 8 + extent.cx && y < extent.cy) << x << "," << y;
            }
        }
    // An untouched white canvas would pass the loop above, so a minimum of ink proves that
    // something was drawn.
    EXPECT_GT(ink, 500);
    // Opaque mode fills the cell with the background colour first.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    TextOutA(c.dc, 8, 0, "88", 2);
    // The pixel lies in the cell's first column, just below its top, where the digit leaves the
    // background showing.
    EXPECT_EQ(c.at(8, 1), RGB(255, 0, 0));
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Text, JapaneseDatesDrawThroughFallbackFaces) {
    Canvas c(400, 80);
    HFONT font = clockFont();
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    // The literal is split because a hex escape takes in all hex digits that follow: \xB4 directly
    // before 12 would be read as one longer escape. Each ideograph is three bytes of UTF-8, so the
    // length passed below is 12 bytes for 8 characters.
    const char* date = "2026\xE5\xB9\xB4"
                       "12\xE6\x9C\x88"; // 2026年12月
    SIZE extent;
    GetTextExtentPoint32A(c.dc, date, static_cast<int>(std::strlen(date)), &extent);
    SIZE digits;
    GetTextExtentPoint32A(c.dc, "202612", 6, &digits);
    // The digits are the same six in both strings, so the difference is the width of the two
    // ideographs, which must exceed 35 pixels on average.
    EXPECT_GT(extent.cx, digits.cx + 70) << "the two ideographs have width";
    // A width could also belong to a blank cell, so one ideograph is drawn alone and its black
    // pixels counted.
    TextOutA(c.dc, 0, 0, "\xE5\xB9\xB4", 3);
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ink += c.at(x, y) == 0;
    EXPECT_GT(ink, 300);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Text, AMissingFaceStillDraws) {
    Canvas c(200, 100);
    HFONT font = clockFont("No Such Face 12345");
    HGDIOBJ old = SelectObject(c.dc, font);
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint32A(c.dc, "12:34", 5, &extent));
    // Five characters wider than 50 pixels in all means that a substitute face supplied real
    // advances.
    EXPECT_GT(extent.cx, 50);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

// The quality values that ask for anti-aliased text (ANTIALIASED_QUALITY and the ClearType one,
// which draws grey-scale here); every other one draws the exact two-colour glyphs.
constexpr DWORD ClearTypeQuality = 5;

// The height is passed negative, which asks for the em height instead of the cell height. The cell
// can be taller than em, so the tests measure it with GetTextExtentPoint32A.
HFONT uiFont(int em, DWORD quality) {
    return CreateFontA(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH | FF_SWISS, "sans-serif");
}

// Adding 127 before dividing by 255 rounds to the nearest value. Coverage 0 gives dest back and
// 255 gives src. For 255 under 0 at coverage 128 the sum is 32385 + 127 = 32512, which gives 127.
std::uint8_t blended(std::uint8_t dest, std::uint8_t src, int coverage) {
    return static_cast<std::uint8_t>((dest * (255 - coverage) + src * coverage + 127) / 255);
}

// What a text must look like: a picture of the background with each glyph mask the font
// engine hands out blended in, in turn, by its coverage.
struct Expected : gdi::GlyphSink {
    Expected(int w, int h, COLORREF background, COLORREF ink)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, background), m_ink(ink) {}
    void mask(const gdi::GlyphMask& m) override {
        // Clipping to the picture first keeps the index below within the vector, even for a glyph
        // that hangs over an edge.
        const gdi::GlyphMask c = m.clipped({0, 0, width, height});
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x) {
                const int coverage = c.row(r)[x];
                // Blending works in place, so where masks overlap the later one starts from the
                // earlier result: black at coverage 128 twice over white gives 255, 127, then 63.
                COLORREF& p = pixels[static_cast<std::size_t>((c.top + r) * width + c.left + x)];
                p = RGB(blended(GetRValue(p), GetRValue(m_ink), coverage),
                        blended(GetGValue(p), GetGValue(m_ink), coverage),
                        blended(GetBValue(p), GetBValue(m_ink), coverage));
            }
    }
    // Just the masks enter the picture; uiFont asks for neither underline nor strikeout.
    void rectangle(const RECT&) override {}
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

    int width, height;
    std::vector<COLORREF> pixels;

private:
    COLORREF m_ink;
};

TEST(Text, AntialiasedGlyphsBlendTheirCoverageIntoTheBackground) {
    struct Row {
        const char* text;
        DWORD quality;
        COLORREF background, ink;
        bool opaque; // drawn in OPAQUE mode with `background` as the background colour
    };
    const COLORREF white = RGB(255, 255, 255), navy = RGB(30, 60, 140);
    const Row rows[] = {
        {"a", ANTIALIASED_QUALITY, white, RGB(0, 0, 0), false},
        {"W", ANTIALIASED_QUALITY, navy, RGB(250, 220, 40), false},
        {"g&e", ClearTypeQuality, RGB(212, 208, 200), RGB(0, 0, 128), false},
        {"\xE5\xB9\xB4", ANTIALIASED_QUALITY, white, RGB(200, 30, 10), false},
        {"Sz", ANTIALIASED_QUALITY, navy, white, true},
    };
    constexpr int kW = 120, kH = 50, kX = 6, kY = 4, kEm = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Canvas c(kW, kH);
        const RECT all{0, 0, kW, kH};
        // The canvas outside the cell keeps another colour, so an OPAQUE cell shows.
        const COLORREF canvas = row.opaque ? RGB(255, 255, 255) : row.background;
        HBRUSH brush = CreateSolidBrush(canvas);
        FillRect(c.dc, &all, brush);
        DeleteObject(brush);
        HFONT font = uiFont(kEm, row.quality);
        HGDIOBJ old = SelectObject(c.dc, font);
        SetTextColor(c.dc, row.ink);
        SetBkColor(c.dc, row.background);
        SetBkMode(c.dc, row.opaque ? OPAQUE : TRANSPARENT);
        const int length = static_cast<int>(std::strlen(row.text));
        ASSERT_TRUE(TextOutA(c.dc, kX, kY, row.text, length));
        SIZE extent;
        GetTextExtentPoint32A(c.dc, row.text, length, &extent);

        // The picture starts in the canvas colour and the cell is then painted in the background
        // colour, as OPAQUE mode does before the glyphs. In the transparent rows both colours are
        // the same, so that step changes nothing.
        Expected expected(kW, kH, canvas, row.ink);
        for (int y = kY; y < kY + extent.cy && y < kH; ++y)
            for (int x = kX; x < kX + extent.cx && x < kW; ++x)
                expected.pixels[static_cast<std::size_t>(y * kW + x)] = row.background;
        // The masks come from the same realized font that TextOutA used, at the same top left. The
        // test therefore checks placement and blending, not the shape of the glyphs. The font must
        // still exist here, so it is deleted after the comparison.
        gdi::ObjectTable::instance().find<gdi::Font>(font)->realized().draw(row.text, kX, kY,
                                                                            expected);
        int partial = 0, full = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const COLORREF p = c.at(x, y);
                // Equality is exact, so drawing has to round its blend just as blended does.
                ASSERT_EQ(p, expected.at(x, y)) << x << "," << y;
                full += p == row.ink;
                // The canvas colour is excluded too, because in the opaque row it differs from the
                // background and would otherwise count as a shade.
                partial += p != row.ink && p != row.background && p != canvas;
            }
        EXPECT_GT(partial, 20) << "edges take shades between the two colours";
        EXPECT_GT(full, 10) << "stems take the text colour itself";
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST(Text, OnlyTheAntialiasedQualitiesDrawShades) {
    struct Row {
        DWORD quality;
        bool shaded;
    };
    const Row rows[] = {{DEFAULT_QUALITY, false},    {DRAFT_QUALITY, false},
                        {PROOF_QUALITY, false},      {NONANTIALIASED_QUALITY, false},
                        {ANTIALIASED_QUALITY, true}, {ClearTypeQuality, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quality);
        Canvas c(160, 40);
        HFONT font = uiFont(20, row.quality);
        HGDIOBJ old = SelectObject(c.dc, font);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, RGB(0, 0, 0));
        TextOutA(c.dc, 2, 2, "Wag 12", 6);
        int shades = 0, ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x) {
                // With black text on white, any third colour is a shade.
                shades += c.at(x, y) != 0 && c.at(x, y) != RGB(255, 255, 255);
                ink += c.at(x, y) == 0;
            }
        // Both directions are checked: the plain qualities must give no shade at all, the other
        // two at least one.
        EXPECT_EQ(shades > 0, row.shaded);
        // Without this, text that drew nothing would pass the rows that expect no shades.
        EXPECT_GT(ink, 40);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// A menu's row at the desktop's UI size (11 pt at 96 dpi), left as a picture in the build
// directory to look at.
TEST(Text, MenuTextAtTheUiSizeIsSmooth) {
    constexpr int kW = 360, kH = 24;
    Canvas c(kW, kH);
    const RECT all{0, 0, kW, kH};
    HBRUSH menu = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(c.dc, &all, menu);
    DeleteObject(menu);
    // The 36 is half of 72 and turns truncation into rounding: 1056 / 72 is 14.67 and would be cut
    // to 14, while 1092 / 72 gives 15.
    constexpr int kEm = (11 * 96 + 36) / 72; // 11 pt at 96 dpi, rounded: 15 pixels
    HFONT font = uiFont(kEm, ANTIALIASED_QUALITY);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(0, 0, 0));
    // The literal is broken after each escape that digits follow, so that these are not read as
    // part of it. The size passed to TextOutA counts bytes, not characters.
    const std::string sample = "Option...  Close  2026\xE5\xB9\xB4"
                               "12\xE6\x9C\x88"
                               "20\xE6\x97\xA5 \xE6\x97\xA5\xE6\x9B\x9C\xE6\x97\xA5";
    ASSERT_TRUE(TextOutA(c.dc, 4, 3, sample.c_str(), static_cast<int>(sample.size())));
    // Collects each distinct colour once. The background and the full text colour are among them,
    // so the limit below counts those as well.
    std::vector<COLORREF> seen;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (std::find(seen.begin(), seen.end(), c.at(x, y)) == seen.end())
                seen.push_back(c.at(x, y));
    EXPECT_GT(seen.size(), 30u) << "grey levels along the edges";
    gdi::Bitmap& b = c.pixels();
    // The row step is divided by 4 to count 32-bit pixels instead of bytes, which fits because
    // Canvas creates its bitmap at 32 bits.
    EXPECT_TRUE(display::writePng(HLVRY_BINARY_DIR "/text-antialiased.png",
                                  {b.pixels32(), b.width, b.height, b.stride / 4}));
    SelectObject(c.dc, old);
    DeleteObject(font);
}

} // namespace
