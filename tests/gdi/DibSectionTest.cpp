// DIB sections (layouts, GetObjectA), blits between formats, and bitmaps loaded from BMP files.
#include "platform/gdi/DibSection.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/LoadImage.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/BmpFile.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/Painter.h"
#include "tests/support/BmpSuite.h"
#include "tests/support/TestDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using testing_support::makeTestDib;

// Creates one DIB section for each row, then reads it back through GetObjectA with a full
// DIBSECTION buffer and with a BITMAP buffer. The returned byte count tells which structure was
// filled.
TEST(DibSection, LayoutsAndDescriptions) {
    struct Case {
        int width, height, bits;
        LONG stride;
    };
    // Strides round the row's bits up to a multiple of 32: 9 pixels of 4 bits are 36 bits, so 64
    // bits or 8 bytes, and 3 pixels of 24 bits are 72, so 96 bits or 12 bytes. The height of -4
    // asks for a top-down bitmap.
    const Case cases[] = {
        {10, 3, 1, 4}, {9, 2, 4, 8}, {5, -4, 8, 8}, {3, 3, 16, 8}, {3, 2, 24, 12}, {7, 1, 32, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        void* pixels = nullptr;
        HBITMAP dib = makeTestDib(c.width, c.height, c.bits, &pixels);
        ASSERT_NE(dib, nullptr);
        ASSERT_NE(pixels, nullptr);
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectA(dib, sizeof ds, &ds), static_cast<int>(sizeof(DIBSECTION)));
        EXPECT_EQ(ds.dsBm.bmWidth, c.width);
        // bmHeight is a plain size while biHeight carries the sign, so the top-down case must
        // answer 4 here and -4 below.
        EXPECT_EQ(ds.dsBm.bmHeight, std::abs(c.height));
        EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
        EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
        EXPECT_EQ(ds.dsBm.bmBits, pixels);
        EXPECT_EQ(ds.dsBmih.biHeight, c.height) << "the row order is kept";
        BITMAP bm{};
        // With a buffer the size of a BITMAP, the same handle must answer in the short form and
        // not fail.
        EXPECT_EQ(GetObjectA(dib, sizeof bm, &bm), static_cast<int>(sizeof(BITMAP)));
        DeleteObject(dib);
    }
    // A device-dependent bitmap answers a BITMAP only, even when asked for more.
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(colour, sizeof ds, &ds), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(ds.dsBm.bmBits, nullptr);
    DeleteObject(colour);
    // Depths and sizes no DIB can have.
    void* pixels = nullptr;
    // In turn a depth of 2 bits, a width of zero and a width of 40000. Each must give a null
    // handle and leave the pixel pointer null, as checked after them.
    EXPECT_EQ(makeTestDib(4, 4, 2, &pixels), nullptr);
    EXPECT_EQ(makeTestDib(0, 4, 24, &pixels), nullptr);
    EXPECT_EQ(makeTestDib(40000, 4, 24, &pixels), nullptr);
    EXPECT_EQ(pixels, nullptr);
}

TEST(DibSection, GetObjectDescribesFonts) {
    // The description returned is the request, not the face that was matched: the name stays
    // "Times New Roman" whichever installed font draws it, and TRUE for italic comes back as 1.
    HFONT font = CreateFontA(70, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                             "Times New Roman");
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 70);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    DeleteObject(font);
}

