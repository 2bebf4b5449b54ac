// BMP file reading: the public BMP test suite (good files load with the right pixels, questionable
// files load or are refused as docs/bmp-files.md decides, bad files are refused), then small files
// built here for the corners the suite leaves out (RLE geometry, header variants, absurd sizes).
#include "platform/gdi/internal/BmpFile.h"
#include "tests/support/BmpSuite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi {
namespace {

// ---------------------------------------------------------------------------------------------
// The BMP suite.

using testing_support::bmpSuitePath;

// A picture of the suite that must load. One that does not ends the test with its name and the
// reason, before anything reads its pixels.
DibImage mustLoad(const std::string& name) {
    // why stays outside the optional because a refusal gives no image to carry the reason; the
    // loader writes its message there and the throw below passes it on.
    std::string why;
    std::optional<DibImage> image = loadBmpFile(bmpSuitePath(name), &why);
    // A throw is used because gtest's fatal ASSERT macros work only in functions returning void,
    // and this one returns the image. gtest catches the exception, reports its text as the failure
    // and ends that test, so callers may read pixels without testing for an empty result.
    if (!image)
        throw std::runtime_error(name + " does not load: " + why);
    // Dereferencing the optional gives an lvalue, so without the move the return would copy the
    // image together with its whole pixel buffer.
    return std::move(*image);
}

// 0xRRGGBB of a pixel, y from the top.
std::uint32_t rgb(const DibImage& image, int x, int y) {
    // The quad runs blue, green, red, alpha, so red is q[2] and goes to the top byte: {0, 0, 255,
    // x} becomes 0xFF0000. Alpha is dropped, which means that comparisons made through this helper
    // cannot notice a wrong alpha.
    const Quad q = pixelBgra(image, x, y);
    return std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
}

// How far apart two images are: the largest channel difference over all pixels, or 256 when
// their sizes differ.
int distance(const DibImage& a, const DibImage& b) {
    // The size check comes first because the loops below use a's bounds to index b as well. Its
    // result, 256, is one more than two 8-bit channels can differ by, so it fails against every
    // tolerance in the tables.
    if (a.width != b.width || a.height != b.height) {
        return 256;
    }
    // The worst single channel is kept, not a sum or a mean, so one bad pixel is enough to exceed
    // a tolerance. Green 0x21 against 0x1D gives 4, whatever the other pixels do.
    int worst = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Quad p = pixelBgra(a, x, y), q = pixelBgra(b, x, y);
            // Three channels are compared and the fourth, alpha, is left out, so a file with alpha
            // can be measured against one that shows the same colours without it.
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            }
        }
    }
    return worst;
}

// One expected pixel: its position with y counted from the top, and its colour as 0xRRGGBB, the
// form rgb() returns.
struct Reference {
    int x, y;
    std::uint32_t rgb;
};

// Pixels of the suite's pictures, read off the plain 24-bit file (whose decoding is a byte copy)
// and the palette files, and matching what the picture shows: red, green and blue gradient
// columns, black-and-white lettering in the middle, grey columns on the right.
const std::vector<Reference> kRgb24Refs = {
    {0, 0, 0xFF0000},   {36, 0, 0x21FF21},  {72, 0, 0x4242FF}, {36, 24, 0x000000},
    {48, 32, 0x847D84}, {96, 56, 0x676767}, {12, 63, 0x006363}};
// Column 0 appears at rows 0 and 56 with different reds, 0xFF and 0x33, so these points test the
// order of rows as well as the colour table. They are compared exactly, since table entries are
// stored as full 8-bit channels.
const std::vector<Reference> kPal8Refs = {{0, 0, 0xFF0000},   {12, 0, 0xFF8066},
                                          {36, 16, 0x33D533}, {60, 32, 0xFF80FF},
                                          {72, 24, 0xFFFFFF}, {0, 56, 0x330000}};
// Index 4 bits wide: neighbouring pixels share a byte, and the points spread over rows and columns
// catch indices unpacked at the wrong place.
const std::vector<Reference> kPal4Refs = {{0, 0, 0xFF0000},   {12, 0, 0xFF80FF},
                                          {36, 0, 0x00FF00},  {12, 48, 0x0080FF},
                                          {84, 48, 0xFFFF00}, {36, 24, 0x000000}};
// With two colours a swapped table would turn white into black at each of these points, so both
// colours are listed.
const std::vector<Reference> kPal1Refs = {
    {0, 0, 0xFFFFFF}, {36, 24, 0x000000}, {0, 56, 0x000000}, {48, 32, 0xFFFFFF}};

// Pins absolute colours for the four files that later tests use as references. Those tests compare
// one decoded file with another, and a mistake common to both, such as red and blue exchanged
// everywhere, would cancel out there; it shows here.
TEST(BmpSuite, ReferencePicturesShowTheirKnownPixels) {
    const struct {
        const char* file;
        const std::vector<Reference>* refs;
    } rows[] = {{"g/rgb24.bmp", &kRgb24Refs},
                {"g/pal8.bmp", &kPal8Refs},
                {"g/pal4.bmp", &kPal4Refs},
                {"g/pal1.bmp", &kPal1Refs}};
    // The trace adds the file's name to any failure inside the loop body, which would otherwise
    // show just the coordinates.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const DibImage image = mustLoad(row.file);
        for (const Reference& r : *row.refs) {
            EXPECT_EQ(rgb(image, r.x, r.y), r.rgb) << "at " << r.x << "," << r.y;
        }
    }
}

