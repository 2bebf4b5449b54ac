// Tests of gdi::Region against a bitmap of booleans as oracle. The oracle also derives the one
// canonical box list of its point set (rows cut into spans, equal neighbouring rows joined into
// bands), so every check compares the exact boxes: the point set and the canonical form at once.
#include "platform/gdi/internal/Region.h"
#include "tests/support/RegionBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace gdi {

namespace {

// Side of the oracle's grid. Points from 0 to 63 can be checked against it; tests with larger
// coordinates compare boxes or regions directly.
constexpr int kSize = 64;
using Boxes = std::vector<RegionBox>;

// One bool per grid point, with no notion of boxes. Whatever way points were added, canonical()
// derives the boxes anew from the bits, so the expected list does not depend on the order of the
// fills.
class Oracle {
public:
    Oracle() : m_bits(kSize * kSize, false) {}
    explicit Oracle(const Region& r) : Oracle() {
        for (const RegionBox& b : r.boxes()) {
            fill(b);
        }
    }
    void fill(const RegionBox& b) {
        for (int y = b.y1; y < b.y2; ++y) {
            for (int x = b.x1; x < b.x2; ++x) {
                set(x, y, true);
            }
        }
    }
    // A point outside the grid reads as unset. Callers rely on this at the borders: canonical()
    // looks at x - 1 for x = 0, and the run search in the append test stops at x = 64.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && m_bits[y * kSize + x];
    }
    void set(int x, int y, bool v) {
        // The ASSERT returns before the write, so a point outside the grid fails the test instead
        // of touching memory outside m_bits.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < kSize && y < kSize) << x << "," << y;
        m_bits[y * kSize + x] = v;
    }
    // keep decides each point from its two bits. It is a plain function pointer, so the lambdas
    // passed here must not capture.
    static Oracle combine(const Oracle& a, const Oracle& b, bool (*keep)(bool, bool)) {
        Oracle o;
        for (int i = 0; i < kSize * kSize; ++i) {
            o.m_bits[i] = keep(a.m_bits[i], b.m_bits[i]);
        }
        return o;
    }
    // Cuts a row into its maximal spans and compares them with those of the row above: equal rows
    // lengthen the band, others start a new one. The output is ordered by band from top to bottom
    // and from left to right within it.
    Boxes canonical() const {
        Boxes out;
        std::vector<std::pair<int, int>> prev; // spans of the band above, if it touches
        std::size_t prevStart = 0;
        for (int y = 0; y < kSize; ++y) {
            std::vector<std::pair<int, int>> spans;
            for (int x = 0; x < kSize; ++x) {
                // A span opens where a set point has an unset one on its left; its end then
                // follows along. Points 3, 4 and 5 take it from {3,3} over {3,4} and {3,5} to
                // {3,6}, the end being exclusive.
                if (at(x, y) && !at(x - 1, y)) {
                    spans.push_back({x, x});
                }
                if (at(x, y)) {
                    spans.back().second = x + 1;
                }
            }
            // Boxes from prevStart on are the band above. If rows 2 and 3 both have the span 0..4,
            // row 2 adds {0,2,4,3} and row 3 changes its y2 to 4. An empty row stores an empty
            // prev, so equal rows with a gap between them stay apart.
            if (!spans.empty() && spans == prev) {
                for (std::size_t k = prevStart; k < out.size(); ++k) {
                    out[k].y2 = y + 1;
                }
                continue;
            }
            prevStart = out.size();
            for (auto [x1, x2] : spans) {
                out.push_back({x1, y, x2, y + 1});
            }
            prev = spans;
        }
        return out;
    }

private:
    std::vector<bool> m_bits;
};

// The region holds exactly the oracle's points, in canonical form, with matching extents/kind.
void expectMatches(const Region& r, const Oracle& o) {
    const Boxes want = o.canonical();
    // Checked apart from the boxes, because a broken region also has none.
    EXPECT_FALSE(r.broken());
    EXPECT_EQ(Boxes(r.boxes().begin(), r.boxes().end()), want);
    EXPECT_EQ(r.size(), want.size());
    RegionBox ext{0, 0, 0, 0};
    if (!want.empty()) {
        // The first and last box give the top and bottom, as the list runs downwards. Left and
        // right may come from any band, so they start at the neutral values 64 and 0 and are
        // widened box by box.
        ext = {kSize, want.front().y1, 0, want.back().y2};
        for (const RegionBox& b : want) {
            ext.x1 = std::min(ext.x1, b.x1);
            ext.x2 = std::max(ext.x2, b.x2);
        }
    }
    EXPECT_EQ(r.extents(), ext);
    EXPECT_EQ(r.kind(), want.empty()       ? RegionKind::Null
                        : want.size() == 1 ? RegionKind::Simple
                                           : RegionKind::Complex);
}

