// The pixel-format module at every depth, against a reader written here from the layout alone:
// where pixel x lies in a row, what colour its value stands for (channels widened by rounding),
// and writing, narrowing and whole-row conversion agreeing with it.
#include "platform/gdi/internal/PixelFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

namespace gdi {
namespace {

// Pixel x of a row read bit by bit: it occupies bits x * depth to x * depth + depth - 1 of the
// row, counted from the most significant bit of byte 0 below 8 bits and as little-endian bytes
// from 8 bits up.
std::uint32_t referenceValue(int depth, const std::vector<std::uint8_t>& row, int x) {
    const std::size_t first = std::size_t(x) * depth;
    std::uint32_t value = 0;
    if (depth < 8) {
        for (int i = 0; i < depth; ++i) {
            const std::size_t bit = first + i;
            value = value << 1 | ((row[bit / 8] >> (7 - bit % 8)) & 1);
        }
        return value;
    }
    for (int i = depth / 8 - 1; i >= 0; --i)
        value = value << 8 | row[first / 8 + i];
    return value;
}

// A channel's bits widened to 0..255, the nearest whole number to value * 255 / max.
std::uint8_t referenceChannel(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask)
        return 0;
    const double max = mask >> std::countr_zero(mask);
    const double value = (pixel & mask) >> std::countr_zero(mask);
    return std::uint8_t(std::lround(value * 255.0 / max));
}

Quad referenceColour(const PixelFormat& f, std::uint32_t value) {
    if (f.bitCount <= 8) {
        if (f.bitCount == 1 && f.colours.empty())
            return value ? Quad{255, 255, 255, 0} : Quad{0, 0, 0, 0};
        return value < f.colours.size() ? f.colours[value] : Quad{0, 0, 0, 0};
    }
    if (f.bitCount == 24)
        return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), 0};
    const bool own = f.redMask && f.greenMask && f.blueMask;
    const std::uint32_t red = own ? f.redMask : f.bitCount == 16 ? 0x7C00 : 0xFF0000;
    const std::uint32_t green = own ? f.greenMask : f.bitCount == 16 ? 0x03E0 : 0x00FF00;
    const std::uint32_t blue = own ? f.blueMask : f.bitCount == 16 ? 0x001F : 0x0000FF;
    return {referenceChannel(value, blue), referenceChannel(value, green),
            referenceChannel(value, red), referenceChannel(value, f.alphaMask)};
}

std::vector<Quad> table(std::size_t entries) {
    std::vector<Quad> colours;
    for (std::size_t i = 0; i < entries; ++i)
        colours.push_back({std::uint8_t(i * 7), std::uint8_t(255 - i), std::uint8_t(i * 31), 0});
    return colours;
}

struct Case {
    const char* name;
    PixelFormat format;
};

PixelFormat masked(int bitCount, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                   std::uint32_t a = 0) {
    PixelFormat f;
    f.bitCount = bitCount;
    f.redMask = r;
    f.greenMask = g;
    f.blueMask = b;
    f.alphaMask = a;
    return f;
}

