// gdi::PathOutline: the closed polygons a region was filled from by PathToRegion (glyph
// outlines, most often), with the fill rule and the region they made. While a region is still
// exactly that fill (filled == its region), smoothCoverage() renders the same polygons with
// grey levels, the exact area of each pixel they cover: the anti-aliased twin of the 1-bit fill,
// from which a window cut to that region takes smooth edges (user/SmoothEdge.cpp).
#pragma once

#include "platform/gdi/internal/Contour.h"
#include "platform/gdi/internal/Coverage.h"
#include "platform/gdi/internal/PolygonScan.h"
#include "platform/gdi/internal/Region.h"

#include <vector>

namespace gdi {

struct PathOutline {
    std::vector<Contour> contours; // device pixels
    FillRule rule = FillRule::EvenOdd;
    Region filled; // what PathToRegion made of them

    // The polygons' coverage over width x height pixels from (0, 0); empty when they cannot be
    // rendered (coordinates beyond any window).
    Coverage smoothCoverage(int width, int height) const;
};

} // namespace gdi