RegionBox randomBox(std::mt19937& rng, int lo, int hi, int maxSide) {
    // A start of at most hi - 1 and a side of at least 1 make the box non-empty even after the cut
    // at hi: x = 60 with side 10 and hi = 64 gives 60..64.
    std::uniform_int_distribution<int> pos(lo, hi - 1), side(1, maxSide);
    const int x = pos(rng), y = pos(rng);
    return {x, y, std::min(hi, x + side(rng)), std::min(hi, y + side(rng))};
}

// Random regions of a few flavours: big overlapping boxes, many thin strips, scattered dots.
Region randomRegion(std::mt19937& rng, int lo = 0, int hi = kSize) {
    const int flavour = std::uniform_int_distribution<int>(0, 3)(rng);
    const int count = std::uniform_int_distribution<int>(0, flavour == 2 ? 40 : 10)(rng);
    Region r;
    for (int i = 0; i < count; ++i) {
        RegionBox b = randomBox(rng, lo, hi, flavour == 0 ? 30 : flavour == 1 ? 4 : 2);
        // Strips alternate: an odd i makes the box up to 40 tall, an even i up to 40 wide, both
        // cut at hi. Where they cross, the region splits into more bands.
        if (flavour == 1) {
            (i % 2 ? b.y2 : b.x2) = std::min(hi, (i % 2 ? b.y1 : b.x1) + 40);
        }
        if (flavour == 3) {
            Region::unite(r, Region(b), r);
        } else {
            r.append(b); // mostly out of order: the general union
        }
    }
    return r;
}

// Pairs a region operation with its rule for one point, so that both sides of a check are driven
// by the same table row. keep(in a, in b) tells whether the point is in the result.
struct Operation {
    const char* name;
    bool (*apply)(const Region&, const Region&, Region&);
    bool (*keep)(bool, bool);
};
const Operation kOperations[] = {
    {"unite", Region::unite, [](bool a, bool b) { return a || b; }},
    {"intersect", Region::intersect, [](bool a, bool b) { return a && b; }},
    {"subtract", Region::subtract, [](bool a, bool b) { return a && !b; }},
    {"exclusiveOr", Region::exclusiveOr, [](bool a, bool b) { return a != b; }},
};

TEST(Region, SetOperationsMatchOracleInEveryAliasing) {
    std::mt19937 rng(1);
    for (int round = 0; round < 300; ++round) {
        const Region a = randomRegion(rng), b = randomRegion(rng);
        const Oracle oa(a), ob(b);
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(testing::Message() << op.name << " round " << round);
            const Oracle ab = Oracle::combine(oa, ob, op.keep);
            Region out(RegionBox{1, 1, 2, 2}); // stale content must go
            EXPECT_TRUE(op.apply(a, b, out));
            expectMatches(out, ab);
            EXPECT_TRUE(op.apply(b, a, out));
            expectMatches(out, Oracle::combine(ob, oa, op.keep));
            // The target is now an operand too, first the left one, then the right, then both. An
            // operation that wrote into the target while still reading it would lose boxes here.
            Region left = a;
            EXPECT_TRUE(op.apply(left, b, left));
            expectMatches(left, ab);
            Region right = b;
            EXPECT_TRUE(op.apply(a, right, right));
            expectMatches(right, ab);
            Region self = a;
            EXPECT_TRUE(op.apply(self, self, self));
            // With a alone on both sides, union and intersection give a, difference and exclusive
            // or give nothing.
            expectMatches(self, Oracle::combine(oa, oa, op.keep));
        }
    }
}

