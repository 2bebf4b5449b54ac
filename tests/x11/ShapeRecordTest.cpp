// What a new window shape adds to the one before, checked point by point against random shapes
// (seeded) in the banded form the window system hands over, bands of one row and of many; and
// the cases around no shape: the first one, the whole window, one too large to keep, one
// forgotten.
#include "platform/display/x11/ShapeRecord.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using display::Box;
using display::BoxListShape;
using display::x11::ShapeRecord;

constexpr int Width = 40, Height = 30;
using Mask = std::vector<bool>;

// The mask as y-x banded boxes: the runs of each row, and rows with the same runs as one band.
std::vector<Box> banded(const Mask& mask) {
    std::vector<Box> boxes;
    std::vector<std::pair<int, int>> band;
    int bandTop = 0;
    auto close = [&](int bottom) {
        for (const auto& [left, right] : band)
            boxes.push_back({left, bandTop, right, bottom});
    };
    for (int y = 0; y < Height; ++y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < Width;) {
            if (!mask[std::size_t(y) * Width + x]) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < Width && mask[std::size_t(y) * Width + x])
                ++x;
            runs.push_back({left, x});
        }
        if (runs != band) {
            close(y);
            band = runs;
            bandTop = y;
        }
    }
    close(Height);
    return boxes;
}

// The union of `boxes` as a mask; false when two of them overlap.
bool paint(const std::vector<Box>& boxes, Mask& mask) {
    mask.assign(std::size_t(Width) * Height, false);
    for (const Box& b : boxes)
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                if (mask[std::size_t(y) * Width + x])
                    return false;
                mask[std::size_t(y) * Width + x] = true;
            }
    return true;
}

std::vector<Box> added(ShapeRecord& record, bool shaped, const std::vector<Box>& shape) {
    std::vector<Box> out;
    record.replace(shaped, BoxListShape(shape), Width, Height,
                   [&](const Box& b) { out.push_back(b); });
    return out;
}

TEST(ShapeRecord, WhatANewShapeAddsIsItsPointsOutsideTheOldOne) {
    std::mt19937 random(20261220);
    ShapeRecord record;
    Mask before(std::size_t(Width) * Height, false);
    added(record, true, {});
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Blocks of a few sizes, so that bands span one row or many.
        Mask now(before.size(), false);
        const int blocks = int(random() % 8);
        for (int i = 0; i < blocks; ++i) {
            const int x = int(random() % Width), y = int(random() % Height);
            const int w = 1 + int(random() % 15), h = 1 + int(random() % 12);
            for (int yy = y; yy < std::min(y + h, Height); ++yy)
                for (int xx = x; xx < std::min(x + w, Width); ++xx)
                    now[std::size_t(yy) * Width + xx] = true;
        }
        Mask got;
        ASSERT_TRUE(paint(added(record, true, banded(now)), got)) << "the boxes overlap";
        for (std::size_t i = 0; i < now.size(); ++i)
            ASSERT_EQ(got[i], now[i] && !before[i]) << "at " << i % Width << ", " << i / Width;
        before = now;
    }
}

TEST(ShapeRecord, TheWholeWindowIsAddedWhereTheShapeBeforeIsUnknownOrNone) {
    const Box whole{0, 0, Width, Height};
    const std::vector<Box> piece = {{5, 5, 10, 10}};
    ShapeRecord record;
    EXPECT_EQ(added(record, true, piece), std::vector<Box>{whole}) << "the first shape";
    EXPECT_EQ(added(record, false, {}),
              (std::vector<Box>{
                  {0, 0, Width, 5}, {0, 5, 5, 10}, {10, 5, Width, 10}, {0, 10, Width, Height}}))
        << "unshaped after a piece";
    EXPECT_TRUE(added(record, true, piece).empty()) << "a piece after the whole window";

    // A shape of more boxes than are kept (their place does not matter): after it, the next one
    // may add anything.
    const std::vector<Box> large(20000, Box{0, 0, 1, 1});
    added(record, true, large);
    EXPECT_EQ(added(record, true, piece), std::vector<Box>{whole}) << "after one too large";
    record.forget();
    EXPECT_EQ(added(record, true, piece), std::vector<Box>{whole}) << "after it was forgotten";
}

} // namespace