PixelFormat palette(int bitCount, std::size_t entries) {
    PixelFormat f;
    f.bitCount = bitCount;
    f.colours = table(entries);
    return f;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"1 bit, two colours", palette(1, 2)},
        {"1 bit, black and white device", palette(1, 0)},
        {"4 bits, table of 10: indices beyond are black", palette(4, 10)},
        {"8 bits, full table", palette(8, 256)},
        {"8 bits, table of 100", palette(8, 100)},
        {"16 bits, no masks: 5-5-5", masked(16, 0, 0, 0)},
        {"16 bits, 5-5-5", PixelFormat::standard(16)},
        {"16 bits, 5-6-5", masked(16, 0xF800, 0x07E0, 0x001F)},
        {"16 bits, 4-4-4-4", masked(16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
        {"16 bits, 3-10-3", masked(16, 0xE000, 0x1FF8, 0x0007)},
        {"16 bits, 1-9-2 blue on top", masked(16, 0x0001, 0x03FE, 0xC000)},
        {"24 bits", PixelFormat::standard(24)},
        {"32 bits, no masks: device", masked(32, 0, 0, 0)},
        {"32 bits, 8-8-8", PixelFormat::standard(32)},
        {"32 bits, 8-8-8 with alpha", masked(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
        {"32 bits, 10-10-10-2", masked(32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000)},
        {"32 bits, blue in the top byte", masked(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF)},
        {"32 bits, 6-17-5", masked(32, 0x0000003F, 0x007FFFC0, 0x0F800000)},
    };
    return all;
}

constexpr int kWidth = 37; // crosses bytes at every depth and leaves a part-filled last byte

std::vector<std::uint8_t> randomRow(int depth, std::mt19937& random) {
    std::vector<std::uint8_t> row((kWidth * depth + 7) / 8 + 4);
    for (std::uint8_t& b : row)
        b = std::uint8_t(random());
    return row;
}

TEST(PixelFormat, ReadsEveryDepthAndLayoutLikeTheReference) {
    std::mt19937 random(11);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const PixelFormat& f = c.format;
        for (int trial = 0; trial < 20; ++trial) {
            const std::vector<std::uint8_t> row = randomRow(f.bitCount, random);
            int wrongValues = 0, wrongColours = 0;
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t value = readPixel(f.bitCount, row.data(), x);
                wrongValues += value != referenceValue(f.bitCount, row, x);
                wrongColours += colourOf(f, value) != referenceColour(f, value);
            }
            EXPECT_EQ(wrongValues, 0);
            EXPECT_EQ(wrongColours, 0);
            // A part of the row, from an odd pixel on, as 0x00RRGGBB.
            constexpr int x0 = 3;
            std::vector<std::uint32_t> out(kWidth - x0, 0xDEADBEEF);
            convertRowTo32(f, row.data(), x0, kWidth - x0, out.data());
            for (int x = x0; x < kWidth; ++x) {
                const Quad q = referenceColour(f, referenceValue(f.bitCount, row, x));
                const std::uint32_t expected = std::uint32_t(q[2]) << 16 | q[1] << 8 | q[0];
                EXPECT_EQ(out[x - x0], expected) << "pixel " << x;
            }
        }
    }
}

TEST(PixelFormat, WritingAPixelChangesThatPixelOnly) {
    std::mt19937 random(12);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const int depth = c.format.bitCount;
        const std::uint32_t all = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
        std::vector<std::uint8_t> row = randomRow(depth, random);
        for (int x = 0; x < kWidth; ++x) {
            const std::vector<std::uint8_t> before = row;
            const std::uint32_t value = std::uint32_t(random());
            writePixel(depth, row.data(), x, value);
            for (int other = 0; other < kWidth; ++other)
                EXPECT_EQ(referenceValue(depth, row, other),
                          other == x ? value & all : referenceValue(depth, before, other))
                    << "wrote " << x << ", read " << other;
            EXPECT_TRUE(std::equal(row.begin() + (kWidth * depth + 7) / 8, row.end(),
                                   before.begin() + (kWidth * depth + 7) / 8))
                << "bytes past the row's pixels";
        }
    }
}

// Channels: 0 stays 0, max becomes 255, the rest is rounded. 3 of 31 is 24.68: 25, not the 24 a
// truncating or bit-replicating widening gives.
TEST(PixelFormat, ChannelsWidenAndNarrowWithRounding) {
    const struct {
        std::uint32_t value, max;
        std::uint8_t widened;
    } rows[] = {{0, 31, 0},       {31, 31, 255},     {3, 31, 25},   {16, 31, 132}, {7, 31, 58},
                {11, 63, 45},     {63, 63, 255},     {8, 15, 136},  {1, 1, 255},   {1, 3, 85},
                {512, 1023, 128}, {1023, 1023, 255}, {77, 255, 77}, {3, 7, 109}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " of " << r.max);
        EXPECT_EQ(widenChannel(r.value, r.max), r.widened);
        EXPECT_EQ(widenChannel(r.value, r.max), referenceChannel(r.value, r.max));
    }
    // Narrowing is the nearest value: half a step below 255 still narrows to the top.
    EXPECT_EQ(narrowChannel(0, 31), 0u);
    EXPECT_EQ(narrowChannel(255, 31), 31u);
    EXPECT_EQ(narrowChannel(132, 31), 16u);
    EXPECT_EQ(narrowChannel(251, 31), 31u);
    EXPECT_EQ(narrowChannel(128, 1023), 514u);
}