// Copies a 2 x 1 source of each format into 24 and 32-bit DIBs and reads the colours back.
TEST(DibSection, BlitConvertsThroughColourTablesAndMasks) {
    const COLORREF red = RGB(255, 0, 0), teal = RGB(0, 128, 128);
    struct Source {
        int bits;
        std::vector<RGBQUAD> colours;
        std::vector<BYTE> row; // stored bytes of the one row
    };
    // RGBQUAD lists blue, green, red, so {0, 0, 255, 0} is red. The leftmost pixel sits in the
    // highest bits: 0x40 is 01000000, giving indices 0 and 1, and 0x01 splits into nibbles 0 and
    // 1. The 16-bit words are little endian: 0x7C00 is red 31, and 0x0210 is green 16 and blue 16.
    const Source sources[] = {
        {1, {{0, 0, 255, 0}, {128, 128, 0, 0}}, {0x40}}, // index 0 red, 1 teal
        {4, {{0, 0, 255, 0}, {128, 128, 0, 0}}, {0x01}}, // nibbles 0, 1
        {8, {{128, 128, 0, 0}, {0, 0, 255, 0}}, {1, 0}}, // indices 1, 0
        {16, {}, {0x00, 0x7C, 0x10, 0x02}},              // 5-5-5: red, teal (0,16,16)
        {24, {}, {0, 0, 255, 128, 128, 0}},              // blue-green-red bytes
        {32, {}, {0, 0, 255, 0, 128, 128, 0, 0}},
    };
    for (const Source& s : sources) {
        for (int outBits : {24, 32}) {
            SCOPED_TRACE(testing::Message() << s.bits << " -> " << outBits);
            void* in = nullptr;
            void* out = nullptr;
            HBITMAP src = makeTestDib(2, 1, s.bits, &in, s.colours);
            HBITMAP dst = makeTestDib(2, 1, outBits, &out);
            ASSERT_TRUE(src && dst);
            // Only the bytes that hold pixels are copied, 6 of the 8 in a 24-bit row. With a
            // single row neither the padding nor the row order matters.
            std::memcpy(in, s.row.data(), s.row.size());
            HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
            HGDIOBJ oldA = SelectObject(a, src), oldB = SelectObject(b, dst);
            ASSERT_TRUE(BitBlt(b, 0, 0, 2, 1, a, 0, 0, SRCCOPY));
            // The result is read from the bitmap object through Painter, so one pair of checks
            // serves both destination depths.
            auto* bitmap = gdi::ObjectTable::instance().find<gdi::Bitmap>(dst);
            // 16 of 31 widens to 132 (16 * 255 / 31 = 131.6, rounded), as the BMP reader has it.
            const COLORREF expectTeal = s.bits == 16 ? RGB(0, 132, 132) : teal;
            EXPECT_EQ(gdi::Painter::get(*bitmap, 0, 0), red);
            EXPECT_EQ(gdi::Painter::get(*bitmap, 1, 0), expectTeal);
            // GDI does not delete a bitmap that is still selected into a DC, so the old objects go
            // back before anything is freed.
            SelectObject(a, oldA);
            SelectObject(b, oldB);
            DeleteDC(a);
            DeleteDC(b);
            DeleteObject(src);
            DeleteObject(dst);
        }
    }
}

