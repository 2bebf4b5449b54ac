// Text through a DC: the extents the programs size windows by, placement by the cell's top left,
// colours and background modes, and per-character fallback for Japanese.
#include "platform/WinApi.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Painter.h"

#include <gtest/gtest.h>

#include <cstring>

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
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const {
        return gdi::Painter::get(*gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap), x, y);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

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
            ASSERT_TRUE(p == 0 || p == RGB(255, 255, 255))
                << "no anti-aliasing at " << x << "," << y;
            if (p == 0) {
                ++ink;
                EXPECT_TRUE(x >= 8 && x < 8 + extent.cx && y < extent.cy) << x << "," << y;
            }
        }
    EXPECT_GT(ink, 500);
    // Opaque mode fills the cell with the background colour first.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    TextOutA(c.dc, 8, 0, "88", 2);
    EXPECT_EQ(c.at(8, 1), RGB(255, 0, 0));
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Text, JapaneseDatesDrawThroughFallbackFaces) {
    Canvas c(400, 80);
    HFONT font = clockFont();
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    const char* date = "2026\xE5\xB9\xB4"
                       "12\xE6\x9C\x88"; // 2026年12月
    SIZE extent;
    GetTextExtentPoint32A(c.dc, date, static_cast<int>(std::strlen(date)), &extent);
    SIZE digits;
    GetTextExtentPoint32A(c.dc, "202612", 6, &digits);
    EXPECT_GT(extent.cx, digits.cx + 70) << "the two ideographs have width";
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
    EXPECT_GT(extent.cx, 50);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

} // namespace
