// The change finder of the presenters: against a model of what the surface shows (random
// paints, losses of parts or of everything, and presents of random dirty boxes, seeded), after
// every present the surface shows the new pixels in all of its dirty box; and a table of how a
// wide box of changes is split into parts.
#include "platform/display/ChangeFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using display::Box;
using display::ChangeFinder;
using display::PixelView;

constexpr std::uint32_t Garbage = 0xdeadbeef; // what a surface shows where it lost its pixels

struct Surface {
    int width, height;
    std::vector<std::uint32_t> now, copy, shown;
    ChangeFinder finder;

    Surface(int w, int h)
        : width(w), height(h), now(std::size_t(w) * h, 0), copy(now.size(), 0),
          shown(now.size(), Garbage) {}

    void fill(const Box& b, std::uint32_t colour, std::vector<std::uint32_t>& pixels) const {
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, height); ++y)
            for (int x = std::max(b.left, 0); x < std::min(b.right, width); ++x)
                pixels[std::size_t(y) * width + x] = colour;
    }
    // Presents `dirty` as a presenter does: each part into the copy and onto the surface.
    std::vector<Box> present(const Box& dirty) {
        const PixelView view{now.data(), width, height, width};
        const auto parts = finder.partsToSend(view, copy.data(), width, dirty);
        std::vector<Box> out(parts.begin(), parts.end());
        for (const Box& p : out)
            for (int y = p.top; y < p.bottom; ++y)
                for (int x = p.left; x < p.right; ++x) {
                    const std::size_t i = std::size_t(y) * width + x;
                    copy[i] = shown[i] = now[i];
                }
        return out;
    }
};

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ChangeFinder, AfterEveryPresentTheSurfaceShowsTheDirtyBoxWhatever) {
    Surface s(200, 50);
    std::mt19937 random(20261220);
    auto coordinate = [&](int most) { return int(random() % unsigned(most + 20)) - 10; };
    auto box = [&] {
        const int x0 = coordinate(s.width), x1 = coordinate(s.width);
        const int y0 = coordinate(s.height), y1 = coordinate(s.height);
        return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    };
    for (int step = 0; step < 5000; ++step) {
        SCOPED_TRACE(step);
        switch (random() % 10) {
        case 0:
        case 1:
        case 2: // a paint: a few pixels, a column or a block
            s.fill(box(), random() & 0xffffff, s.now);
            break;
        case 3: { // the surface loses a part of what it shows
            const Box lost = box();
            s.fill(lost, Garbage, s.shown);
            s.finder.forget(lost);
            break;
        }
        case 4:
            if (random() % 20 == 0) { // or all of it
                s.shown.assign(s.shown.size(), Garbage);
                s.finder.forget();
            }
            break;
        default: {
            const Box dirty = random() % 4 == 0 ? Box{0, 0, s.width, s.height} : box();
            const std::vector<Box> parts = s.present(dirty);
            EXPECT_LE(parts.size(), ChangeFinder::MaxPartsPerBox);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_FALSE(parts[i].empty());
                EXPECT_TRUE(parts[i].left >= std::max(dirty.left, 0) &&
                            parts[i].right <= std::min(dirty.right, s.width) &&
                            parts[i].top >= std::max(dirty.top, 0) &&
                            parts[i].bottom <= std::min(dirty.bottom, s.height));
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(parts[i], parts[j]));
            }
            int wrong = 0;
            for (int y = std::max(dirty.top, 0); y < std::min(dirty.bottom, s.height); ++y)
                for (int x = std::max(dirty.left, 0); x < std::min(dirty.right, s.width); ++x)
                    wrong += s.shown[std::size_t(y) * s.width + x] !=
                             s.now[std::size_t(y) * s.width + x];
            ASSERT_EQ(wrong, 0);
        }
        }
    }
}

TEST(ChangeFinder, AWideBoxOfChangesGoesInPartsApartByUnchangedColumns) {
    struct Case {
        const char* name;
        std::vector<Box> changes; // painted after a first present of the whole surface
        std::vector<Box> lost;    // lost after it
        std::vector<Box> parts;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"one pixel", {{50, 10, 51, 11}}, {}, {{50, 10, 51, 11}}},
        {"both ends and the middle (a clock's new minute)",
         {{2, 5, 9, 35}, {80, 8, 91, 30}, {160, 5, 166, 35}},
         {},
         {{2, 5, 9, 35}, {80, 8, 91, 30}, {160, 5, 166, 35}}},
        {"a gap narrower than the least one joins",
         {{10, 0, 11, 1}, {100, 0, 101, 1}, {110, 5, 111, 6}},
         {},
         {{10, 0, 11, 1}, {100, 0, 111, 6}}},
        {"a box narrower than the least split stays whole",
         {{0, 0, 1, 1}, {60, 9, 61, 10}},
         {},
         {{0, 0, 61, 10}}},
        {"five groups: the nearest two join",
         {{0, 0, 1, 1}, {40, 0, 41, 1}, {80, 0, 81, 1}, {100, 0, 101, 1}, {160, 0, 161, 1}},
         {},
         {{0, 0, 1, 1}, {40, 0, 41, 1}, {80, 0, 101, 1}, {160, 0, 161, 1}}},
        {"every column", {{0, 3, 168, 4}, {20, 9, 21, 10}}, {}, {{0, 3, 168, 10}}},
        {"what was lost goes with what changed",
         {{2, 5, 9, 35}},
         {{150, 20, 168, 40}},
         {{2, 5, 9, 35}, {150, 20, 168, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same on two surfaces, one presented in parts, the other in one box.
        Surface s(168, 40), single(168, 40);
        const Box all{0, 0, s.width, s.height};
        s.present(all);
        single.present(all);
        for (Surface* t : {&s, &single}) {
            for (const Box& b : c.changes)
                t->fill(b, 0x00ff00, t->now);
            for (const Box& b : c.lost) {
                t->fill(b, Garbage, t->shown);
                t->finder.forget(b);
            }
        }
        const std::vector<Box> parts = s.present(all);
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(s.shown, s.now);
        EXPECT_TRUE(s.present(all).empty()) << "nothing is left to send";
        Box around{};
        for (const Box& p : c.parts)
            around = around.empty()
                         ? p
                         : Box{std::min(around.left, p.left), std::min(around.top, p.top),
                               std::max(around.right, p.right), std::max(around.bottom, p.bottom)};
        const PixelView view{single.now.data(), single.width, single.height, single.width};
        EXPECT_EQ(single.finder.toSend(view, single.copy.data(), single.width, all), around);
    }
}

} // namespace
