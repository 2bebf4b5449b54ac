// The painter on its own: coverage blended into every pixel format a bitmap can have, and fills
// and masks clipped to complex regions (the per-band bisection of the clip walk) against a
// point-by-point oracle.
#include "platform/gdi/internal/Painter.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/PixelFormat.h"
#include "platform/gdi/internal/Region.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using gdi::Bitmap;
using gdi::Painter;
using gdi::PixelFormat;
using gdi::Quad;
using gdi::Region;
using gdi::RegionBox;

std::unique_ptr<Bitmap> makeBitmap(int width, int height, const PixelFormat& format) {
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->format = format;
    // Rows are padded to whole 32-bit units: 8 pixels take 24 bytes at 24 bits, and 4 bytes at 1
    // bit although one would hold them.
    b->stride = (width * format.bitCount + 31) / 32 * 4;
    // The size, format and stride have to be set before this call, which takes no arguments.
    // EXPECT is used because ASSERT would need a function returning void.
    EXPECT_TRUE(b->allocate());
    return b;
}

PixelFormat masked(int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    PixelFormat f;
    f.bitCount = bitCount;
    f.redMask = red;
    f.greenMask = green;
    f.blueMask = blue;
    return f;
}

PixelFormat paletted(int bitCount) {
    PixelFormat f;
    f.bitCount = bitCount;
    const int count = 1 << bitCount;
    for (int i = 0; i < count; ++i) {
        // Spreads the entries evenly from 0 to 255: at 4 bits, index 5 gives 85 and the entry {85,
        // 85, 170}. Blue and green rise while red falls, so swapped channels would show up.
        const auto level = static_cast<std::uint8_t>(i * 255 / (count - 1));
        f.colours.push_back({level, level, static_cast<std::uint8_t>(255 - level), 0});
    }
    return f;
}

// The blend as it is defined: a * (255 - c) + b * c over 255, rounded to nearest.
std::uint8_t reference(std::uint8_t dest, std::uint8_t src, std::uint8_t c) {
    // Adding 127 turns the truncating division into rounding; 255 is odd, so there are no ties.
    // Ink 200 over 0 at coverage 1 gives (200 + 127) / 255 = 1, where plain division would give 0.
    // The operands are promoted to int, so nothing overflows.
    return static_cast<std::uint8_t>((dest * (255 - c) + src * c + 127) / 255);
}

TEST(Painter, BlendsCoverageIntoEveryPixelFormat) {
    // One column per coverage: both ends, their neighbours and the two values around the half.
    const std::vector<std::uint8_t> coverage{0, 1, 37, 127, 128, 200, 254, 255};
    const int width = static_cast<int>(coverage.size());
    const COLORREF ink = RGB(200, 30, 90);
    const COLORREF backgrounds[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(40, 120, 250)};
    constexpr int kHeight = 3;
    struct Row {
        const char* name;
        PixelFormat format;
    };
    const Row rows[] = {
        {"32 standard", PixelFormat::standard(32)},
        {"32 unmasked", PixelFormat{}},
        {"32 swapped", masked(32, 0x000000FF, 0x0000FF00, 0x00FF0000)},
        {"24", PixelFormat::standard(24)},
        {"16 5-5-5", PixelFormat::standard(16)},
        {"16 5-6-5", masked(16, 0xF800, 0x07E0, 0x001F)},
        {"8 table", paletted(8)},
        {"4 table", paletted(4)},
        {"1 black and white", PixelFormat::standard(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int depth = row.format.bitCount;
        const auto bitmap = makeBitmap(width, kHeight, row.format);
        Bitmap& b = *bitmap;
        const Region all(RegionBox{0, 0, width, kHeight});
        Painter painter(b, all);
        for (int y = 0; y < kHeight; ++y)
            painter.fill({0, y, width, y + 1}, backgrounds[y]);
        // The stored values are read back because a palette or a 16-bit format may hold only an
        // approximation of the background, and the blend starts from what is stored.
        std::vector<std::uint32_t> before;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < width; ++x)
                before.push_back(gdi::readPixel(depth, b.row(y), x));

        // A pitch of 0 makes all three rows read the same coverage line. The returned box is the
        // full area even though the first column has coverage 0: it bounds the area handled, not
        // the pixels changed.
        const RegionBox drawn = painter.blend(0, 0, width, kHeight, coverage.data(), 0, ink);
        EXPECT_EQ(drawn, (RegionBox{0, 0, width, kHeight}));

        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t old = before[static_cast<std::size_t>(y * width + x)];
                const std::uint32_t now = gdi::readPixel(depth, b.row(y), x);
                const std::uint8_t c = coverage[static_cast<std::size_t>(x)];
                // Without coverage the raw value must stay as it was; reading it as a colour and
                // storing it again could already change it.
                if (c == 0) {
                    EXPECT_EQ(now, old) << "uncovered pixel " << x << "," << y;
                    continue;
                }
                // The stored background as read, blended, and stored the nearest way the format
                // can: exact at 24 and 32 bits.
                const Quad d = gdi::colourOf(row.format, old);
                // A Quad holds blue first, so the ink's channels are taken in that order, and the
                // RGB check below reverses the indices.
                const Quad mixed{reference(d[0], GetBValue(ink), c),
                                 reference(d[1], GetGValue(ink), c),
                                 reference(d[2], GetRValue(ink), c), 0};
                EXPECT_EQ(now, gdi::valueOf(row.format, mixed))
                    << "coverage " << int(c) << " at " << x << "," << y;
                if (depth >= 24) {
                    EXPECT_EQ(Painter::get(b, x, y), RGB(mixed[2], mixed[1], mixed[0]));
                }
            }
    }
}