TEST(DibSection, StretchedBlitsReadTheSamePixelsIntoEveryDestinationDepth) {
    // A 7 x 5 source of distinct colours, stretched into a 32-bit destination (copied a row of
    // device pixels at a time) and a 24-bit one (pixel by pixel): both must show the same.
    struct Geometry {
        // A negative extent mirrors: x 21 with width -21 covers columns 0 to 20 from right to
        // left. The last row starts at -5, -3 in the destination and reads source columns 2 to 8
        // and rows 1 to 5, though the source ends at column 6 and row 4.
        int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
        const char* what;
    } geometries[] = {
        {0, 0, 21, 15, 0, 0, 7, 5, "three times larger"},
        {1, 2, 4, 3, 0, 0, 7, 5, "smaller"},
        {21, 0, -21, 15, 0, 0, 7, 5, "mirrored across"},
        {0, 15, 21, -15, 0, 0, 7, 5, "mirrored down"},
        {-5, -3, 21, 15, 2, 1, 7, 5, "off the destination's edge, past the source's"},
    };
    // Marks pixels the blit has not reached. The source pattern never asks for this colour, since
    // its red values are multiples of 36.
    constexpr COLORREF untouched = RGB(1, 2, 3);
    for (int sourceBits : {8, 16, 24, 32}) {
        std::vector<RGBQUAD> palette;
        // The depth test in the loop condition leaves the palette empty for the other formats.
        // Entries are blue, green, red and wrap at 256: entry 40 has blue 280 - 256 = 24, green
        // 215 and red 120. Green differs in every entry, so no two are equal.
        for (int i = 0; sourceBits == 8 && i < 256; ++i)
            palette.push_back({BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), 0});
        HBITMAP src = makeTestDib(7, 5, sourceBits, nullptr, palette);
        auto* in = gdi::ObjectTable::instance().find<gdi::Bitmap>(src);
        ASSERT_TRUE(in);
        // Red names the column (0 to 216) and green the row (0 to 240), so a pixel taken from the
        // wrong place shows. Blue falls by 8 a pixel and drops below zero for the last three, 255
        // - 8 * 34 = -17, where RGB keeps the low byte, 239.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                gdi::Painter::put(*in, x, y, RGB(x * 36, y * 60, 255 - 8 * (x + 7 * y)));
        for (const Geometry& g : geometries) {
            SCOPED_TRACE(testing::Message() << sourceBits << " bits, " << g.what);
            std::vector<COLORREF> shown[2];
            for (int i = 0; i < 2; ++i) {
                // At 24 x 16 the surface is larger than the 21 x 15 stretches, so a margin remains
                // in which drawing too far would be seen.
                HBITMAP dst = makeTestDib(24, 16, i == 0 ? 32 : 24);
                HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
                HGDIOBJ oldA = SelectObject(a, src), oldB = SelectObject(b, dst);
                auto* out = gdi::ObjectTable::instance().find<gdi::Bitmap>(dst);
                // Both surfaces start from the same known colour, so the pixels outside the blit
                // can be compared too.
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 24; ++x)
                        gdi::Painter::put(*out, x, y, untouched);
                ASSERT_TRUE(StretchBlt(b, g.x, g.y, g.width, g.height, a, g.sourceX, g.sourceY,
                                       g.sourceWidth, g.sourceHeight, SRCCOPY));
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 24; ++x)
                        shown[i].push_back(gdi::Painter::get(*out, x, y));
                SelectObject(a, oldA);
                SelectObject(b, oldB);
                DeleteDC(a);
                DeleteDC(b);
                DeleteObject(dst);
            }
            // Compares all 384 pixels, the untouched margin included, so a difference in clipping
            // counts as much as one in sampling.
            EXPECT_EQ(shown[0], shown[1]);
            // Two blits that both drew nothing would also be equal, so at least one pixel must
            // have changed.
            EXPECT_NE(std::count(shown[0].begin(), shown[0].end(), untouched), 24 * 16)
                << "something was drawn";
        }
        // The source outlives all the geometries and is freed only here, after the last DC has let
        // go of it.
        DeleteObject(src);
    }
}