// Bitmaps scanned row by row, the way a bitmap-to-region scan adds its runs.
struct Pattern {
    const char* name;
    std::function<bool(int x, int y, std::mt19937&)> pixel;
};
const Pattern kPatterns[] = {
    {"checkerboard", [](int x, int y, std::mt19937&) { return (x + y) % 2 == 0; }},
    {"solid block: every row coalesces",
     [](int x, int y, std::mt19937&) { return x > 3 && x < 40; }},
    {"vertical stripes", [](int x, int, std::mt19937&) { return x % 5 < 2; }},
    {"staircase: rows grow by one pixel", [](int x, int y, std::mt19937&) { return x <= y; }},
    {"staircase: rows shrink", [](int x, int y, std::mt19937&) { return x + y < kSize; }},
    {"rows from a few prefixes of each other (merge, then split)",
     [](int x, int y, std::mt19937&) {
         // y = 0 to 9 gives the kinds 0, 2, 4, 2, 4, 1, 4, 1, 3, 1, so no two neighbouring rows
         // are equal. Added by pixels, row 1 equals the "###" of row 0 after its third pixel and
         // must split off again with the fourth.
         const int row = (y * 7 / 3) % 5; // 0: "###", 1: "###..##", 2: "####", 3: none, 4: all
         const bool head = x < 3 || (row == 2 && x == 3);
         return row == 4 || (row != 3 && (head || (row == 1 && x >= 5 && x < 7)));
     }},
    {"random sparse", [](int, int, std::mt19937& rng) { return rng() % 7 == 0; }},
    {"random dense", [](int, int, std::mt19937& rng) { return rng() % 5 != 0; }},
    {"random rows repeated in pairs",
     [](int x, int y, std::mt19937&) { return std::minstd_rand((y / 2) * 131 + x)() % 3 == 0; }},
};

TEST(Region, ScanOrderAppendsStayCanonicalAndEqualTheUnion) {
    std::mt19937 rng(2);
    for (const Pattern& p : kPatterns) {
        SCOPED_TRACE(p.name);
        Oracle bits;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // The pattern is asked once per point and the answer kept, since a random one
                // would answer differently the second time.
                bits.set(x, y, p.pixel(x, y, rng));
            }
        }
        // Whole runs by append and by unite(acc, rect, acc); single pixels by append (each
        // touches the box before it in its band).
        Region byRun, byUnion, byPixel, rect;
        Oracle sofar;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (bits.at(x, y)) {
                    byPixel.append({x, y, x + 1, y + 1});
                    if (!bits.at(x - 1, y)) {
                        int end = x;
                        while (bits.at(end, y)) {
                            ++end;
                        }
                        byRun.append({x, y, end, y + 1});
                        rect.setRect({x, y, end, y + 1});
                        EXPECT_TRUE(Region::unite(byUnion, rect, byUnion));
                    }
                    sofar.set(x, y, true);
                }
            }
            if (y < 12) {
                expectMatches(byPixel, sofar); // canonical after every row, not only at the end
            }
        }
        expectMatches(byRun, bits);
        expectMatches(byUnion, bits);
        expectMatches(byPixel, bits);
    }
}

TEST(Region, AppendsInAnyOrderGiveTheUnion) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Region r;
        Oracle o;
        // Scan-order runs, then some that come back up or overlap: the fast path must hand over
        // to the general union and pick up again afterwards.
        for (int i = 0; i < 30; ++i) {
            const RegionBox b = randomBox(rng, 0, kSize, 6);
            r.append(b);
            o.fill(b);
            if (i % 3 == 0) {
                const RegionBox e = r.extents();
                // One row high, directly under everything so far, so it is in scan order. Once the
                // region reaches row 64 the box is empty: append() ignores it and the oracle's
                // fill does nothing.
                const RegionBox below{b.x1, e.y2, b.x2, std::min(kSize, e.y2 + 1)};
                r.append(below);
                o.fill(below);
            }
        }
        expectMatches(r, o);
    }
}

