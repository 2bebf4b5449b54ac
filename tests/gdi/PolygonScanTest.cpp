// Scan conversion against a brute-force reference: every pixel centre is tested against every
// edge, under the same boundary rule, and the bands must also be well formed (rows ascending,
// spans ordered and separate, equal neighbouring rows merged).
#include "platform/gdi/internal/PolygonScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

namespace {

using gdi::Contour;
using gdi::FillRule;
using gdi::PointF;

using Pixels = std::set<std::pair<int, int>>; // (y, x)

// Collects the bands and checks the promises made about their form.
Pixels scan(const std::vector<Contour>& contours, FillRule rule, const RECT* clip = nullptr) {
    Pixels pixels;
    // Starting at the lowest int lets the first band begin at any row, negative ones included.
    int lastBottom = std::numeric_limits<int>::min();
    std::vector<int> lastSpans;
    gdi::scanPolygons(
        contours, rule,
        [&](int top, int bottom, std::span<const int> xs) {
            EXPECT_LT(top, bottom);
            EXPECT_GE(top, lastBottom) << "bands out of order or overlapping";
            EXPECT_FALSE(xs.empty());
            EXPECT_EQ(xs.size() % 2, 0u);
            // One strict comparison over the whole list covers both promises. Inside a pair it
            // means the span is not empty, and between pairs it means at least one pixel of gap.
            // {2, 5, 5, 9} fails on 5 < 5, because those pixels belong in the single span {2, 9}.
            for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                EXPECT_LT(xs[i], xs[i + 1]) << "spans empty, unordered or touching";
            std::vector<int> spans(xs.begin(), xs.end());
            // The same spans may come twice when a row lies between the bands: 0 to 3 and 4 to 6
            // pass, 0 to 3 and 3 to 6 do not.
            EXPECT_FALSE(top == lastBottom && spans == lastSpans) << "equal rows not merged";
            lastBottom = bottom;
            lastSpans = spans;
            // The product is taken in long long because height times width of a huge band does not
            // fit an int. The form checks above have already run, so returning here leaves just
            // this band's pixels out of the set. A caller comparing pixels must therefore keep its
            // bands at or below a million pixels.
            if (static_cast<long long>(bottom - top) * (xs.back() - xs.front()) > 1000000)
                return; // huge shapes are checked on their bands alone
            for (int y = top; y < bottom; ++y)
                for (std::size_t i = 0; i < xs.size(); i += 2)
                    for (int x = xs[i]; x < xs[i + 1]; ++x)
                        pixels.insert({y, x});
        },
        clip);
    return pixels;
}

// Point-in-polygon at every pixel centre of the box: a crossing at or left of the centre counts.
Pixels reference(const std::vector<Contour>& contours, FillRule rule, const RECT& box) {
    Pixels pixels;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            int winding = 0, crossings = 0;
            for (const Contour& raw : contours) {
                // Dropping a non-finite vertex joins its two neighbours by a straight edge, so the
                // contour stays closed.
                Contour c;
                for (const PointF& p : raw)
                    if (std::isfinite(p.x) && std::isfinite(p.y))
                        c.push_back(p);
                // The modulo closes the contour from the last vertex to the first. A single point
                // has no edge. Two points give the same edge twice in opposite directions, so
                // winding sums to 0 and crossings stay even, and neither rule fills anything.
                for (std::size_t i = 0; c.size() > 1 && i < c.size(); ++i) {
                    PointF a = c[i], b = c[(i + 1) % c.size()];
                    // Edges are turned to run towards larger y so that one test serves both
                    // directions; dir remembers which way the contour went.
                    int dir = 1;
                    if (a.y > b.y) {
                        std::swap(a, b);
                        dir = -1;
                    }
                    // The range is half open, so a vertex lying exactly on a centre row counts
                    // once: of edges 0 to 2.5 and 2.5 to 5, only the second is met at cy = 2.5. A
                    // horizontal edge never passes, which keeps the division below from being by
                    // zero.
                    if (!(a.y <= cy && cy < b.y))
                        continue;
                    const double xi = a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x);
                    // With the square from 2.5 to 12.5, the centre 2.5 has the left edge counted
                    // and is inside, while 12.5 has both edges counted and is outside. The filled
                    // columns are 2 to 11.
                    if (xi <= cx) {
                        winding += dir;
                        ++crossings;
                    }
                }
            }
            if (rule == FillRule::EvenOdd ? (crossings & 1) : winding != 0)
                pixels.insert({y, x});
        }
    }
    return pixels;
}

