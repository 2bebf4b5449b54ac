// Marking the pixels of a row that differ from a key, and the runs of them, at every depth: random
// rows of every length up to past two 32-pixel blocks, against a plain per-pixel walk.
#include "platform/gdi/internal/RowRuns.h"
#include "platform/gdi/DibRows.h"

#include <gtest/gtest.h>

#include <random>

namespace gdi {

// Pixels begin to end - 1 of a row.
struct PixelRun {
    int begin = 0;
    int end = 0;
    bool operator==(const PixelRun&) const = default;
};

void PrintTo(const PixelRun& run, std::ostream* out) {
    *out << "[" << run.begin << ", " << run.end << ")";
}

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};

// A row of `count` pixels, each the key or a value close to it (one bit or one byte off), so
// that runs of every length and pixels differing in any one byte turn up.
std::vector<std::uint8_t> rowNear(int depth, int count, std::uint32_t key, std::mt19937& random) {
    std::vector<std::uint8_t> row((count * depth + 7) / 8 + 8);
    for (std::uint8_t& b : row)
        b = std::uint8_t(random()); // the bytes past the pixels must not matter
    const std::uint32_t all = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
    const bool longRuns = random() % 2;
    std::uint32_t value = key;
    for (int x = 0; x < count; ++x) {
        if (!longRuns || random() % 8 == 0) {
            switch (random() % 3) {
            case 0:
                value = key;
                break;
            case 1:
                value = (key ^ (1u << (random() % depth))) & all;
                break;
            default:
                value = (key ^ (0xFFu << (8 * (random() % ((depth + 7) / 8))))) & all;
                break;
            }
        }
        writePixel(depth, row.data(), x, value);
    }
    return row;
}

std::vector<PixelRun> referenceRuns(int depth, const std::uint8_t* row, int count,
                                    std::uint32_t key) {
    std::vector<PixelRun> runs;
    bool inRun = false;
    int begin = 0;
    for (int x = 0; x < count; ++x) {
        const bool kept = readPixel(depth, row, x) != key;
        if (kept && !inRun) {
            inRun = true;
            begin = x;
        } else if (!kept && inRun) {
            runs.push_back({begin, x});
            inRun = false;
        }
    }
    if (inRun)
        runs.push_back({begin, count});
    return runs;
}

std::vector<PixelRun> runsOf(RowRuns& runs, const std::uint8_t* row, std::uint32_t key) {
    std::vector<PixelRun> found;
    runs.forEachRun(row, key, [&](int begin, int end) { found.push_back({begin, end}); });
    return found;
}

TEST(RowRuns, MarksAndRunsAgreeWithAPixelByPixelWalk) {
    std::mt19937 random(5);
    for (int depth : kDepths) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        for (int count = 0; count <= 70; ++count) {
            RowRuns runs(depth, count);
            for (int trial = 0; trial < 12; ++trial) {
                const std::uint32_t all = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
                const std::uint32_t key = std::uint32_t(random()) & all;
                const std::vector<std::uint8_t> row = rowNear(depth, count, key, random);
                std::vector<std::uint8_t> kept(std::size_t(count) + 1, 7);
                markRowKept(depth, row.data(), count, key, kept.data());
                int wrong = 0;
                for (int x = 0; x < count; ++x)
                    wrong += kept[x] != (readPixel(depth, row.data(), x) != key ? 1 : 0);
                EXPECT_EQ(wrong, 0) << count << " pixels";
                EXPECT_EQ(kept[count], 7) << "a mark past the row's end";
                EXPECT_EQ(runsOf(runs, row.data(), key),
                          referenceRuns(depth, row.data(), count, key))
                    << count << " pixels";
            }
        }
    }
}

TEST(RowRuns, WholeRowsKeyRowsAndKeysNoPixelHolds) {
    for (int depth : kDepths) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        constexpr int kCount = 45;
        RowRuns runs(depth, kCount);
        const std::vector<std::uint8_t> zeros((kCount * depth + 7) / 8, 0);
        EXPECT_TRUE(runsOf(runs, zeros.data(), 0).empty());
        EXPECT_EQ(runsOf(runs, zeros.data(), 1), (std::vector<PixelRun>{{0, kCount}}));
        // A key wider than the depth: every pixel differs from it.
        if (depth < 32) {
            EXPECT_EQ(runsOf(runs, zeros.data(), 1u << depth),
                      (std::vector<PixelRun>{{0, kCount}}));
        }
    }
}

// The public call keeps its marks between calls: rows of changing depth and width, one after the
// other, must each be read with their own.
TEST(RowRuns, EnumDibRowRunsFollowsEachCallsDepthAndWidth) {
    std::mt19937 random(9);
    for (int trial = 0; trial < 200; ++trial) {
        const int depth = kDepths[random() % std::size(kDepths)];
        const int count = int(random() % 80);
        SCOPED_TRACE(testing::Message() << depth << " bits, " << count << " pixels");
        const std::uint32_t all = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
        const std::uint32_t key = std::uint32_t(random()) & all;
        const std::vector<std::uint8_t> row = rowNear(depth, count, key, random);
        std::vector<PixelRun> found;
        ASSERT_TRUE(EnumDibRowRuns(
            depth, row.data(), count, key,
            [](int left, int right, LPARAM lParam) {
                reinterpret_cast<std::vector<PixelRun>*>(lParam)->push_back({left, right});
            },
            reinterpret_cast<LPARAM>(&found)));
        EXPECT_EQ(found, referenceRuns(depth, row.data(), count, key));
        if (count > 0) {
            EXPECT_EQ(GetDibRowPixel(depth, row.data(), count - 1),
                      readPixel(depth, row.data(), count - 1));
        }
    }
    const std::uint8_t row[4] = {};
    EXPECT_FALSE(IsDibDepth(2));
    EXPECT_FALSE(EnumDibRowRuns(
        2, row, 4, 0, [](int, int, LPARAM) {}, 0));
    EXPECT_TRUE(IsDibDepth(24));
}

// The densest rows, one kept pixel after each key pixel, have the most runs a row can have.
TEST(RowRuns, ForEachDibRowRunReadsTheDensestRows) {
    for (int count = 1; count <= 17; ++count) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        std::vector<std::uint8_t> row(count);
        std::vector<PixelRun> expected;
        for (int x = 0; x < count; ++x) {
            row[x] = x % 2 ? 7 : 1;
            if (x % 2 == 0)
                expected.push_back({x, x + 1});
        }
        std::vector<PixelRun> found;
        ASSERT_TRUE(ForEachDibRowRun(8, row.data(), count, 7, [&](int left, int right) {
            found.push_back({left, right});
        }));
        EXPECT_EQ(found, expected);
    }
}

} // namespace
} // namespace gdi