// A region of many small boxes in many bands, like a window cut to the shape of a text.
Region scatteredRegion(std::mt19937& random, int size, int count) {
    // A box starting in the last column can reach up to 9 pixels past the edge, which is why the
    // region is cut to the bitmap at the end. Boxes may also overlap, so the region can have fewer
    // separate parts than count.
    std::uniform_int_distribution<int> at(0, size - 1), extent(1, 9);
    Region region;
    for (int i = 0; i < count; ++i) {
        const int x = at(random), y = at(random);
        Region box(RegionBox{x, y, x + extent(random), y + extent(random)});
        Region::unite(region, box, region);
    }
    // A painter's clip lies inside its bitmap.
    Region::intersect(region, RegionBox{0, 0, size, size}, region);
    return region;
}

// Paints random boxes through random clips and checks each pixel, as well as the returned box,
// against a plain membership test. Even trials fill and odd ones use a mask.
TEST(Painter, ClippedFillsAndMasksTouchExactlyTheClipInsideTheBox) {
    constexpr int kSize = 96;
    constexpr COLORREF kBlank = RGB(1, 2, 3), kInk = RGB(250, 10, 20);
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced from
    // the round and box in the trace.
    std::mt19937 random(20261220);
    // Edges may fall up to 8 pixels outside the bitmap, so boxes are also cut by its borders, and
    // some may miss it altogether.
    std::uniform_int_distribution<int> edge(-8, kSize + 8);
    // Big enough for the largest box: 112 by 112 pixels at a pitch of 192 ends at index 111 * 192
    // + 111 = 21423 of 36864.
    std::vector<std::uint8_t> coverage(kSize * kSize * 4);
    // Every fifth byte is 0. The pitch of 192 is no multiple of 5, so these holes move sideways
    // from row to row and a wrong row offset becomes visible.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = (i * 7 % 5) ? 255 : 0;
    for (int round = 0; round < 40; ++round) {
        const Region clip = scatteredRegion(random, kSize, 30 + round * 10);
        ASSERT_GT(clip.boxes().size(), 20u);
        for (int trial = 0; trial < 12; ++trial) {
            int x1 = edge(random), x2 = edge(random), y1 = edge(random), y2 = edge(random);
            // Trials 0, 3, 6 and 9 get widths of 1, 2, 3 and 4 pixels.
            if (trial % 3 == 0)
                x2 = x1 + trial / 3 + 1; // narrow, like the clock's seconds band
            if (trial == 11) {
                const RegionBox e = clip.extents(); // just holding the clip, a background fill
                // Depending on the round, the box matches the clip's extents exactly or exceeds
                // them by a column on the left and up to two rows below.
                x1 = e.x1 - round % 2;
                y1 = e.y1;
                x2 = e.x2;
                y2 = e.y2 + round % 3;
            }
            // The random edges come in either order and are sorted here. Equal ones make an empty
            // box, which must paint nothing.
            const RegionBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                std::max(y1, y2)};
            SCOPED_TRACE("round " + std::to_string(round) + " box " + std::to_string(box.x1) + "," +
                         std::to_string(box.y1) + " " + std::to_string(box.x2) + "," +
                         std::to_string(box.y2));
            const bool useMask = trial % 2 == 1;
            const auto bitmap = makeBitmap(kSize, kSize, PixelFormat::standard(32));
            Bitmap& b = *bitmap;
            const Region all(RegionBox{0, 0, kSize, kSize});
            // The background goes through an unclipped painter, so that pixels outside the clip
            // have a known colour to be checked against.
            Painter(b, all).fill({0, 0, kSize, kSize}, kBlank);
            Painter painter(b, clip);
            // The pitch is wider than any box, so the mask's rows are not contiguous and the
            // painter has to step by pitch, not by width.
            const int pitch = kSize * 2;
            const RegionBox drawn =
                useMask ? painter.mask(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1,
                                       coverage.data(), pitch, kInk)
                        : painter.fill(box, kInk);

            // Starts inside out, so the first pixel found sets all four edges. If none is found it
            // stays that way, and the test after the loops turns it into the empty box {0, 0, 0,
            // 0}.
            RegionBox expected{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const bool inside = clip.contains(x, y) && x >= box.x1 && x < box.x2 &&
                                        y >= box.y1 && y < box.y2;
                    // Pixels under a zero in the mask count as well: the painter returns the
                    // bounds of the clip within the box, whether or not ink landed there.
                    if (inside)
                        expected = {std::min(expected.x1, x), std::min(expected.y1, y),
                                    std::max(expected.x2, x + 1), std::max(expected.y2, y + 1)};
                    // The mask is indexed from the box's own corner, so a box starting at -8 uses
                    // its ninth column for bitmap column 0.
                    const bool inked =
                        inside &&
                        (!useMask ||
                         coverage[static_cast<std::size_t>((y - box.y1) * pitch + (x - box.x1))]);
                    ASSERT_EQ(Painter::get(b, x, y), inked ? kInk : kBlank) << x << "," << y;
                }
            if (expected.x1 > expected.x2)
                expected = {0, 0, 0, 0};
            EXPECT_EQ(drawn, expected);
        }
    }
}

} // namespace