// With channels of at most 8 bits, widening and then narrowing gives every stored value back,
// so a picture copied through colours keeps its pixels.
TEST(PixelFormat, EveryMaskedValueSurvivesTheTripThroughItsColour) {
    for (const Case& c : cases()) {
        const PixelFormat& f = c.format;
        if (f.bitCount != 16 && f.bitCount != 32)
            continue;
        if (std::popcount(f.redMask) > 8 || std::popcount(f.greenMask) > 8 ||
            std::popcount(f.blueMask) > 8)
            continue;
        SCOPED_TRACE(c.name);
        const bool own = f.redMask && f.greenMask && f.blueMask;
        const std::uint32_t colourBits = own                ? f.redMask | f.greenMask | f.blueMask
                                         : f.bitCount == 16 ? 0x7FFF
                                                            : 0xFFFFFF;
        const int step = f.bitCount == 16 ? 1 : 4099; // every 16-bit value, a spread of 32-bit ones
        int wrong = 0;
        for (std::uint64_t v = 0; v <= (f.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu); v += step) {
            const auto value = std::uint32_t(v);
            if ((value & colourBits) != value)
                continue; // no alpha or unused bits: those are not a colour's
            wrong += valueOf(f, colourOf(f, value)) != value;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PixelFormat, ColoursBecomeTheNearestStoredValue) {
    const Quad orange{0x20, 0x80, 0xF0, 0};
    EXPECT_EQ(valueOf(PixelFormat::standard(24), orange), 0xF08020u);
    EXPECT_EQ(valueOf(masked(32, 0, 0, 0), orange), 0xF08020u);
    EXPECT_EQ(valueOf(masked(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), orange), 0x2080F0u)
        << "channels land in their masks, alpha stays 0";
    EXPECT_EQ(valueOf(PixelFormat::standard(16), orange), (29u << 10) | (16u << 5) | 4u);
    EXPECT_EQ(valueOf(masked(16, 0xF800, 0x07E0, 0x001F), orange), (29u << 11) | (32u << 5) | 4u);
    // Palettes: the nearest entry, the first of equally near ones; black and white for a 1-bit
    // device bitmap, where only white is 1.
    PixelFormat f = palette(4, 0);
    f.colours = {{0, 0, 0, 0}, {0xF0, 0xF0, 0xF0, 0}, {0x20, 0x80, 0xF0, 0}, {0x20, 0x80, 0xF0, 0}};
    EXPECT_EQ(valueOf(f, orange), 2u);
    EXPECT_EQ(valueOf(f, Quad{0x22, 0x7E, 0xEE, 0}), 2u);
    EXPECT_EQ(valueOf(f, Quad{0xFF, 0xFF, 0xFF, 0}), 1u);
    EXPECT_EQ(valueOf(palette(1, 0), Quad{0xFF, 0xFF, 0xFF, 0}), 1u);
    EXPECT_EQ(valueOf(palette(1, 0), Quad{0xFF, 0xFF, 0xFE, 0}), 0u);
}

TEST(PixelFormat, KnownDepthsAndStandardLayouts) {
    for (int depth = 0; depth <= 64; ++depth)
        EXPECT_EQ(knownDepth(depth), depth == 1 || depth == 4 || depth == 8 || depth == 16 ||
                                         depth == 24 || depth == 32)
            << depth;
    const PixelFormat f16 = PixelFormat::standard(16), f32 = PixelFormat::standard(32);
    EXPECT_EQ((std::array{f16.redMask, f16.greenMask, f16.blueMask, f16.alphaMask}),
              (std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}));
    EXPECT_EQ((std::array{f32.redMask, f32.greenMask, f32.blueMask, f32.alphaMask}),
              (std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0}));
    EXPECT_EQ(PixelFormat::standard(8).redMask, 0u);
}

} // namespace
} // namespace gdi