TEST(DibSection, WhitenessAndOpaqueTextFillBottomUpRows) {
    void* pixels = nullptr;
    HBITMAP dib = makeTestDib(8, 4, 24, &pixels);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // WHITENESS uses no source pixels, so the source DC may be null.
    ASSERT_TRUE(BitBlt(dc, 0, 0, 8, 4, nullptr, 0, 0, WHITENESS));
    const auto* bytes = static_cast<const BYTE*>(pixels);
    EXPECT_EQ(bytes[0], 255);
    // A row is 8 * 3 = 24 bytes and needs no padding, so four rows fill 96 bytes and this is the
    // last of them.
    EXPECT_EQ(bytes[3 * 4 * 8 - 1], 255);
    // The top row of the picture is the last stored row.
    SetBkColor(dc, RGB(1, 2, 3));
    RECT top{0, 0, 8, 1};
    // ETO_OPAQUE fills the rectangle with the background colour even when the string is empty. The
    // rectangle excludes its bottom edge, so only picture row 0 changes.
    ASSERT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &top, "", 0, nullptr));
    // RGB(1, 2, 3) is stored blue first as 3, 2, 1, so offset 72 holds 3 and offset 74 holds 1.
    EXPECT_EQ(bytes[3 * 24 + 0], 3); // stored row 3, blue byte
    EXPECT_EQ(bytes[3 * 24 + 2], 1);
    EXPECT_EQ(bytes[0], 255) << "stored row 0 is the bottom row";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(LoadImage, BmpFilesBecomeBottomUpDibSectionsOfTheirOwnDepth) {
    struct Case {
        const char* file;
        int bits;
    };
    const Case cases[] = {{"g/pal1.bmp", 1},   {"g/pal4.bmp", 4},   {"g/pal8topdown.bmp", 8},
                          {"g/rgb16.bmp", 16}, {"g/rgb24.bmp", 24}, {"g/rgb32.bmp", 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HANDLE image =
            LoadImageA(nullptr, testing_support::bmpSuitePath(c.file).c_str(), IMAGE_BITMAP, 0, 0,
                       LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
        ASSERT_NE(image, nullptr);
        DIBSECTION ds{};
        // The full DIBSECTION size shows that a DIB section was made, since a device-dependent
        // bitmap answers only a BITMAP.
        ASSERT_EQ(GetObjectA(image, sizeof ds, &ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, 127);
        // Positive for pal8topdown.bmp as well: its rows are turned over on loading, so code using
        // the bits can count on bottom-up order.
        EXPECT_EQ(ds.dsBmih.biHeight, 64);
        EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
        DeleteObject(image);
    }
    // A damaged file and a missing one must both end in a null handle, not in a partly filled
    // bitmap.
    EXPECT_EQ(LoadImageA(nullptr, testing_support::bmpSuitePath("b/shortfile.bmp").c_str(),
                         IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION),
              nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "/nonexistent/picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
}

// The suite's pictures with masked channels, blitted into a 32-bit surface, show exactly the
// colours that reading the file gives (the colours its load tests check against the 24-bit
// picture): drawing and reading widen channels alike.
TEST(LoadImage, MaskedPicturesBlitToTheColoursTheirFileHolds) {
    for (const char* file :
         {"g/rgb16.bmp", "g/rgb16-565.bmp", "g/rgb16bfdef.bmp", "q/rgb16-231.bmp",
          "q/rgb16-3103.bmp", "q/rgba16-4444.bmp", "q/rgba32-1010102.bmp"}) {
        SCOPED_TRACE(file);
        const std::string path = testing_support::bmpSuitePath(file);
        // Reads the file a second time through the BMP reader alone, which gives the expected
        // colours without any blit.
        const std::optional<gdi::DibImage> picture = gdi::loadBmpFile(path);
        ASSERT_TRUE(picture.has_value());
        HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                  LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        ASSERT_NE(image, nullptr);
        HDC source = CreateCompatibleDC(nullptr);
        HDC screen = CreateCompatibleDC(nullptr);
        HBITMAP surface = CreateBitmap(127, 64, 1, 32, nullptr);
        HGDIOBJ oldSource = SelectObject(source, image);
        HGDIOBJ oldScreen = SelectObject(screen, surface);
        ASSERT_TRUE(BitBlt(screen, 0, 0, 127, 64, source, 0, 0, SRCCOPY));
        auto* pixels = gdi::ObjectTable::instance().find<gdi::Bitmap>(surface);
        // Mismatches are counted and reported once, where a check for each pixel could print up to
        // 127 * 64 = 8128 failures.
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 127; ++x) {
                const gdi::Quad q = gdi::pixelBgra(*picture, x, y);
                // A surface pixel is 0x00RRGGBB, while the reader's bytes run blue, green, red.
                // Its fourth byte is left out and whole words are compared, so the surface's top
                // byte must be zero even for pictures with alpha. Rows of 32-bit pixels have no
                // padding, hence y * 127 + x.
                wrong += pixels->pixels32()[y * 127 + x] !=
                         (std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0]);
            }
        EXPECT_EQ(wrong, 0);
        SelectObject(source, oldSource);
        SelectObject(screen, oldScreen);
        DeleteDC(source);
        DeleteDC(screen);
        DeleteObject(surface);
        DeleteObject(image);
    }
}

} // namespace