TEST(Region, EmptyAndSingleBoxForms) {
    struct Case {
        const char* name;
        std::function<Region()> make;
        Boxes want;
    };
    const Case cases[] = {
        {"default", [] { return Region(); }, {}},
        {"empty box",
         [] {
             return Region({5, 5, 5, 9});
         },
         {}},
        {"inverted box",
         [] {
             return Region({9, 9, 5, 5});
         },
         {}},
        {"one box",
         [] {
             return Region({1, 2, 3, 4});
         },
         {{1, 2, 3, 4}}},
        {"setRect empty clears",
         [] {
             Region r({1, 2, 3, 4});
             r.setRect({0, 0, 0, 0});
             return r;
         },
         {}},
        {"empty appends ignored",
         [] {
             Region r;
             r.append({3, 3, 3, 8});
             r.append({1, 1, 4, 2});
             r.append({6, 1, 6, 2});
             return r;
         },
         {{1, 1, 4, 2}}},
        {"touching in a band merge",
         [] {
             Region r({0, 0, 2, 1});
             r.append({2, 0, 5, 1});
             return r;
         },
         {{0, 0, 5, 1}}},
        {"touching equal bands coalesce",
         [] {
             Region r({0, 0, 2, 1});
             r.append({0, 1, 2, 3});
             return r;
         },
         {{0, 0, 2, 3}}},
        {"union of two boxes into one",
         [] {
             Region r;
             Region::unite(Region({0, 0, 4, 2}), Region({0, 2, 4, 5}), r);
             return r;
         },
         {{0, 0, 4, 5}}},
        {"clear after content",
         [] {
             Region r({0, 0, 4, 2});
             r.append({5, 0, 6, 2});
             r.clear();
             return r;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Region r = c.make();
        Oracle o;
        for (const RegionBox& b : c.want) {
            o.fill(b);
        }
        expectMatches(r, o);
        EXPECT_EQ(r.empty(), c.want.empty());
    }
}

TEST(Region, TranslateMatchesOracle) {
    std::mt19937 rng(4);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // Boxes stay within 8..56 and shifts within -8..8, so the moved points still fit the grid:
        // 8 - 8 = 0 and 56 + 8 = 64.
        Region r = randomRegion(rng, 8, kSize - 8);
        // The cast comes before the subtraction; on the unsigned value, 3 - 8 would wrap around.
        const int dx = int(rng() % 17) - 8, dy = int(rng() % 17) - 8;
        const Oracle before(r);
        r.translate(dx, dy);
        Oracle moved;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (before.at(x, y)) {
                    moved.set(x + dx, y + dy, true);
                }
            }
        }
        expectMatches(r, moved);
        r.append({0, kSize - 1, 1, kSize}); // appends continue correctly after the move
        moved.set(0, kSize - 1, true);
        expectMatches(r, moved);
    }
}

TEST(Region, TranslateCutsWhatLeavesTheCoordinateRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    Region r({0, 0, 10, 10});
    r.append({20, 0, 30, 10});
    // The second box would reach from kMax - 5 to kMax + 5 and is cut at kMax; the first still
    // fits whole.
    r.translate(kMax - 25, 0);
    EXPECT_EQ(Boxes(r.boxes().begin(), r.boxes().end()),
              (Boxes{{kMax - 25, 0, kMax - 15, 10}, {kMax - 5, 0, kMax, 10}}));
    r.translate(0, kMin);
    EXPECT_EQ(r.extents(), (RegionBox{kMax - 25, kMin, kMax, kMin + 10}));
    // Across, the boxes would land between -26 and -1, within the range. It is the vertical shift,
    // kMin on top of kMin, that takes them out; the result is a valid empty region, not a broken
    // one.
    r.translate(kMin, kMin); // everything moves below the range
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(r.broken());
}

// Copies share their boxes until one changes: every kind of change, made to the copy or to the
// original (the original still appending in scan order, the scan's own fast path), must leave
// the other one as it was.
TEST(Region, CopiesStayIndependentWhateverChanges) {
    struct Change {
        const char* name;
        std::function<void(Region&)> apply;
    };
    const Region other = [] {
        Region r;
        r.append({0, 30, 10, 40});
        r.append({20, 30, 25, 40});
        return r;
    }();
    const Change changes[] = {
        {"append to the right",
         [](Region& r) {
             r.append({50, 9, 52, 10});
         }},
        // Past the new buffer's room, which a copy sizes to the boxes it holds: the boxes
        // after the first must go in place only while the new buffer has room for them.
        {"append a long row to the right",
         [](Region& r) {
             // 300 boxes up to x = 649, far beyond the oracle's grid, so the outcome has to be
             // compared with a region built alone and not with a bitmap.
             for (int x = 50; x < 650; x += 2) {
                 r.append({x, 9, x + 1, 10});
             }
         }},
        {"append a new band",
         [](Region& r) {
             r.append({3, 12, 5, 13});
         }},
        {"append out of order",
         [](Region& r) {
             r.append({0, 0, 60, 2});
         }},
        {"translate", [](Region& r) { r.translate(2, 3); }},
        {"unite in place", [&](Region& r) { Region::unite(r, other, r); }},
        {"subtract in place",
         [&](Region& r) {
             Region::subtract(r, Region({0, 0, 8, 8}), r);
         }},
        {"intersect with a box",
         [](Region& r) {
             Region::intersect(r, {2, 2, 30, 6}, r);
         }},
        {"set one box",
         [](Region& r) {
             r.setRect({1, 1, 2, 2});
         }},
        {"clear", [](Region& r) { r.clear(); }},
    };
    for (const Change& c : changes) {
        for (const bool changeCopy : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(changeCopy ? "copy changed" : "original changed");
            auto make = [] {
                Region r;
                for (int y = 0; y < 10; ++y) {
                    // Starting at y % 2 makes neighbouring rows differ, so no bands join: rows of
                    // 14 and 13 boxes in turn, 135 in all.
                    for (int x = y % 2; x < 40; x += 3) {
                        r.append({x, y, x + 1, y + 1});
                    }
                }
                return r;
            };
            // The other one goes on appending to the right of its last box afterwards.
            auto appendMore = [](Region& r) { r.append({45, 9, 47, 10}); };
            Region original = make();
            const Oracle before(original);
            Region copy(original);
            // A third holder, made by assignment rather than by copying. It is left alone, so it
            // must match the bits from before after either of the others has changed.
            Region assigned;
            assigned = original;
            Region& changed = changeCopy ? copy : original;
            Region& kept = changeCopy ? original : copy;
            c.apply(changed);
            expectMatches(assigned, before);
            // The kept one changes second, when the other has already gone its own way; it must
            // neither see the earlier change nor pass its own on.
            appendMore(kept);
            expectMatches(assigned, before);
            Region alone = make(); // the same changes to regions that share nothing
            c.apply(alone);
            EXPECT_EQ(changed, alone);
            Region keptAlone = make();
            appendMore(keptAlone);
            EXPECT_EQ(kept, keptAlone);
        }
    }
}

