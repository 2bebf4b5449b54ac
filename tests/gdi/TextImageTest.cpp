// A bitmap's record of the text drawn into it and the smooth rendering made from it: the grey
// coverage lies where the 1-bit text lies (every inked pixel covered, nothing covered further
// than one pixel from ink), with shades at the edges; and only a bitmap known to hold text over
// one fill keeps a record.
#include "platform/WinApi.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kW = 220, kH = 80;

// The constructor leaves the bitmap undrawn, and a test calls clear when it wants the white fill.
// That lets a case put text on a bitmap that never had a fill.
struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        SetBkMode(dc, TRANSPARENT);
    }
    // The earlier bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    gdi::Bitmap& pixels() const { return *gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap); }
    void clear() const { PatBlt(dc, 0, 0, kW, kH, WHITENESS); }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

HFONT clockFont(BYTE italic, BYTE underline) {
    return CreateFontA(70, 0, 0, 0, FW_BOLD, italic, underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20,
                       "Times New Roman");
}

TEST(TextImage, SmoothCoverageLiesOnTheOneBitText) {
    struct Row {
        const char* name;
        BYTE italic, underline;
        int x, y; // partly outside the bitmap in the last row
    };
    // In the last row the 70-pixel cell starts at y = 30 and would end at 100, past the height of
    // 80, and its first 10 columns lie left of the bitmap.
    const Row rows[] = {
        {"upright", 0, 0, 8, 0},
        {"italic", 1, 0, 0, 0},
        {"underlined", 0, 1, 8, 0},
        {"cut by the edges", 0, 0, -10, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas c;
        c.clear();
        HFONT font = clockFont(row.italic, row.underline);
        HGDIOBJ oldFont = SelectObject(c.dc, font);
        ASSERT_TRUE(TextOutA(c.dc, row.x, row.y, "12:34", 5));
        SelectObject(c.dc, oldFont);
        DeleteObject(font);

        // The font is already deselected and deleted, so the record must be able to render without
        // the caller's handle.
        const gdi::Coverage coverage = c.pixels().drawnText.smoothCoverage(kW, kH);
        ASSERT_EQ(coverage.values.size(), std::size_t(kW) * kH);
        // The bounds are tested first, so no pixel outside the bitmap is read and neighbours
        // beyond the border count as uninked. The canvas was cleared to white, so another colour
        // means text.
        auto ink = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < kW && y < kH &&
                   gdi::Painter::get(c.pixels(), x, y) != RGB(255, 255, 255);
        };
        bool shades = false;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int cover = coverage.values[std::size_t(y) * kW + x];
                shades = shades || (cover > 0 && cover < 255);
                ASSERT_TRUE(cover == 0 || (x >= coverage.ink.x1 && x < coverage.ink.x2 &&
                                           y >= coverage.ink.y1 && y < coverage.ink.y2))
                    << "covered outside the ink's box at " << x << "," << y;
                if (ink(x, y)) {
                    ASSERT_GT(cover, 0) << "inked but not covered at " << x << "," << y;
                } else if (cover > 0) {
                    // The search covers the pixel and its eight neighbours: cover at (10, 10)
                    // needs ink somewhere in columns 9 to 11 and rows 9 to 11.
                    bool nearInk = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            nearInk = nearInk || ink(x + dx, y + dy);
                    ASSERT_TRUE(nearInk) << "covered far from ink at " << x << "," << y;
                }
            }
        EXPECT_TRUE(shades) << "the edges have no grey levels";
    }
}

TEST(TextImage, OnlyTextOverOneWholeFillIsKept) {
    struct Row {
        const char* name;
        std::function<void(const Canvas&, HDC other)> draw;
        bool known;
        std::size_t texts;
    };
    // The font lives just for this call, so each case may draw text without cleaning up.
    auto text = [](const Canvas& c) {
        HFONT font = clockFont(0, 0);
        HGDIOBJ old = SelectObject(c.dc, font);
        TextOutA(c.dc, 8, 0, "12:34", 5);
        SelectObject(c.dc, old);
        DeleteObject(font);
    };
    // The comma operator runs the calls from left to right, and that order is what the cases
    // differ in. A later fill over everything empties the list but leaves the bitmap known, while
    // a partial fill or a copy ends the knowledge itself.
    const Row rows[] = {
        {"fill, then text", [&](const Canvas& c, HDC) { c.clear(), text(c); }, true, 1},
        {"text, then a fill over all", [&](const Canvas& c, HDC) { c.clear(), text(c), c.clear(); },
         true, 0},
        {"text on what no one drew", [&](const Canvas& c, HDC) { text(c); }, false, 0},
        {"a fill over part after the text",
         [&](const Canvas& c, HDC) {
             c.clear(), text(c);
             PatBlt(c.dc, 0, 0, 10, 10, BLACKNESS);
         },
         false, 0},
        {"a copy from another bitmap",
         [&](const Canvas& c, HDC other) {
             c.clear(), text(c);
             BitBlt(c.dc, 0, 0, kW, kH, other, 0, 0, SRCCOPY);
         },
         false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The source bitmap is filled white and so is plain, yet copying from it must still end
        // the record of the target.
        Canvas c, other;
        other.clear();
        row.draw(c, other.dc);
        EXPECT_EQ(c.pixels().drawnText.known(), row.known);
        EXPECT_EQ(c.pixels().drawnText.texts().size(), row.texts);
        // Values are missing exactly when the bitmap is not known. The case with a fill last has
        // no texts but still gets a full set of values.
        EXPECT_EQ(c.pixels().drawnText.smoothCoverage(kW, kH).values.empty(), !row.known);
    }
}

} // namespace