// The right side runs towards larger y and the left side back, so a point inside gets winding -1
// from the left edge. Where two such rectangles overlap the sum is -2; with one of them reversed
// it is 0.
Contour rect(double l, double t, double r, double b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}
Contour reversed(Contour c) {
    return {c.rbegin(), c.rend()};
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* name;
    std::vector<Contour> contours;
};

TEST(PolygonScan, MatchesPointInPolygonForBothRules) {
    // The five points are listed in drawing order, so the edges cross. The middle is wound twice:
    // even-odd leaves it empty and the winding rule fills it.
    const Contour star{{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    const std::vector<Case> cases = {
        {"square on pixel edges", {rect(2, 3, 12, 9)}},
        {"square on pixel centres", {rect(2.5, 3.5, 12.5, 9.5)}},
        {"fractional square", {rect(2.3, 3.7, 12.2, 9.9)}},
        {"triangle with centres on its edges", {{{0, 0}, {20, 20}, {0, 20}}}},
        {"thin sliver", {{{0, 0}, {30, 1}, {0, 1.2}}}},
        {"pentagram", {star}},
        {"pentagram reversed", {reversed(star)}},
        {"overlapping squares, same direction", {rect(0, 0, 10, 10), rect(5, 5, 15, 15)}},
        {"overlapping squares, opposite", {rect(0, 0, 10, 10), reversed(rect(5, 5, 15, 15))}},
        {"square with hole", {rect(0, 0, 20, 20), reversed(rect(5, 5, 15, 15))}},
        {"square with hole, same direction", {rect(0, 0, 20, 20), rect(5, 5, 15, 15)}},
        {"squares sharing an edge", {rect(0, 0, 10, 10), rect(10, 0, 20, 10)}},
        {"bow tie", {{{0, 0}, {20, 20}, {20, 0}, {0, 20}}}},
        {"figure with horizontal edges", {{{0, 0}, {10, 0}, {10, 5}, {20, 5}, {20, 10}, {0, 10}}}},
        {"NaN vertex dropped", {{{0, 0}, {10, 0}, {kNaN, 5}, {10, 10}, {0, 10}}}},
        {"infinite vertex dropped", {{{0, 0}, {10, 0}, {1.0 / 0.0 * 1, 3}, {10, 10}, {0, 10}}}},
        {"collinear", {{{0, 0}, {5, 5}, {10, 10}}}},
        {"two points and one point", {{{0, 0}, {9, 9}}, {{4, 4}}}},
        {"empty contours", {{}, {}}},
        {"negative coordinates", {{{-10.25, -7}, {3, -12}, {-1, 4.5}}}},
    };
    // The scan runs unclipped here, so the box must contain each shape whole. A pixel outside it
    // would be in the scan's set but never in the reference's. A new case that reaches further
    // needs a larger box.
    const RECT box{-20, -20, 45, 45};
    for (const Case& c : cases) {
        for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
            SCOPED_TRACE(std::string(c.name) +
                         (rule == FillRule::EvenOdd ? " even-odd" : " winding"));
            EXPECT_EQ(scan(c.contours, rule), reference(c.contours, rule, box));
        }
    }
}

TEST(PolygonScan, RandomPolygonsMatchReference) {
    // A fixed seed repeats the same polygons on each run with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 random(12345);
    // Coordinates stay within -5 to 45, inside the box of -6 to 46 that the reference walks.
    std::uniform_real_distribution<double> coordinate(-5, 45);
    std::uniform_int_distribution<int> vertices(3, 9), contourCount(1, 3);
    const RECT box{-6, -6, 46, 46};
    for (int round = 0; round < 60; ++round) {
        std::vector<Contour> contours(contourCount(random));
        for (Contour& c : contours) {
            c.resize(vertices(random));
            for (PointF& p : c)
                p = {coordinate(random), coordinate(random)};
        }
        for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
            SCOPED_TRACE("round " + std::to_string(round) +
                         (rule == FillRule::EvenOdd ? " even-odd" : " winding"));
            EXPECT_EQ(scan(contours, rule), reference(contours, rule, box));
        }
    }
}