TEST(Region, ContainsAndOverlapMatchOracle) {
    std::mt19937 rng(5);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const Region r = randomRegion(rng);
        const Oracle o(r);
        for (int y = -1; y <= kSize; ++y) {
            for (int x = -1; x <= kSize; ++x) {
                ASSERT_EQ(r.contains(x, y), o.at(x, y)) << x << "," << y;
            }
        }
        for (int i = 0; i < 50; ++i) {
            const RegionBox b = randomBox(rng, 0, kSize, 20);
            // in counts the set points of the box and total all of them. randomBox() gives no
            // empty box, so total is at least 1 and Out and In cannot both apply.
            int in = 0, total = 0;
            for (int y = b.y1; y < b.y2; ++y) {
                for (int x = b.x1; x < b.x2; ++x) {
                    in += o.at(x, y);
                    ++total;
                }
            }
            const BoxOverlap want = in == 0       ? BoxOverlap::Out
                                    : in == total ? BoxOverlap::In
                                                  : BoxOverlap::Partial;
            ASSERT_EQ(r.overlap(b), want);
        }
        EXPECT_EQ(r.overlap({3, 3, 3, 9}), BoxOverlap::Out);
    }
}

TEST(Region, IntersectWithBoxMatchesOracle) {
    std::mt19937 rng(6);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Region r = randomRegion(rng);
        const RegionBox clip = randomBox(rng, 0, kSize, 40);
        Oracle clipBits;
        clipBits.fill(clip);
        const Oracle want =
            Oracle::combine(Oracle(r), clipBits, [](bool a, bool b) { return a && b; });
        Region out;
        EXPECT_TRUE(Region::intersect(r, clip, out));
        expectMatches(out, want);
        EXPECT_TRUE(Region::intersect(r, clip, r));
        expectMatches(r, want);
    }
}

TEST(Region, EqualityIsPointSetEquality) {
    Region scanned, united;
    for (int y = 0; y < 8; ++y) {
        scanned.append({0, y, 4, y + 1});
        scanned.append({6, y, 8, y + 1});
    }
    // The right half is passed first here, while the rows above were added one by one, yet both
    // ways must end in the same two boxes, 0..4 and 6..8 over rows 0 to 8.
    Region::unite(Region({6, 0, 8, 8}), Region({0, 0, 4, 8}), united);
    EXPECT_EQ(scanned, united);
    EXPECT_EQ(scanned.size(), 2u);
    Region other = united;
    // Adds a point to row 7 alone, so that row no longer equals the ones above and forms its own
    // band.
    other.append({9, 7, 10, 8});
    EXPECT_FALSE(other == united);
    EXPECT_FALSE(Region() == Region({0, 0, 1, 1}));
    EXPECT_EQ(Region(), Region({4, 4, 2, 2}));
}

// A failed allocation must turn the target broken and keep the operands as they were.
class RegionAllocationFailure : public testing::Test {
protected:
    // The setting is static and would otherwise outlast a test that an ASSERT ended early, making
    // allocations fail in the tests after it.
    void TearDown() override { Region::failAllocationAfter(-1); }
};

