// Scan conversion of closed polygons into horizontal spans, the step from a recorded path (or a
// glyph outline) to a region. A pixel (x, y) is inside when its centre (x + 0.5, y + 0.5) is inside
// the polygons under the fill rule. A centre exactly on a left or top boundary is inside, one on a
// right or bottom boundary outside, so two shapes that share an edge never both claim a pixel.
//
// The result comes as bands, top to bottom: rows [top, bottom) that all have the same spans
// [x1, x2) (given as x1, x2, x1, x2, ... increasing, non-empty, neither overlapping nor touching).
// Consecutive rows with equal spans are merged into one band, so a rectangle is one band whatever
// its height, and a banded region can take each band with one scan-order append.
//
// Cost: edges are sorted once and kept in an active edge table; each row costs the number of
// edges crossing it, with no per-pixel work. Rows in which every active edge is vertical are
// skipped over. Vertices that are not finite are dropped from their contour; horizontal edges
// contribute nothing; coordinates are limited to the clip box (by default +-2^27, the coordinate
// range of the region code), so nothing overflows.
#pragma once

#include "platform/gdi/internal/Contour.h"
#include "platform/kernel/Types.h"

#include <functional>
#include <span>
#include <vector>

namespace gdi {

enum class FillRule {
    EvenOdd, // ALTERNATE: inside where an odd number of edges lie to one side
    NonZero, // WINDING: inside where the edges' directions do not cancel out
};

// Receives one band: rows top..bottom-1 with the spans xs[0]..xs[1], xs[2]..xs[3], ...
using SpanSink = std::function<void(int top, int bottom, std::span<const int> xs)>;

inline constexpr int ScanCoordinateLimit = 1 << 27;

// Scan-converts `contours` under `rule`, calling `sink` for each band in increasing y. With a
// `clip` only pixels inside it are produced (and only its rows are visited).
void scanPolygons(const std::vector<Contour>& contours, FillRule rule, const SpanSink& sink,
                  const RECT* clip = nullptr);

} // namespace gdi
