// The shape of a smooth edge (gdi::coverageShape): exactly the points of the region and the
// covered pixels, in the one canonical box form, checked against the point set itself. Runs
// begin and end at word boundaries of the row and at its ends, coverage values at each bit
// pattern that tells a byte from 0, regions reach past every side of the coverage and of the box
// its ink lies in.
#include "platform/gdi/internal/CoverageShape.h"
#include "tests/support/RegionBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace gdi {

namespace {

struct Fixture {
    Coverage coverage;
    Region region;
};

Coverage blank(int width, int height) {
    Coverage c;
    c.width = width;
    c.height = height;
    c.values.assign(static_cast<std::size_t>(width) * height, 0);
    c.ink = {0, 0, width, height};
    return c;
}

// The box around the covered pixels, as tight as the renderers make it or tighter.
RegionBox inkOf(const Coverage& c) {
    RegionBox ink{0, 0, 0, 0};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.values[std::size_t(y) * c.width + x])
                ink = ink.empty() ? RegionBox{x, y, x + 1, y + 1}
                                  : RegionBox{std::min(ink.x1, x), std::min(ink.y1, y),
                                              std::max(ink.x2, x + 1), std::max(ink.y2, y + 1)};
    return ink;
}

void cover(Coverage& c, int y, int left, int right, std::uint8_t value) {
    std::fill_n(c.values.begin() + static_cast<std::ptrdiff_t>(y) * c.width + left, right - left,
                value);
}

Region unionOf(const std::vector<RegionBox>& boxes) {
    Region r;
    for (const RegionBox& b : boxes)
        Region::unite(r, Region(b), r);
    return r;
}

// The region of the points of `region` and of the covered pixels, appended row by row.
Region expectedShape(const Fixture& f) {
    const RegionBox e = f.region.extents();
    const int top = std::min(0, f.region.empty() ? 0 : e.y1);
    const int bottom = std::max(f.coverage.height, f.region.empty() ? 0 : e.y2);
    const int left = std::min(0, f.region.empty() ? 0 : e.x1);
    const int right = std::max(f.coverage.width, f.region.empty() ? 0 : e.x2);
    auto in = [&](int x, int y) {
        const bool covered = x >= 0 && y >= 0 && x < f.coverage.width && y < f.coverage.height &&
                             f.coverage.values[std::size_t(y) * f.coverage.width + x] != 0;
        return covered || f.region.contains(x, y);
    };
    Region shape;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right;) {
            if (!in(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < right && in(x, y))
                ++x;
            shape.append({start, y, x, y + 1});
        }
    return shape;
}

void expectShape(const Fixture& f) {
    const Region shape = coverageShape(f.coverage, f.region);
    const Region expected = expectedShape(f);
    const std::vector<RegionBox> got(shape.boxes().begin(), shape.boxes().end());
    const std::vector<RegionBox> want(expected.boxes().begin(), expected.boxes().end());
    EXPECT_EQ(got, want) << "got " << testing_support::boxesText(got) << "\nwant "
                         << testing_support::boxesText(want);
}

TEST(CoverageShape, IsTheRegionAndEveryCoveredPixel) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<RegionBox> coverage; // boxes of covered pixels (value 1)
        std::vector<RegionBox> region;
    };
    const Case cases[] = {
        {"nothing", 10, 4, {}, {}},
        {"the region alone", 10, 4, {}, {{2, 1, 5, 3}}},
        {"the coverage alone", 10, 4, {{0, 0, 10, 1}, {3, 2, 4, 4}}, {}},
        {"runs ending at each end of a row", 65, 3, {{0, 0, 1, 3}, {64, 0, 65, 3}}, {}},
        {"runs across words", 200, 2, {{60, 0, 70, 1}, {63, 1, 129, 2}, {127, 0, 192, 1}}, {}},
        {"a whole word and whole rows", 128, 3, {{64, 0, 128, 1}, {0, 1, 128, 3}}, {}},
        {"region and coverage touching and overlapping",
         40,
         3,
         {{0, 0, 10, 3}, {20, 1, 30, 2}},
         {{10, 0, 15, 1}, {25, 1, 35, 3}, {5, 2, 8, 3}}},
        {"region beyond every side",
         20,
         4,
         {{0, 1, 3, 2}, {17, 2, 20, 3}, {5, 0, 6, 4}},
         {{-5, -3, 2, 2}, {18, 2, 26, 6}, {-4, 3, -1, 4}, {8, -2, 9, 9}, {-2, 0, 0, 1}}},
        {"region only above and below", 8, 2, {{1, 0, 7, 2}}, {{0, -4, 8, -1}, {2, 3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f{blank(c.width, c.height), unionOf(c.region)};
        for (const RegionBox& b : c.coverage)
            for (int y = b.y1; y < b.y2; ++y)
                cover(f.coverage, y, b.x1, b.x2, 1);
        expectShape(f);
    }
}

// Coverage of random runs and values (each bit pattern that tells a byte from 0 among them),
// regions of random boxes in and around it, rows of every length around the words' ends.
TEST(CoverageShape, MatchesThePointSetWhateverTheCoverageAndRegion) {
    std::mt19937 random(23);
    const std::uint8_t values[] = {1, 0x7f, 0x80, 0xfe, 0xff};
    for (int width : {1, 7, 8, 15, 16, 17, 63, 64, 65, 127, 128, 129, 200}) {
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", trial " << trial);
            const int height = 1 + static_cast<int>(random() % 12);
            Fixture f{blank(width, height), {}};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width;) {
                    const int run = 1 + static_cast<int>(random() % 20);
                    const int end = std::min(width, x + run);
                    if (random() % 2)
                        for (int k = x; k < end; ++k)
                            f.coverage.values[std::size_t(y) * width + k] =
                                random() % 4 ? values[random() % 5]
                                             : static_cast<std::uint8_t>(1 + random() % 255);
                    x = end;
                }
            std::vector<RegionBox> boxes;
            for (int n = static_cast<int>(random() % 6); n > 0; --n) {
                const int x1 = static_cast<int>(random() % (width + 20)) - 10;
                const int y1 = static_cast<int>(random() % (height + 8)) - 4;
                boxes.push_back({x1, y1, x1 + 1 + static_cast<int>(random() % 30),
                                 y1 + 1 + static_cast<int>(random() % 6)});
            }
            f.region = unionOf(boxes);
            {
                SCOPED_TRACE("the whole coverage as its ink");
                expectShape(f);
            }
            SCOPED_TRACE("the box around what is covered as its ink");
            f.coverage.ink = inkOf(f.coverage);
            expectShape(f);
        }
    }
}

} // namespace

} // namespace gdi