TEST(PolygonScan, ClipLimitsOutputAndWork) {
    // A clipped triangle equals the reference restricted to the clip.
    const std::vector<Contour> triangle{{{-30, -40}, {70, 10}, {5, 60}}};
    // The same rectangle serves as clip and as reference box, so right and bottom are excluded in
    // both: columns 3 to 24, rows 4 to 29.
    const RECT clip{3, 4, 25, 30};
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero})
        EXPECT_EQ(scan(triangle, rule, &clip), reference(triangle, rule, clip));

    // A clip that is empty or inverted produces nothing.
    const RECT inverted{10, 10, 5, 20};
    EXPECT_TRUE(scan(triangle, FillRule::NonZero, &inverted).empty());
}

TEST(PolygonScan, HugeCoordinatesStayBoundedAndSafe) {
    struct Row {
        const char* name;
        Contour contour;
        RECT expectedBand; // the one band expected: rows top..bottom, span left..right
    };
    // Keeping limit as a double lets the rows below multiply it by 4 without integer overflow.
    const double big = 1e15, limit = gdi::ScanCoordinateLimit;
    const std::vector<Row> rows = {
        {"rectangle beyond the coordinate range",
         rect(-big, -big, big, big),
         {-gdi::ScanCoordinateLimit, -gdi::ScanCoordinateLimit, gdi::ScanCoordinateLimit,
          gdi::ScanCoordinateLimit}},
        {"rectangle beyond double range",
         rect(-1e300, 2, 1e300, 5),
         {-gdi::ScanCoordinateLimit, 2, gdi::ScanCoordinateLimit, 5}},
        {"tall column",
         rect(3, -limit * 4, 9, limit * 4),
         {3, -gdi::ScanCoordinateLimit, 9, gdi::ScanCoordinateLimit}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Bands are collected directly, since the scan helper leaves out the pixels of bands this
        // large.
        std::vector<RECT> bands;
        gdi::scanPolygons({row.contour}, FillRule::NonZero,
                          [&](int top, int bottom, std::span<const int> xs) {
                              // A failed ASSERT leaves just this lambda, without storing the band;
                              // the count check after the scan then ends the test.
                              ASSERT_EQ(xs.size(), 2u);
                              bands.push_back({xs[0], top, xs[1], bottom});
                          });
        // This guards bands[0] and also demands that all equal rows were merged into one band,
        // however tall.
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_EQ(bands[0].left, row.expectedBand.left);
        EXPECT_EQ(bands[0].top, row.expectedBand.top);
        EXPECT_EQ(bands[0].right, row.expectedBand.right);
        EXPECT_EQ(bands[0].bottom, row.expectedBand.bottom);
    }
    // Slanted edges with enormous coordinates, clipped to a small box, match the reference there.
    const std::vector<Contour> wedge{{{-1e14, -3e13}, {1e14, 7}, {2, 1e13}}};
    const RECT clip{-10, -10, 30, 30};
    // A triangle does not cross itself, so both rules would fill the same pixels and one is
    // enough.
    EXPECT_EQ(scan(wedge, FillRule::EvenOdd, &clip), reference(wedge, FillRule::EvenOdd, clip));
}

} // namespace
