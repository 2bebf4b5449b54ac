// The smooth coverage of a recorded path: the exact area of each pixel under the fill rule, lying
// on the 1-bit region PathToRegion fills from the same polygons; and a region keeps its outlines
// only while it is still exactly their fill.
#include "platform/WinApi.h"
#include "platform/gdi/RegionObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gdi::Contour;
using gdi::FillRule;
using gdi::PathOutline;

// The corners run clockwise with y pointing down, or in reverse order otherwise. Direction matters
// only under FillRule::NonZero; EvenOdd fills both alike.
Contour rectangle(double left, double top, double right, double bottom, bool clockwise = true) {
    if (clockwise)
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

// Values lie row by row, so (3, 2) in a 10-wide mask is index 23. Nothing checks bounds: x and y
// must lie inside the mask and values must not be empty.
int at(const gdi::Coverage& c, int x, int y) {
    return c.values[static_cast<std::size_t>(y) * c.width + x];
}

TEST(PathOutline, CoverageIsEachPixelsAreaUnderTheFillRule) {
    struct Probe {
        int x, y;
        int coverage; // of 255
    };
    struct Row {
        const char* name;
        std::vector<Contour> contours;
        FillRule rule;
        std::vector<Probe> probes;
    };
    // Expected coverage is area times 255. With edges at x 2.5 and y 2.25, pixel (2, 3) is half
    // covered, 127.5; (3, 2) three quarters, 191.25; the corner (2, 2) 0.5 * 0.75, 95.6. Where two
    // rectangles overlap, equal windings add up to 2 and fill under non-zero, while opposite ones
    // sum to 0 and leave a hole.
    const Row rows[] = {
        {"half and quarter pixels at the edges",
         {rectangle(2.5, 2.25, 6, 6)},
         FillRule::EvenOdd,
         {{2, 3, 128}, {3, 2, 191}, {2, 2, 96}, {4, 4, 255}, {6, 4, 0}, {1, 3, 0}}},
        {"a hole, either winding, under even-odd",
         {rectangle(1, 1, 9, 9), rectangle(3, 3, 7, 7)},
         FillRule::EvenOdd,
         {{2, 2, 255}, {5, 5, 0}}},
        {"the same windings overlapping fill under non-zero",
         {rectangle(1, 1, 9, 9), rectangle(3, 3, 7, 7)},
         FillRule::NonZero,
         {{2, 2, 255}, {5, 5, 255}}},
        {"opposite windings cancel under non-zero",
         {rectangle(1, 1, 9, 9), rectangle(3, 3, 7, 7, false)},
         FillRule::NonZero,
         {{2, 2, 255}, {5, 5, 0}}},
        {"cut by the mask's edges",
         {rectangle(-4, -4, 3.5, 20)},
         FillRule::EvenOdd,
         {{0, 0, 255}, {3, 9, 128}, {4, 9, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PathOutline outline{row.contours, row.rule, {}};
        const gdi::Coverage c = outline.smoothCoverage(10, 10);
        ASSERT_EQ(c.values.size(), 100u);
        // The ink box is half-open: x2 and y2 are the first column and row past it. Zero pixels
        // may lie inside it.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_TRUE(at(c, x, y) == 0 ||
                            (x >= c.ink.x1 && x < c.ink.x2 && y >= c.ink.y1 && y < c.ink.y2))
                    << "covered outside the ink's box at " << x << "," << y;
        for (const Probe& p : row.probes)
            EXPECT_NEAR(at(c, p.x, p.y), p.coverage, 1) << "at " << p.x << "," << p.y;
    }
}

TEST(PathOutline, CoverageOfAbsurdCoordinatesIsNone) {
    // The right edge is far beyond a 32-bit int. Refusal shows as empty values, not as a mask of
    // zeros, so callers must test for it before indexing.
    PathOutline outline{{rectangle(0, 0, 1e12, 5)}, FillRule::EvenOdd, {}};
    EXPECT_TRUE(outline.smoothCoverage(10, 10).values.empty());
}

// A text path in the light clock's font, as PathToRegion fills it.
struct TextPath {
    TextPath() {
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(70, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x20,
                           "Times New Roman");
        old = SelectObject(dc, font);
        // The font must be selected by now, since the path records the glyphs of the font the DC
        // holds. PathToRegion needs a closed path, hence EndPath before it.
        BeginPath(dc);
        TextOutA(dc, 10, 0, "12:34", 5);
        EndPath(dc);
        region = PathToRegion(dc);
    }
    ~TextPath() {
        DeleteObject(region);
        // The old font goes back first, because a font still selected into a DC must not be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    HDC dc;
    HFONT font;
    HGDIOBJ old;
    HRGN region;
};

TEST(PathOutline, TextCoverageLiesOnItsRegionWithShadesAtTheEdges) {
    TextPath path;
    const auto* outline = gdi::RegionObject::from(path.region)->filledOutline();
    ASSERT_NE(outline, nullptr);
    const gdi::Coverage c = (*outline)->smoothCoverage(160, 80);
    int shades = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            const int v = at(c, x, y);
            shades += v > 0 && v < 255;
            // A pixel whose centre the outline holds is covered; one the region leaves out may be
            // covered in part only (its centre is outside), never whole.
            if (PtInRegion(path.region, x, y))
                ASSERT_GT(v, 0) << "at " << x << "," << y;
            else
                ASSERT_LT(v, 255) << "at " << x << "," << y;
        }
    // A mask of pure 0 and 255 could pass the loop above, so this count is what proves partial
    // coverage.
    EXPECT_GT(shades, 100) << "the curved glyphs have grey edges";
}

TEST(PathOutline, ARegionKeepsItsOutlinesOnlyWhileItIsTheirFill) {
    struct Row {
        const char* name;
        std::function<void(HRGN)> change;
        bool kept;
    };
    const Row rows[] = {
        {"unchanged", [](HRGN) {}, true},
        {"moved", [](HRGN r) { OffsetRgn(r, 1, 0); }, false},
        {"moved there and back", [](HRGN r) { OffsetRgn(r, 1, 0), OffsetRgn(r, -1, 0); }, true},
        {"cut",
         [](HRGN r) {
             HRGN box = CreateRectRgn(0, 0, 40, 80);
             CombineRgn(r, r, box, RGN_AND);
             DeleteObject(box);
         },
         false},
        {"set to a rectangle", [](HRGN r) { SetRectRgn(r, 0, 0, 5, 5); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh path and region, because change alters the region in place.
        TextPath path;
        row.change(path.region);
        EXPECT_EQ(gdi::RegionObject::from(path.region)->filledOutline() != nullptr, row.kept);
    }
    // A copy holds the same pixels but was not filled from a path.
    TextPath path;
    // CombineRgn needs an existing destination region, so an empty one is made for it to
    // overwrite. TextPath doesn't own it, hence the separate DeleteObject.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, path.region, nullptr, RGN_COPY);
    EXPECT_EQ(gdi::RegionObject::from(copy)->filledOutline(), nullptr);
    DeleteObject(copy);
}

} // namespace