TEST_F(RegionAllocationFailure, BreaksTheTargetAndPropagates) {
    Region a, b;
    for (int y = 0; y < 20; ++y) {
        // The left side follows y % 3, so neighbouring rows differ and a keeps 20 boxes, too many
        // for the one-box form that needs no memory.
        a.append({y % 3, y, 5 + y % 3, y + 1});
        b.append({4, y, 9 + y % 2, y + 1});
    }
    const Region aBefore = a;

    Region::failAllocationAfter(0);
    Region single({1, 1, 2, 2}); // the one-box form needs no memory
    EXPECT_EQ(single.kind(), RegionKind::Simple);
    Region out;
    EXPECT_FALSE(Region::unite(a, b, out));
    EXPECT_TRUE(out.broken());
    EXPECT_EQ(out.kind(), RegionKind::Error);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.extents(), (RegionBox{0, 0, 0, 0}));
    EXPECT_EQ(a, aBefore);

    // A copy shares the buffer and needs no memory; its first change does, and breaks it alone.
    Region copy;
    copy = a;
    EXPECT_EQ(copy, a);
    // The move needs a buffer of its own while a still holds the shared one, and that allocation
    // fails.
    copy.translate(1, 0);
    EXPECT_TRUE(copy.broken());
    EXPECT_EQ(a, aBefore);

    Region grown;
    for (int x = 0; x < 40; x += 2) {
        // The first box fits the one-box form; the second, at x = 2, needs a buffer and breaks the
        // region. The later appends must leave it broken.
        grown.append({x, 0, x + 1, 1});
    }
    EXPECT_TRUE(grown.broken());
    grown.append({100, 0, 101, 1}); // stays broken
    EXPECT_TRUE(grown.broken());
    Region::failAllocationAfter(-1);

    // Allocations work again, so a broken result here stems from the broken operand, tried on both
    // sides.
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        Region result;
        EXPECT_FALSE(op.apply(out, a, result));
        EXPECT_TRUE(result.broken());
        EXPECT_FALSE(op.apply(a, out, result));
        EXPECT_TRUE(result.broken());
    }
    out.setRect({0, 0, 3, 3}); // new content repairs it
    EXPECT_FALSE(out.broken());
    EXPECT_EQ(out.kind(), RegionKind::Simple);
    grown.clear();
    EXPECT_EQ(grown.kind(), RegionKind::Null);
}

// unite(acc, x, acc) with x after acc in scan order must append in place, not sweep: with
// allocations failing, it still succeeds as long as the buffer has room (a sweep always needs a
// new buffer, as the last row shows).
TEST_F(RegionAllocationFailure, UniteInScanOrderAppendsInPlace) {
    Region acc({0, 0, 2, 1});
    acc.append({4, 0, 6, 1}); // two boxes: a buffer with room for more
    Region rect, two;
    // Built before failures are switched on, because two boxes need a buffer.
    Region::unite(Region({0, 3, 1, 4}), Region({2, 3, 3, 4}), two);
    Region::failAllocationAfter(0);
    struct Step {
        const char* name;
        const Region* other;
        RegionBox rect;
        bool inPlace;
    };
    // The steps build on one another in this order. Row 0 grows to 0..2, 4..6, 7..9; row 1 gets
    // the same three spans, and the two join into one band. The sweep stands last because it
    // leaves acc broken.
    const Step steps[] = {
        {"right of the last box", &rect, {7, 0, 8, 1}, true},
        {"touching the last box", &rect, {8, 0, 9, 1}, true},
        {"new band touching the last", &rect, {0, 1, 2, 2}, true},
        {"second box of the new band", &rect, {4, 1, 6, 2}, true},
        {"band completed equal to the one above: coalesced", &rect, {7, 1, 9, 2}, true},
        {"a whole region below", &two, {}, true},
        {"rect as the first operand", nullptr, {5, 4, 6, 5}, true},
        {"out of order: needs the sweep", &rect, {0, 0, 1, 9}, false},
    };
    Oracle want(acc);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        rect.setRect(s.rect);
        if (s.other == nullptr) {
            EXPECT_TRUE(Region::unite(rect, acc, acc));
        } else {
            EXPECT_EQ(Region::unite(acc, *s.other, acc), s.inPlace);
        }
        EXPECT_EQ(acc.broken(), !s.inPlace);
        if (s.inPlace) {
            for (const RegionBox& b : (s.other == &two ? two : rect).boxes()) {
                want.fill(b);
            }
            expectMatches(acc, want);
        }
    }
}

} // namespace
} // namespace gdi
