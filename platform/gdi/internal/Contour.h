// Closed polygons in device pixel coordinates (x right, y down), the common currency between
// glyph outlines, recorded paths and scan conversion (PolygonScan.h). A contour is a list of
// vertices; the edge from the last vertex back to the first is implied. Curves are flattened into
// contours with appendQuadratic/appendCubic, which continue from the contour's last vertex.
#pragma once

#include <vector>

namespace gdi {

struct PointF {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

using Contour = std::vector<PointF>;

// Flattening tolerance used for glyph outlines: the largest distance, in pixels, between a curve
// and the segments that replace it.
inline constexpr double DefaultFlatness = 0.125;

// Appends line segments approximating the quadratic Bezier from contour.back() through control
// point c to end point p (contour must not be empty). The last appended vertex is exactly p.
void appendQuadratic(Contour& contour, PointF c, PointF p, double tolerance = DefaultFlatness);

// The same for a cubic Bezier with control points c1 and c2.
void appendCubic(Contour& contour, PointF c1, PointF c2, PointF p,
                 double tolerance = DefaultFlatness);

} // namespace gdi