// Every good file: its size and depth, the DIB layout, and its pixels against the reference
// file showing the same picture (identical, or within the quantisation of its channels).
TEST(BmpSuite, GoodFilesLoadWithTheirSizeDepthAndPicture) {
    // The compression column is what the loaded image must report, not what the file stores: the
    // run-length files are expected as BiRgb because the loader hands back unpacked rows. A null
    // sameAs means that size, depth and layout are checked but no pixels are compared. A reference
    // file names itself, which compares trivially; its pixels are pinned by the test above.
    const struct {
        const char* file;
        int width, height, bitCount;
        std::uint32_t compression;
        const char* sameAs; // the reference picture
        int tolerance;      // largest channel difference allowed against it
    } rows[] = {
        {"g/pal1.bmp", 127, 64, 1, BiRgb, "g/pal1.bmp", 0},
        {"g/pal1wb.bmp", 127, 64, 1, BiRgb, "g/pal1.bmp", 0}, // inverted table and indices
        {"g/pal4.bmp", 127, 64, 4, BiRgb, "g/pal4.bmp", 0},
        {"g/pal4rle.bmp", 127, 64, 4, BiRgb, "g/pal4.bmp", 0},
        {"g/pal8.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},
        {"g/pal8-0.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},  // biClrUsed 0: 256 colours
        {"g/pal8os2.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0}, // 3-byte colour entries
        {"g/pal8rle.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},
        {"g/pal8topdown.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},
        {"g/pal8v4.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},
        {"g/pal8v5.bmp", 127, 64, 8, BiRgb, "g/pal8.bmp", 0},
        {"g/rgb24.bmp", 127, 64, 24, BiRgb, "g/rgb24.bmp", 0},
        {"g/rgb24pal.bmp", 127, 64, 24, BiRgb, "g/rgb24.bmp", 0},
        {"g/rgb32.bmp", 127, 64, 32, BiRgb, "g/rgb24.bmp", 0},
        {"g/rgb32bf.bmp", 127, 64, 32, BiBitfields, "g/rgb24.bmp", 0}, // unusual channel order
        {"g/rgb32bfdef.bmp", 127, 64, 32, BiBitfields, "g/rgb24.bmp", 0},
        {"g/rgb16.bmp", 127, 64, 16, BiRgb, "g/rgb24.bmp", 4}, // 5 bits: half a step is 4.1
        {"g/rgb16bfdef.bmp", 127, 64, 16, BiBitfields, "g/rgb16.bmp", 0},
        {"g/rgb16-565.bmp", 127, 64, 16, BiBitfields, "g/rgb24.bmp", 4},
        {"g/rgb16-565pal.bmp", 127, 64, 16, BiBitfields, "g/rgb16-565.bmp", 0},
        {"g/pal8nonsquare.bmp", 127, 32, 8, BiRgb, nullptr, 0},
        {"g/pal8w124.bmp", 124, 61, 8, BiRgb, nullptr, 0},
        {"g/pal8w125.bmp", 125, 62, 8, BiRgb, nullptr, 0},
        {"g/pal8w126.bmp", 126, 63, 8, BiRgb, nullptr, 0},
        {"g/pal1bg.bmp", 127, 64, 1, BiRgb, nullptr, 0},
        {"g/pal4gs.bmp", 127, 64, 4, BiRgb, nullptr, 0},
        {"g/pal8gs.bmp", 127, 64, 8, BiRgb, nullptr, 0},
    };
    // Collects the names the table handles so that the directory walk at the end can find files
    // without a row.
    std::set<std::string> covered;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        covered.insert(row.file);
        const DibImage image = mustLoad(row.file);
        EXPECT_EQ(image.width, row.width);
        EXPECT_EQ(image.height, row.height);
        EXPECT_EQ(image.format.bitCount, row.bitCount);
        EXPECT_EQ(image.compression, row.compression);
        // Rows are padded to whole 32-bit words. At 127 pixels and 24 bits: 3048 bits plus 31 is
        // 3079, divided by 32 gives 96 words, times 4 is 384 bytes for 381 bytes of pixels. At 1
        // bit the same width takes 16 bytes.
        EXPECT_EQ(image.stride, (std::uint32_t(row.width) * row.bitCount + 31) / 32 * 4);
        // The buffer holds exactly stride times height, so the 384-byte rows above make 24576
        // bytes for 64 rows. The cast widens the product before it is formed.
        EXPECT_EQ(image.bits.size(), std::size_t(image.stride) * row.height);
        // The table must have an entry for every index the depth can express (2, 16 or 256),
        // however few the file supplies, so that an index read from the pixels can be looked up
        // without a bounds test. Above 8 bits no table is kept, even if the file carries one.
        EXPECT_EQ(image.format.colours.size(),
                  row.bitCount <= 8 ? std::size_t(1) << row.bitCount : 0);
        if (row.sameAs) {
            // The reference is loaded afresh for each row. A 5-bit channel has steps of 255 / 31,
            // about 8.2, so rounding moves a value by at most 4.1, and the whole-number difference
            // allowed is 4.
            EXPECT_LE(distance(image, mustLoad(row.sameAs)), row.tolerance);
        }
    }
    // Every good file of the suite is in the table.
    for (const auto& entry : std::filesystem::directory_iterator(bmpSuitePath("g"))) {
        // A file added to the directory fails here until it gets a row. The opposite case, a row
        // whose file is gone, already fails in mustLoad.
        EXPECT_TRUE(covered.count("g/" + entry.path().filename().string()))
            << entry.path().filename() << " is not checked";
    }
}

// The 16-bit files hold the 24-bit picture rounded to 5 (or 6) bits per channel: a check of the
// channel masks on the raw values, independent of how channels are widened back to 8 bits.
TEST(BmpSuite, SixteenBitFilesHoldTheRoundedTwentyFourBitPicture) {
    // The 24-bit picture serves as the exact source: its raw pixels are 0xRRGGBB, which is why the
    // shifts below take red from bit 16, green from bit 8 and blue from bit 0.
    const DibImage full = mustLoad("g/rgb24.bmp");
    for (const char* file : {"g/rgb16.bmp", "g/rgb16-565.bmp"}) {
        SCOPED_TRACE(file);
        const DibImage image = mustLoad(file);
        // The layout is taken from the loaded mask, not from the file name. 0x07E0 is six bits of
        // green starting at bit 5, which pushes red up to bit 11; with five bits of green, red
        // starts at bit 10.
        const bool green6 = image.format.greenMask == 0x07E0;
        // Mismatches are counted and checked once per file, so that a wrong mask gives one failure
        // with a number instead of thousands of messages.
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 127; ++x) {
                const std::uint32_t c = full.rawPixel(x, y), v = image.rawPixel(x, y);
                // Adding 127 before dividing by 255 rounds to the nearest; as 255 is odd there are
                // no ties. For grey 0x67, 103 * 31 is 3193, which plain division would take to 12,
                // while 3320 / 255 gives 13. With six bits 103 becomes 25, so the pixel is 0x6B2D
                // in the 5-6-5 file and 0x35AD in the 5-5-5 one.
                auto round = [](std::uint32_t c8, unsigned max) { return (c8 * max + 127) / 255; };
                const std::uint32_t expected =
                    green6 ? round(c >> 16 & 255, 31) << 11 | round(c >> 8 & 255, 63) << 5 |
                                 round(c & 255, 31)
                           : round(c >> 16 & 255, 31) << 10 | round(c >> 8 & 255, 31) << 5 |
                                 round(c & 255, 31);
                // The whole raw value is compared, so in the 5-5-5 case, where expected is at most
                // 0x7FFF, a set top bit counts as wrong too.
                wrong += v != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Compares files that show the palette picture, or the two-colour one, under a changed size,
// density or table. Each is checked by the relation it must have to its model, since an exact
// pixel comparison over the full size does not apply.
TEST(BmpSuite, VariantsOfThePalettePictureAgreeWithIt) {
    const DibImage pal8 = mustLoad("g/pal8.bmp");
    // The narrower files are the top-left part of the same picture.
    for (const char* file : {"g/pal8w124.bmp", "g/pal8w125.bmp", "g/pal8w126.bmp"}) {
        SCOPED_TRACE(file);
        const DibImage image = mustLoad(file);
        int wrong = 0;
        // The bounds are the smaller image's own, which keeps the reads of pal8 inside it.
        // Counting y from the top matters here: with rows stored from the bottom, the first stored
        // row is picture row 60 in a file of 61 rows but row 63 in pal8.
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                wrong += rgb(image, x, y) != rgb(pal8, x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    const DibImage nonsquare = mustLoad("g/pal8nonsquare.bmp");
    // 2835 and 1417 pixels per metre are about 72 and 36 dots per inch, so a pixel is twice as
    // tall as it is wide. The loader must report both figures and leave the 32 rows as they are;
    // stretching the picture is not its work.
    EXPECT_EQ(nonsquare.xPelsPerMeter, 2835);
    EXPECT_EQ(nonsquare.yPelsPerMeter, 1417);
    EXPECT_EQ(rgb(nonsquare, 0, 0), 0xFF0000u);
    EXPECT_EQ(rgb(nonsquare, 0, 8), 0xCC0000u);
    // Green-and-blue version of the two-colour picture: same shape, other colours.
    const DibImage pal1 = mustLoad("g/pal1.bmp");
    const DibImage bg = mustLoad("g/pal1bg.bmp");
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 127; ++x) {
            // Maps each pixel of the black-and-white picture to its counterpart: white must have
            // become 0x40FF40 and anything else 0x4040FF. A single test thus covers both the shape
            // and the two table entries.
            wrong += rgb(bg, x, y) != (rgb(pal1, x, y) == 0xFFFFFF ? 0x40FF40u : 0x4040FFu);
        }
    }
    EXPECT_EQ(wrong, 0);
    // The greyscale files are grey and use all their shades.
    for (const char* file : {"g/pal4gs.bmp", "g/pal8gs.bmp"}) {
        SCOPED_TRACE(file);
        const DibImage image = mustLoad(file);
        // One channel is enough to tell the shades apart, because the check in the loop requires
        // blue, green and red to be equal.
        std::set<std::uint32_t> shades;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 127; ++x) {
                const Quad q = pixelBgra(image, x, y);
                EXPECT_TRUE(q[0] == q[1] && q[1] == q[2]) << x << "," << y;
                shades.insert(q[0]);
            }
        }
        // The thresholds lie well under the 16 and 256 shades possible, leaving room for shades
        // the picture does not use, yet high enough to fail if many indices fell together on a few
        // table entries.
        EXPECT_GE(shades.size(), image.format.bitCount == 4 ? 10u : 100u);
    }
}

// The decision for each questionable file; docs/bmp-files.md gives the same table.
TEST(BmpSuite, QuestionableFilesLoadOrAreRefusedAsDecided) {
    // Each row is one of two kinds. With a refusal set, the file must fail and the reason must
    // contain that text, and sameAs is null. With refusal null, the file must load, and sameAs is
    // then a valid string that may be read.
    const struct {
        const char* file;
        const char* sameAs;  // Loads: the picture it shows, or "" for none to compare
        int tolerance;       // Loads: channel difference allowed against sameAs
        const char* refusal; // Refused: part of the reason
    } rows[] = {
        {"q/pal1huffmsb.bmp", nullptr, 0, "Huffman"},
        {"q/pal1p1.bmp", "", 0, nullptr},
        {"q/pal2.bmp", "", 0, nullptr},
        {"q/pal2color.bmp", "", 0, nullptr},
        {"q/pal4rlecut.bmp", "", 0, nullptr},
        {"q/pal4rletrns.bmp", "", 0, nullptr},
        {"q/pal8offs.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2-hs.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2-sz.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2sp.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2v2-16.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2v2-40sz.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2v2-sz.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8os2v2.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8oversizepal.bmp", "g/pal8.bmp", 0, nullptr},
        {"q/pal8rlecut.bmp", "", 0, nullptr},
        {"q/pal8rletrns.bmp", "", 0, nullptr},
        {"q/rgb16-231.bmp", "", 0, nullptr},
        {"q/rgb16-3103.bmp", "", 0, nullptr},
        {"q/rgb16faketrns.bmp", "g/rgb16.bmp", 0, nullptr},
        {"q/rgb24jpeg.bmp", nullptr, 0, "JPEG"},
        {"q/rgb24largepal.bmp", "g/rgb24.bmp", 0, nullptr},
        {"q/rgb24png.bmp", nullptr, 0, "PNG"},
        {"q/rgb24rle24.bmp", nullptr, 0, "RLE"},
        {"q/rgb32-111110.bmp", "g/rgb24.bmp", 1, nullptr},
        {"q/rgb32-7187.bmp", "g/rgb24.bmp", 2, nullptr},
        {"q/rgb32-xbgr.bmp", "g/rgb24.bmp", 0, nullptr},
        {"q/rgb32fakealpha.bmp", "g/rgb24.bmp", 0, nullptr},
        {"q/rgb32h52.bmp", "g/rgb24.bmp", 0, nullptr},
        {"q/rgba16-1924.bmp", "", 0, nullptr},
        {"q/rgba16-4444.bmp", "q/rgba32-1.bmp", 9, nullptr},
        {"q/rgba16-5551.bmp", "g/rgb16.bmp", 0, nullptr},
        {"q/rgba32-1.bmp", "", 0, nullptr},
        {"q/rgba32-1010102.bmp", "q/rgba32-1.bmp", 0, nullptr},
        {"q/rgba32-2.bmp", "q/rgba32-1.bmp", 0, nullptr},
        {"q/rgba32-61754.bmp", "q/rgba32-1.bmp", 4, nullptr},
        {"q/rgba32-81284.bmp", "q/rgba32-1.bmp", 0, nullptr},
        {"q/rgba32abf.bmp", "q/rgba32-1.bmp", 0, nullptr},
        {"q/rgba32h56.bmp", "q/rgba32-1.bmp", 0, nullptr},
        {"q/rgba64.bmp", nullptr, 0, "bit count"},
    };
    std::set<std::string> covered;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        covered.insert(row.file);
        std::string why;
        const std::optional<DibImage> image = loadBmpFile(bmpSuitePath(row.file), &why);
        // Refused files leave the loop body here. That is needed as well as convenient, because
        // the code below reads through sameAs, which is null in these rows.
        if (row.refusal) {
            EXPECT_FALSE(image.has_value());
            EXPECT_NE(why.find(row.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(image.has_value()) << why;
        // The variants in this directory that load all show a picture of the same size, so the
        // dimensions are constants and not columns of the table.
        EXPECT_EQ(image->width, 127);
        EXPECT_EQ(image->height, 64);
        if (*row.sameAs) {
            // distance leaves alpha out, so for the files with alpha this proves the colours
            // alone; their masks are looked at in QuestionableFilesKeepTheirOddShapesSensibly.
            EXPECT_LE(distance(*image, mustLoad(row.sameAs)), row.tolerance);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(bmpSuitePath("q"))) {
        // Ties the table to the directory: a new questionable file cannot be added without
        // deciding whether it loads.
        EXPECT_TRUE(covered.count("q/" + entry.path().filename().string()))
            << entry.path().filename() << " has no decision";
    }
}

// Files whose RLE stream leaves pixels out show the full picture elsewhere and index 0 there.
TEST(BmpSuite, SkippedRlePixelsAreIndexZero) {
    // Each file is paired with the complete picture it was taken from, so pixels that the stream
    // did write can be checked without a list of the gaps.
    const struct {
        const char* file;
        const char* full;
    } rows[] = {{"q/pal4rletrns.bmp", "g/pal4.bmp"},
                {"q/pal4rlecut.bmp", "g/pal4.bmp"},
                {"q/pal8rletrns.bmp", "g/pal8.bmp"},
                {"q/pal8rlecut.bmp", "g/pal8.bmp"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const DibImage image = mustLoad(row.file);
        const DibImage full = mustLoad(row.full);
        int skipped = 0, wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 127; ++x) {
                // Index 0 is taken as skipped, whether the stream left the pixel out or wrote a
                // real 0, because the result looks the same. Such pixels are not compared; every
                // other one must show the full picture's colour, so data shifted by a gap is
                // caught.
                if (image.rawPixel(x, y) == 0) {
                    ++skipped;
                } else {
                    wrong += rgb(image, x, y) != rgb(full, x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Guards the loop against passing emptily: if the decoder filled the gaps with some other
        // index, few zeros would be left to count.
        EXPECT_GT(skipped, 100);
    }
    // The cut files end early: their top rows are all skipped.
    const DibImage cut = mustLoad("q/pal8rlecut.bmp");
    // Run-length data starts with the bottom row, so what a stream that stops early lacks is the
    // top of the picture, and row 0 is the last it would have reached.
    for (int x = 0; x < 127; ++x) {
        EXPECT_EQ(cut.rawPixel(x, 0), 0u);
    }
}

TEST(BmpSuite, QuestionableFilesKeepTheirOddShapesSensibly) {
    // One colour for a 1-bit picture that only uses index 0; the missing entry is black.
    const DibImage p1 = mustLoad("q/pal1p1.bmp");
    // The file gives one entry while a 1-bit image holds two; the one the file lacks is filled
    // with zeros in all four bytes.
    EXPECT_EQ(p1.format.colours[1], (Quad{0, 0, 0, 0}));
    EXPECT_EQ(rgb(p1, 60, 30), rgb(p1, 0, 0));
    // 2-bit pictures become 4-bit ones with the same four colours.
    const DibImage p2 = mustLoad("q/pal2.bmp");
    // Gathers the colours in use so that the comparison after the loop demands exactly the four
    // expected: a missing one fails as much as an extra one.
    std::set<std::uint32_t> greys;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 127; ++x) {
            // After widening, a pixel has room for values up to 15, but two bits reach only 3. A
            // larger value would mean that neighbouring pixels had been read as one index.
            EXPECT_LT(p2.rawPixel(x, y), 4u);
            greys.insert(rgb(p2, x, y));
        }
    }
    EXPECT_EQ(greys, (std::set<std::uint32_t>{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
    // Alpha masks are kept; a 32-bit BI_RGB file's fourth byte is no alpha.
    EXPECT_EQ(mustLoad("q/rgba32-1.bmp").format.alphaMask, 0xFF000000u);
    // Alpha sits at bits 16 to 23 here, not in the top byte as in the file above, so the mask has
    // to come from the header and cannot be assumed from the depth.
    EXPECT_EQ(mustLoad("q/rgba32abf.bmp").format.alphaMask, 0x00FF0000u);
    EXPECT_EQ(mustLoad("q/rgb32h52.bmp").format.alphaMask, 0u);
    EXPECT_EQ(mustLoad("q/rgb32fakealpha.bmp").format.alphaMask, 0u);
}

// Checks the reason along with the refusal. Each file has one intended fault, and a loader that
// stumbled over something else first would still refuse it, leaving the check the file is meant
// for untested.
TEST(BmpSuite, BadFilesAreRefusedForTheirFault) {
    const struct {
        const char* file;
        const char* reason;
    } rows[] = {
        {"b/badbitcount.bmp", "bit count"},
        {"b/badbitssize.bmp", "more pixel data than the file holds"},
        {"b/baddens1.bmp", "density"},
        {"b/baddens2.bmp", "density"},
        {"b/badfilesize.bmp", "shorter than its header says"},
        {"b/badheadersize.bmp", "header size"},
        {"b/badpalettesize.bmp", "colour table runs past"},
        {"b/badplanes.bmp", "plane"},
        {"b/badrle.bmp", "leaves the image"},
        {"b/badrle4.bmp", "leaves the image"},
        {"b/badrle4bis.bmp", "leaves the image"},
        {"b/badrle4ter.bmp", "leaves the image"},
        {"b/badrlebis.bmp", "leaves the image"},
        {"b/badrleter.bmp", "leaves the image"},
        {"b/badwidth.bmp", "width"},
        {"b/pal8badindex.bmp", "beyond the colour table"},
        {"b/reallybig.bmp", ""},
        {"b/rgb16-880.bmp", "masks"},
        {"b/rletopdown.bmp", "top-down"},
        {"b/shortfile.bmp", ""},
    };
    std::set<std::string> covered;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        covered.insert(row.file);
        // Declared inside the loop so that a message from the previous file cannot satisfy this
        // one.
        std::string why;
        EXPECT_FALSE(loadBmpFile(bmpSuitePath(row.file), &why).has_value());
        EXPECT_NE(why.find(row.reason), std::string::npos) << why;
        // Whatever the wording, a refusal must tell the caller something.
        EXPECT_FALSE(why.empty());
    }
    for (const auto& entry : std::filesystem::directory_iterator(bmpSuitePath("b"))) {
        EXPECT_TRUE(covered.count("b/" + entry.path().filename().string()))
            << entry.path().filename() << " is not checked";
    }
}

// The suite's oversized file with its recorded file size put right: still refused for its
// dimensions, before anything the size of the claim is allocated.
TEST(BmpSuite, ReallyBigIsRefusedForItsDimensionsAlone) {
    std::ifstream in(bmpSuitePath("b/reallybig.bmp"), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. The empty braces make a default iterator, which marks the end of the
    // stream.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // 54 is the 14-byte file header plus a 40-byte bitmap header. The fatal check also covers a
    // file that could not be opened: the vector would then be empty and the writes to bytes 2 to 5
    // below would fall outside it.
    ASSERT_GT(bytes.size(), 54u);
    // Bytes 2 to 5 hold the recorded file size. A recorded size smaller than the real one is
    // accepted, so with 0 there the test for a file shorter than its header says no longer fires
    // and the dimensions are what is judged.
    bytes[2] = bytes[3] = bytes[4] = bytes[5] = 0;
    std::string why;
    EXPECT_FALSE(decodeBmp(bytes, &why).has_value());
    // The whole message is compared, not a part of it, to be sure which check refused the file.
    EXPECT_EQ(why, "image is too large");
}

// ---------------------------------------------------------------------------------------------
// Files built here.

void put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    // Stores the low byte first, as BMP fields are. Bits above 16 are cut off, so a negative size
    // passed as unsigned keeps its low half: -1 becomes 0xFFFF. The vector must already reach past
    // at + 1, as nothing grows it here.
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}
void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    // Low half first, so 0x11223344 is laid down as 44 33 22 11.
    put16(v, at, x & 0xFFFF);
    put16(v, at + 2, x >> 16);
}

// A BMP file described field by field; bytes() lays it out as a writer would, and the
// overrides let a case break one thing at a time.
struct Bmp {
    // Selects the layout bytes() writes: 12 gives the short header with 16-bit sizes, and 40 or
    // more the long one with compression, density and colour count. With the defaults the headers
    // take 54 bytes, and a test has to supply at least the pixels.
    std::uint32_t headerSize = 40;
    // A negative height means that the rows are stored from the top down, in the long header.
    std::int32_t width = 1, height = 1;
    std::uint16_t planes = 1, bitCount = 24;
    std::uint32_t compression = BiRgb;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 2835, yPelsPerMeter = 2835;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks;     // inside the header as far as it reaches, then after it
    std::vector<Quad> colours;            // written as 3-byte entries after a 12-byte header
    std::vector<std::uint8_t> pixels;     // as stored, padding included
    std::optional<std::uint32_t> offBits; // where the pixels go (zeros fill a gap)
    std::optional<std::uint32_t> offBitsField; // the pixel offset recorded, wherever they are
    std::optional<std::uint32_t> fileSize;     // the file size recorded
    std::optional<std::size_t> truncateTo;     // cut the finished file to this length

    // Lays out headers, masks, colour table, gap and pixels in that order, and applies the
    // overrides afterwards, so a false field leaves everything else in place. Nothing in the
    // object changes, so a test can alter a field and call it again.
    std::vector<std::uint8_t> bytes() const {
        // Starting from zeros gives a defined value to all header bytes not written below, such as
        // the reserved words and the later fields of the larger headers.
        std::vector<std::uint8_t> v(14 + headerSize, 0);
        v[0] = 'B';
        v[1] = 'M';
        put32(v, 14, headerSize);
        if (headerSize == 12) {
            // In the 12-byte header width and height are 16 bits each, so planes and bit count
            // come four bytes earlier than in the long form.
            put16(v, 18, std::uint32_t(width));
            put16(v, 20, std::uint32_t(height));
            put16(v, 22, planes);
            put16(v, 24, bitCount);
        } else {
            put32(v, 18, std::uint32_t(width));
            put32(v, 22, std::uint32_t(height));
            put16(v, 26, planes);
            put16(v, 28, bitCount);
            if (headerSize >= 40) {
                put32(v, 30, compression);
                put32(v, 34, sizeImage);
                put32(v, 38, std::uint32_t(xPelsPerMeter));
                put32(v, 42, std::uint32_t(yPelsPerMeter));
                put32(v, 46, clrUsed);
            }
        }
        for (std::size_t i = 0; i < masks.size(); ++i) {
            // A mask goes into the header if its four bytes fit there. With 52 bytes the third
            // mask ends at 40 + 8 + 4 = 52 and is inside, while a fourth would end at 56 and is
            // appended. With 40 bytes all of them follow the header.
            if (40 + 4 * i + 4 <= headerSize) {
                put32(v, 14 + 40 + 4 * i, masks[i]);
            } else {
                v.resize(v.size() + 4);
                put32(v, v.size() - 4, masks[i]);
            }
        }
        for (const Quad& c : colours) {
            // The short header's table has entries of blue, green and red without the fourth byte.
            v.insert(v.end(), c.begin(), c.begin() + (headerSize == 12 ? 3 : 4));
        }
        // Without an override the pixels follow the tables directly. A larger offBits opens a gap,
        // for example 46 zeros when 100 is asked for after 54 bytes of headers; a smaller one
        // changes the recorded offset but not where the pixels land.
        const std::uint32_t at = offBits.value_or(std::uint32_t(v.size()));
        if (at > v.size()) {
            v.resize(at, 0);
        }
        put32(v, 10, at);
        v.insert(v.end(), pixels.begin(), pixels.end());
        // Done after the pixels are in, so the default is the true length. Truncation comes later
        // and does not update it: a case that cuts the file and wants the size to agree must set
        // fileSize too.
        put32(v, 2, fileSize.value_or(std::uint32_t(v.size())));
        // Written over the true offset last, which lets a case record a wrong position without
        // moving the pixels.
        if (offBitsField) {
            put32(v, 10, *offBitsField);
        }
        if (truncateTo) {
            v.resize(*truncateTo);
        }
        return v;
    }
};

std::vector<Quad> greyTable(std::size_t n) {
    std::vector<Quad> t;
    for (std::size_t i = 0; i < n; ++i) {
        // Spreads the entries evenly from black to white: n = 4 gives 0, 85, 170 and 255. The max
        // keeps a table of one entry from dividing by zero, and that entry is black.
        const auto g = std::uint8_t(i * 255 / std::max<std::size_t>(n - 1, 1));
        t.push_back({g, g, g, 0});
    }
    return t;
}

// A picture as hex digits of its indices, top row first, rows separated by '/'.
std::string indices(const DibImage& image) {
    std::string s;
    for (int y = 0; y < image.height; ++y) {
        if (y > 0) {
            s += '/';
        }
        for (int x = 0; x < image.width; ++x) {
            // The mask keeps the lookup within the sixteen digits, so 8-bit indices above 15 would
            // show as their low four bits. The streams below keep to smaller values for that
            // reason.
            s += "0123456789abcdef"[image.rawPixel(x, y) & 15];
        }
    }
    return s;
}

// Runs hand-written streams through the decoder. Positions up to the edges are legal as long as
// nothing is drawn beyond them: a delta may stop at column 4 of a 4-pixel row, and an end of line
// may follow the top row, but a further row, or a run started there, is refused.
TEST(BmpFile, RleStreamsDecodeOrAreRefused) {
    const struct {
        const char* name;
        std::uint16_t bits;
        std::int32_t width, height;
        std::uint32_t clrUsed;
        // Pairs of count and value; a zero count introduces a code: 0 ends the line, 1 the bitmap,
        // 2 moves right and up, and larger numbers start literal pixels padded to an even byte
        // count. In the delta row, 1 3 draws a 3 at column 0, 0 2 2 1 moves to column 3 one row
        // up, and 1 4 draws there: 0004/3000.
        std::vector<std::uint8_t> stream;
        // The top row comes first here although the stream begins with the bottom one, so 5 5 6 6
        // at the start of the first stream ends up after the slash. Pixels that the stream does
        // not reach appear as 0.
        const char* picture; // expected indices, or nullptr when refused
        const char* refusal;
    } rows[] = {
        {"runs and end of line", 8, 4, 2, 0, {2, 5, 2, 6, 0, 0, 4, 7, 0, 1}, "7777/5566", nullptr},
        {"delta skips pixels", 8, 4, 2, 0, {1, 3, 0, 2, 2, 1, 1, 4, 0, 1}, "0004/3000", nullptr},
        {"early end of bitmap", 8, 4, 2, 0, {2, 9, 0, 1}, "0000/9900", nullptr},
        {"literal run and its padding",
         8,
         4,
         2,
         0,
         {0, 3, 1, 2, 3, 0, 1, 8, 0, 1},
         "0000/1238",
         nullptr},
        {"delta onto the right edge",
         8,
         4,
         2,
         0,
         {2, 1, 0, 2, 2, 0, 0, 0, 1, 2, 0, 1},
         "2000/1100",
         nullptr},
        {"end of line after the top row",
         8,
         4,
         2,
         0,
         {4, 1, 0, 0, 4, 2, 0, 0, 0, 1},
         "2222/1111",
         nullptr},
        {"delta past the right edge", 8, 4, 2, 0, {0, 2, 5, 0, 0, 1}, nullptr, "delta"},
        {"delta above the top row", 8, 4, 2, 0, {0, 2, 0, 3, 0, 1}, nullptr, "delta"},
        {"delta to column 1 of the row above the top",
         8,
         4,
         2,
         0,
         {0, 2, 1, 2, 0, 1},
         nullptr,
         "delta"},
        {"run past the right edge", 8, 4, 2, 0, {5, 1, 0, 1}, nullptr, "run leaves"},
        {"literal run past the right edge",
         8,
         4,
         2,
         0,
         {0, 5, 1, 2, 3, 4, 5, 0, 0, 1},
         nullptr,
         "literal run leaves"},
        {"run above the top row", 8, 4, 1, 0, {0, 0, 1, 1, 0, 1}, nullptr, "run leaves"},
        {"more rows than the image", 8, 4, 2, 0, {0, 0, 0, 0, 0, 0, 0, 1}, nullptr, "more rows"},
        {"no end of bitmap", 8, 4, 2, 0, {4, 1}, nullptr, "without an end-of-bitmap"},
        {"cut inside a literal run", 8, 4, 2, 0, {0, 4, 1, 2}, nullptr, "literal run"},
        {"cut inside a delta", 8, 4, 2, 0, {0, 2, 1}, nullptr, "delta"},
        {"odd trailing byte", 8, 4, 2, 0, {4, 1, 0}, nullptr, "without an end-of-bitmap"},
        {"index beyond a short table", 8, 4, 1, 2, {1, 1, 1, 2, 0, 1}, nullptr, "beyond"},
        {"rle4 run alternates nibbles", 4, 8, 1, 0, {5, 0x12, 0, 1}, "12121000", nullptr},
        {"rle4 odd literal run and its padding",
         4,
         8,
         1,
         0,
         {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x66, 0, 1},
         "12345660",
         nullptr},
        {"rle4 delta and end of line",
         4,
         8,
         2,
         0,
         {0, 2, 6, 0, 2, 0xAB, 0, 0, 1, 0xC0, 0, 1},
         "c0000000/000000ab",
         nullptr},
        {"rle4 literal past the right edge",
         4,
         8,
         1,
         0,
         {2, 0x11, 0, 7, 0x12, 0x34, 0x56, 0x70},
         nullptr,
         "literal run leaves"},
        {"rle4 index beyond a short table", 4, 8, 1, 3, {2, 0x03, 0, 1}, nullptr, "beyond"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bmp bmp;
        bmp.width = row.width;
        bmp.height = row.height;
        bmp.bitCount = row.bits;
        // The compression follows from the depth, since the two must agree; mismatched pairs are
        // among the malformed headers further down.
        bmp.compression = row.bits == 8 ? BiRle8 : BiRle4;
        bmp.clrUsed = row.clrUsed;
        // A colour count of 0 stands for a full table, 256 or 16 entries, so that many must be
        // written. The rows with a short table use this to put an index just past its end.
        bmp.colours = greyTable(row.clrUsed ? row.clrUsed : 1u << row.bits);
        bmp.pixels = row.stream;
        // The exact stream length is recorded, so the cut streams end where their bytes do and the
        // decoder has no padding to read on into.
        bmp.sizeImage = std::uint32_t(row.stream.size());
        std::string why;
        const std::optional<DibImage> image = decodeBmp(bmp.bytes(), &why);
        if (!row.picture) {
            EXPECT_FALSE(image.has_value());
            EXPECT_NE(why.find(row.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(image.has_value()) << why;
        // The result is plain rows of the same depth; nothing of the run-length form is left for
        // the users of the image to handle.
        EXPECT_EQ(image->compression, BiRgb);
        EXPECT_EQ(image->format.bitCount, row.bits);
        EXPECT_EQ(indices(*image), row.picture);
    }
}

// biSizeImage bounds the RLE stream: codes after it are not read.
TEST(BmpFile, RleStreamStopsAtTheImageSize) {
    Bmp bmp;
    bmp.width = 4;
    bmp.bitCount = 8;
    bmp.compression = BiRle8;
    bmp.colours = greyTable(256);
    // A complete stream of four bytes followed by more codes. The extra bytes make sure that the
    // refusal below comes from the recorded size and not from the end of the file.
    bmp.pixels = {4, 1, 0, 1, 4, 2, 0, 1};
    bmp.sizeImage = 3; // ends inside the end-of-bitmap code
    std::string why;
    EXPECT_FALSE(decodeBmp(bmp.bytes(), &why).has_value());
    // One byte more takes in the whole end-of-bitmap code, and the same file now loads.
    bmp.sizeImage = 4;
    const std::optional<DibImage> image = decodeBmp(bmp.bytes(), &why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(indices(*image), "1111");
}

// 16 and 32 bits: the BI_RGB layouts and masks, and masks in every place a header keeps them.
TEST(BmpFile, ChannelMasksComeFromWhereTheHeaderKeepsThem) {
    // Each row is a picture of one pixel. Where the masks are stored depends on the header size,
    // and whether they count depends on the compression: the 108-byte header with BiRgb carries
    // masks that must be ignored in favour of the standard ones.
    const struct {
        const char* name;
        std::uint32_t headerSize;
        std::uint16_t bitCount;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::uint32_t pixel; // one pixel, little-endian
        std::array<std::uint32_t, 4> expectedMasks;
        // Channels are widened to 8 bits with rounding: blue 16 of 31 is 131.6 and gives 132, and
        // alpha 8 of 15 gives 136. A full channel gives 255, and a missing alpha mask gives 0.
        Quad expected; // blue, green, red, alpha
    } rows[] = {
        // clang-format off
        {"16-bit BI_RGB is 5-5-5, top bit unused", 40, 16, BiRgb, {}, 0xFC00, {0x7C00, 0x03E0, 0x001F, 0}, {0, 0, 255, 0}},
        {"16-bit BI_RGB green", 40, 16, BiRgb, {}, 0x03E0 | 0x8000, {0x7C00, 0x03E0, 0x001F, 0}, {0, 255, 0, 0}},
        {"16-bit BI_RGB mid blue rounds", 40, 16, BiRgb, {}, 0x0010, {0x7C00, 0x03E0, 0x001F, 0}, {132, 0, 0, 0}},
        {"32-bit BI_RGB ignores the fourth byte", 40, 32, BiRgb, {}, 0xAA102030, {0xFF0000, 0xFF00, 0xFF, 0}, {0x30, 0x20, 0x10, 0}},
        {"40-byte header, masks after it", 40, 16, BiBitfields, {0xF800, 0x07E0, 0x001F}, 0x07E0, {0xF800, 0x07E0, 0x001F, 0}, {0, 255, 0, 0}},
        {"40-byte header, four masks after it", 40, 32, 6, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0x80112233, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {0x11, 0x22, 0x33, 0x80}},
        {"52-byte header holds three masks", 52, 32, BiBitfields, {0xFF00, 0xFF0000, 0xFF000000}, 0x44332211, {0xFF00, 0xFF0000, 0xFF000000, 0}, {0x44, 0x33, 0x22, 0}},
        {"56-byte header holds alpha too", 56, 16, BiBitfields, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0x8F00, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0, 0, 255, 136}},
        {"v4 header with BI_RGB ignores its masks", 108, 32, BiRgb, {0xFF, 0xFF00, 0xFF0000, 0}, 0x00010203, {0xFF0000, 0xFF00, 0xFF, 0}, {3, 2, 1, 0}},
        {"v5 header masks", 124, 32, BiBitfields, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 0x11223344, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {0x33, 0x22, 0x11, 0x44}},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bmp bmp;
        bmp.headerSize = row.headerSize;
        bmp.bitCount = row.bitCount;
        bmp.compression = row.compression;
        bmp.masks = row.masks;
        // Four bytes are written at either depth, because a row of one 16-bit pixel is padded to
        // four; the upper half of pixel is then the padding.
        bmp.pixels = {std::uint8_t(row.pixel), std::uint8_t(row.pixel >> 8),
                      std::uint8_t(row.pixel >> 16), std::uint8_t(row.pixel >> 24)};
        std::string why;
        const std::optional<DibImage> image = decodeBmp(bmp.bytes(), &why);
        ASSERT_TRUE(image.has_value()) << why;
        EXPECT_EQ(image->format.bitCount, row.bitCount);
        // Whatever masked form the file used, the image reports BiBitfields, so its users have two
        // cases to tell apart and not three.
        EXPECT_EQ(image->compression, row.compression == BiRgb ? BiRgb : BiBitfields);
        EXPECT_EQ((std::array<std::uint32_t, 4>{image->format.redMask, image->format.greenMask,
                                                image->format.blueMask, image->format.alphaMask}),
                  row.expectedMasks);
        // Compared as a whole quad, so alpha is included here, unlike in the checks that go
        // through rgb().
        EXPECT_EQ(pixelBgra(*image, 0, 0), row.expected);
    }
}

TEST(BmpFile, TopDownRowsAreStoredBottomUp) {
    Bmp bmp;
    bmp.width = 1;
    // The sign states the row order; the magnitude is the height, which the loaded image must
    // report as a positive 3.
    bmp.height = -3;
    bmp.pixels = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0}; // top row first
    const std::optional<DibImage> image = decodeBmp(bmp.bytes());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->height, 3);
    // The rows are turned round with their padding bytes, so code that uses the image meets a
    // single row order. Picture row 0, the ones, is now last in the buffer.
    EXPECT_EQ(image->bits, (std::vector<std::uint8_t>{3, 3, 3, 0, 2, 2, 2, 0, 1, 1, 1, 0}));
    EXPECT_EQ(rgb(*image, 0, 0), 0x010101u);
}

// Covers tables shorter, longer and absent compared with what the depth allows. An index is judged
// against the entries the file supplied, not against the table after it has been filled up, or an
// index of 2 with two colours would pass as black.
TEST(BmpFile, ColourTablesOfEveryLength) {
    const struct {
        const char* name;
        std::uint32_t headerSize;
        std::uint16_t bitCount;
        // A claim of 0x40000000 entries of 4 bytes is exactly 2 to the 32nd, which would wrap to 0
        // in 32-bit arithmetic and look like a table that fits. The 12-byte header has no such
        // field, so there the length follows from the pixel offset: (35 - 26) / 3 is 3 entries.
        std::uint32_t clrUsed;
        std::size_t written; // entries in the file
        // The leftmost pixel is in the high bits: 0x80 is index 1 at 1 bit and 0xF0 is index 15 at
        // 4 bits.
        std::uint8_t pixel;  // the first byte of the only row
        const char* refusal;
    } rows[] = {
        {"1 bit, one colour, index 0", 40, 1, 1, 1, 0x00, nullptr},
        {"1 bit, one colour, index 1", 40, 1, 1, 1, 0x80, "beyond the colour table"},
        {"8 bits, two colours", 40, 8, 2, 2, 0x01, nullptr},
        {"8 bits, two colours, index 2", 40, 8, 2, 2, 0x02, "beyond the colour table"},
        {"4 bits, 20 colours: the extra ones are dropped", 40, 4, 20, 20, 0xF0, nullptr},
        {"table longer than the file", 40, 8, 0x40000000, 4, 0x00, "colour table runs past"},
        {"OS/2 1.x table inferred from the pixel offset", 12, 8, 0, 3, 0x02, nullptr},
        {"OS/2 1.x table too short for the pixel", 12, 8, 0, 3, 0x03, "beyond the colour table"},
        {"OS/2 1.x without any table", 12, 4, 0, 0, 0x00, "missing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bmp bmp;
        bmp.headerSize = row.headerSize;
        bmp.width = 2;
        bmp.bitCount = row.bitCount;
        bmp.clrUsed = row.clrUsed;
        bmp.colours = greyTable(row.written);
        for (Quad& c : bmp.colours) {
            c[2] = 0xFF; // red, so that no entry is the black of the padding
        }
        bmp.pixels = {row.pixel, 0, 0, 0};
        std::string why;
        const std::optional<DibImage> image = decodeBmp(bmp.bytes(), &why);
        if (row.refusal) {
            EXPECT_FALSE(image.has_value());
            EXPECT_NE(why.find(row.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(image.has_value()) << why;
        ASSERT_EQ(image->format.colours.size(), std::size_t(1) << row.bitCount);
        // Entries beyond the depth are dropped, so 20 written at 4 bits keep 16, while 3 written
        // at 8 bits keep 3 and leave 253 to be black.
        const std::size_t kept = std::min(row.written, image->format.colours.size());
        for (std::size_t i = 0; i < image->format.colours.size(); ++i) {
            EXPECT_EQ(image->format.colours[i][2], i < kept ? 0xFF : 0x00) << "entry " << i;
        }
    }
}

// Headers that lie: each row breaks one field of an otherwise good file. Nothing here may
// allocate what the header claims, read past the data or crash (the sanitizer build checks).
TEST(BmpFile, MalformedHeadersAreRefused) {
    // A sound file to start from: three 24-bit pixels are 9 bytes, padded to 12, and two rows make
    // 24. With 54 bytes of headers the file has 78, so the rows that claim 79 bytes, or an image
    // size of 25, are off by just one.
    auto base = [] {
        Bmp bmp;
        bmp.width = 3;
        bmp.height = 2;
        bmp.pixels.assign(24, 0x7F);
        return bmp;
    };
    const struct {
        const char* name;
        // Changes the description before it is laid out. Several sizes are chosen for their
        // arithmetic: 32768 x 32768 at 4 bytes is 2 to the 32nd and would wrap to 0 in 32 bits,
        // and the most negative height has no positive counterpart in 32 bits.
        std::function<void(Bmp&)> change;
        const char* refusal; // nullptr: still loads
    } rows[] = {
        // clang-format off
        {"unchanged", [](Bmp&) {}, nullptr},
        {"recorded file size smaller than the file", [](Bmp& b) { b.fileSize = 54; }, nullptr},
        {"gap before the pixels", [](Bmp& b) { b.offBits = 100; }, nullptr},
        {"pixel array one byte short", [](Bmp& b) { b.pixels.pop_back(); }, "cut short"},
        {"pixel offset past the end", [](Bmp& b) { b.offBitsField = 1000; }, "past the end"},
        {"pixel offset inside the header", [](Bmp& b) { b.offBitsField = 20; }, "inside the headers"},
        {"pixel offset inside the colour table", [](Bmp& b) { b.bitCount = 8; b.clrUsed = 2; b.colours.resize(2); b.offBitsField = 58; }, "inside the headers or colour table"},
        {"recorded file size larger than the file", [](Bmp& b) { b.fileSize = 79; }, "shorter than its header says"},
        {"image size larger than the file", [](Bmp& b) { b.sizeImage = 25; }, "more pixel data"},
        {"width * height overflows 32 bits", [](Bmp& b) { b.width = b.height = 0x7FFFFFFF; }, "too large"},
        {"most negative height", [](Bmp& b) { b.height = INT32_MIN; }, "too large"},
        {"32769 pixels wide", [](Bmp& b) { b.width = 32769; }, "too large"},
        {"32768 x 32768 at 32 bits", [](Bmp& b) { b.width = b.height = 32768; b.bitCount = 32; }, "too large"},
        {"32768 x 8192 at 24 bits: 768 MiB of rows", [](Bmp& b) { b.width = 32768; b.height = 8192; }, "too large"},
        {"32768 x 2 claimed by a small file", [](Bmp& b) { b.width = 32768; }, "cut short"},
        {"OS/2 1.x sizes are unsigned", [](Bmp& b) { b.headerSize = 12; b.width = -1; }, "too large"},
        {"zero width", [](Bmp& b) { b.width = 0; }, "width"},
        {"negative width", [](Bmp& b) { b.width = -3; }, "width"},
        {"zero height", [](Bmp& b) { b.height = 0; }, "height"},
        {"no planes", [](Bmp& b) { b.planes = 0; }, "plane"},
        {"3 bits per pixel", [](Bmp& b) { b.bitCount = 3; }, "bit count"},
        {"64 bits per pixel", [](Bmp& b) { b.bitCount = 64; }, "bit count"},
        {"header size 41", [](Bmp& b) { b.headerSize = 41; }, "header size"},
        {"header cut off", [](Bmp& b) { b.headerSize = 124; b.truncateTo = b.fileSize = 60; }, "inside the bitmap header"},
        {"RLE8 at 24 bits", [](Bmp& b) { b.compression = BiRle8; }, "RLE8"},
        {"RLE4 at 8 bits", [](Bmp& b) { b.compression = BiRle4; b.bitCount = 8; }, "RLE4"},
        {"bit fields at 24 bits", [](Bmp& b) { b.compression = BiBitfields; b.masks = {1, 2, 4}; }, "bit fields"},
        {"unknown compression", [](Bmp& b) { b.compression = 7; }, "compression"},
        {"OS/2 2.x Huffman", [](Bmp& b) { b.headerSize = 64; b.bitCount = 1; b.compression = 3; }, "Huffman"},
        {"overlapping masks", [](Bmp& b) { b.bitCount = 32; b.compression = BiBitfields; b.masks = {0xFF, 0x1F0, 0xF000}; }, "masks"},
        {"alpha overlapping red", [](Bmp& b) { b.headerSize = 56; b.bitCount = 32; b.compression = BiBitfields; b.masks = {0xFF, 0xFF00, 0xFF0000, 0x80}; }, "masks"},
        {"mask with a hole", [](Bmp& b) { b.bitCount = 32; b.compression = BiBitfields; b.masks = {0xF0F, 0xF000, 0xF0000}; }, "masks"},
        {"no blue mask", [](Bmp& b) { b.bitCount = 32; b.compression = BiBitfields; b.masks = {0xFF, 0xFF00, 0}; }, "masks"},
        {"16-bit mask beyond 16 bits", [](Bmp& b) { b.bitCount = 16; b.compression = BiBitfields; b.masks = {0x1F, 0x3E0, 0x10000}; }, "masks"},
        {"masks cut off by the end of the file", [](Bmp& b) { b.bitCount = 32; b.compression = BiBitfields; b.masks = {0xFF}; b.pixels.clear(); }, "channel masks"},
        {"top-down RLE", [](Bmp& b) { b.bitCount = 8; b.compression = BiRle8; b.height = -2; }, "top-down"},
        {"negative density", [](Bmp& b) { b.xPelsPerMeter = -1; }, "density"},
        {"density of 40 million dots per inch", [](Bmp& b) { b.yPelsPerMeter = 1600000000; }, "density"},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row, so the changes do not add up.
        Bmp bmp = base();
        row.change(bmp);
        std::string why;
        const std::optional<DibImage> image = decodeBmp(bmp.bytes(), &why);
        if (!row.refusal) {
            ASSERT_TRUE(image.has_value()) << why;
            // Reads the last pixel of the bottom row, which is stored first. In the case with a
            // gap, a loader that ignored the pixel offset would find the filler zeros here instead
            // of 0x7F.
            EXPECT_EQ(rgb(*image, 2, 1), 0x7F7F7Fu);
            continue;
        }
        EXPECT_FALSE(image.has_value());
        EXPECT_NE(why.find(row.refusal), std::string::npos) << why;
    }
}

TEST(BmpFile, TooShortOrForeignDataIsRefused) {
    // Lengths 0, 1, 4 and 17 stop short of the 18 bytes that hold the file header and the header
    // size. The last input has all 18 but the wrong second letter in its signature.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'B'},
        {'B', 'M', 0, 0},
        std::vector<std::uint8_t>(17, 'B'),
        {'B', 'A', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}};
    for (const auto& input : inputs) {
        // The inputs have different lengths, so the length is enough to name the one that failed.
        SCOPED_TRACE(input.size());
        std::string why;
        EXPECT_FALSE(decodeBmp(input, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(BmpFile, LargestSideStillLoads) {
    // The accepted side of the limit whose other side, 32769, is refused above. One bit per pixel
    // keeps the file small: 32768 / 8 is 4096 bytes, already a multiple of four.
    Bmp bmp;
    bmp.width = 32768;
    bmp.bitCount = 1;
    bmp.colours = greyTable(2);
    bmp.pixels.assign(4096, 0);
    // The lowest bit of the last byte is the rightmost pixel, so 32767 is white and its neighbour
    // stays black. This shows that the far end of the widest row is addressed correctly.
    bmp.pixels[4095] = 1;
    const std::optional<DibImage> image = decodeBmp(bmp.bytes());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->stride, 4096u);
    EXPECT_EQ(rgb(*image, 32767, 0), 0xFFFFFFu);
    EXPECT_EQ(rgb(*image, 32766, 0), 0x000000u);
}

// Smaller limits (as a fuzzer or a caller with little memory would set) are honoured.
TEST(BmpFile, LimitsAreTheCallers) {
    // Ten 24-bit pixels take 30 bytes, padded to 32, and ten rows make 320. Both limits are tried
    // one below what is needed and then exactly at it, so they are inclusive, and the byte limit
    // counts the padding.
    Bmp bmp;
    bmp.width = 10;
    bmp.height = 10;
    bmp.pixels.assign(320, 0);
    BmpLimits limits;
    limits.maxSide = 9;
    EXPECT_FALSE(decodeBmp(bmp.bytes(), limits).has_value());
    limits.maxSide = 10;
    limits.maxPixelBytes = 319;
    EXPECT_FALSE(decodeBmp(bmp.bytes(), limits).has_value());
    limits.maxPixelBytes = 320;
    EXPECT_TRUE(decodeBmp(bmp.bytes(), limits).has_value());
}

// Gives each test a directory of its own, removed afterwards with whatever the test has put in it,
// so that runs side by side do not meet.
class BmpFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place with the name it chose.
        char name[] = "/tmp/bmpfiletest-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = m_dir + "/" + name;
        // The stream is a temporary, destroyed at the end of the statement. The bytes are
        // therefore flushed and the file closed before the path is handed to the loader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string m_dir;
};

TEST_F(BmpFileOnDisk, ReadsRegularFilesWithinTheLimitOnly) {
    Bmp bmp;
    // One pixel of blue 1, green 2 and red 3 with a byte of padding; read back as 0xRRGGBB it is
    // 0x030201, so exchanged channels would show.
    bmp.pixels = {1, 2, 3, 0};
    const std::vector<std::uint8_t> bytes = bmp.bytes();
    const std::string path = write("one.bmp", bytes);
    std::string why;
    const std::optional<DibImage> image = loadBmpFile(path, &why);
    ASSERT_TRUE(image.has_value()) << why;
    EXPECT_EQ(rgb(*image, 0, 0), 0x030201u);

    BmpLimits limits;
    // One byte under the real size, so the file that has just loaded is now refused, and for its
    // length alone.
    limits.maxFileBytes = bytes.size() - 1;
    EXPECT_FALSE(loadBmpFile(path, limits, &why).has_value());
    EXPECT_EQ(why, "file is too large");
    EXPECT_FALSE(loadBmpFile(m_dir + "/missing.bmp", &why).has_value());
    EXPECT_EQ(why, "cannot open the file");
    // A FIFO with no writer is refused at once: opening it for reading must not wait for one.
    const std::string fifo = m_dir + "/fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The directory and the FIFO both exist, so they must be told from regular files by their type
    // and not by a failure to find them. If opening the FIFO waited for a writer, the test would
    // hang here and not fail.
    for (const std::string& other : {m_dir, fifo}) {
        EXPECT_FALSE(loadBmpFile(other, &why).has_value()) << other;
        EXPECT_EQ(why, "not a regular file") << other;
    }
    // An empty file passes the checks on type and size, so it is the decoder that has to refuse
    // it, as it does the empty input above.
    EXPECT_FALSE(loadBmpFile(write("empty.bmp", {}), &why).has_value());
}

} // namespace
} // namespace gdi
