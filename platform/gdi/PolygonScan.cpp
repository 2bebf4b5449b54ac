// Scan conversion with an active edge table; see PolygonScan.h.
//
// Each non-horizontal edge covers the rows whose centre line y + 0.5 lies in [ytop, ybottom). Per
// row its crossing x is computed directly from the edge's end points (no accumulated error), the
// active edges are kept sorted by that x with an insertion sort (the order barely changes from
// row to row), and one walk over the crossings with a winding count gives the spans. A crossing
// at x opens or closes the pixels whose centres lie at or right of x: column ceil(x - 0.5).
#include "platform/gdi/internal/PolygonScan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gdi {

namespace {

// Vertices are clamped to this magnitude before any arithmetic, so differences and products of
// coordinates stay finite. It lies far outside any clip box, so it changes nothing visible.
constexpr double VertexLimit = 1125899906842624.0; // 2^50

struct Edge {
    double x0, y0, x1, y1; // y0 < y1
    int dir;               // +1 where the contour runs downwards, -1 upwards
    int firstRow, endRow;  // rows covered, clipped: [firstRow, endRow)
    double x;              // crossing on the current row
    bool vertical;
};

double clampCoordinate(double v) {
    return std::clamp(v, -VertexLimit, VertexLimit);
}

// The row or column whose centre is the first at or after v, limited to [low, high].
int firstCentreAtOrAfter(double v, int low, int high) {
    const double c = std::ceil(v - 0.5);
    if (!(c > low))
        return low;
    if (c > high)
        return high;
    return static_cast<int>(c);
}

void addEdge(std::vector<Edge>& edges, PointF a, PointF b, const RECT& clip) {
    if (a.y == b.y)
        return;
    int dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    const int first = firstCentreAtOrAfter(a.y, clip.top, clip.bottom);
    const int end = firstCentreAtOrAfter(b.y, clip.top, clip.bottom);
    if (first >= end)
        return;
    edges.push_back({a.x, a.y, b.x, b.y, dir, first, end, 0.0, a.x == b.x});
}

std::vector<Edge> buildEdges(const std::vector<Contour>& contours, const RECT& clip) {
    std::vector<Edge> edges;
    std::vector<PointF> points;
    for (const Contour& contour : contours) {
        points.clear();
        for (const PointF& p : contour) {
            if (std::isfinite(p.x) && std::isfinite(p.y))
                points.push_back({clampCoordinate(p.x), clampCoordinate(p.y)});
        }
        if (points.size() < 2)
            continue;
        for (std::size_t i = 0; i < points.size(); ++i)
            addEdge(edges, points[i], points[(i + 1) % points.size()], clip);
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    return edges;
}

} // namespace

void scanPolygons(const std::vector<Contour>& contours, FillRule rule, const SpanSink& sink,
                  const RECT* clipRect) {
    RECT clip{-ScanCoordinateLimit, -ScanCoordinateLimit, ScanCoordinateLimit, ScanCoordinateLimit};
    if (clipRect) {
        clip.left = std::max(clip.left, clipRect->left);
        clip.top = std::max(clip.top, clipRect->top);
        clip.right = std::min(clip.right, clipRect->right);
        clip.bottom = std::min(clip.bottom, clipRect->bottom);
    }
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;

    std::vector<Edge> edges = buildEdges(contours, clip);
    std::vector<Edge*> active;
    std::vector<int> spans, band;
    int bandTop = 0, bandBottom = 0;
    const auto flush = [&] {
        if (!band.empty())
            sink(bandTop, bandBottom, band);
        band.clear();
    };

    std::size_t next = 0; // first edge not yet active
    int y = edges.empty() ? clip.bottom : edges.front().firstRow;
    while (y < clip.bottom && (next < edges.size() || !active.empty())) {
        if (active.empty() && edges[next].firstRow > y) {
            flush();
            y = edges[next].firstRow;
        }
        std::erase_if(active, [y](const Edge* e) { return e->endRow <= y; });
        for (; next < edges.size() && edges[next].firstRow <= y; ++next)
            active.push_back(&edges[next]);

        // Crossings on this row, kept sorted.
        const double centre = y + 0.5;
        bool allVertical = true;
        for (Edge* e : active) {
            e->x =
                e->vertical ? e->x0 : e->x0 + (centre - e->y0) / (e->y1 - e->y0) * (e->x1 - e->x0);
            allVertical = allVertical && e->vertical;
        }
        for (std::size_t i = 1; i < active.size(); ++i) {
            Edge* e = active[i];
            std::size_t j = i;
            for (; j > 0 && active[j - 1]->x > e->x; --j)
                active[j] = active[j - 1];
            active[j] = e;
        }

        spans.clear();
        int winding = 0;
        int spanStart = 0;
        for (const Edge* e : active) {
            const bool wasInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            winding += e->dir;
            const bool isInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (wasInside == isInside)
                continue;
            const int column = firstCentreAtOrAfter(e->x, clip.left, clip.right);
            if (isInside) {
                spanStart = column;
            } else if (column > spanStart) {
                if (!spans.empty() && spans.back() >= spanStart)
                    spans.back() = column; // touches the previous span
                else
                    spans.insert(spans.end(), {spanStart, column});
            }
        }

        // Rows up to the next change of the active set look the same when all edges are vertical.
        int rowsEnd = y + 1;
        if (allVertical) {
            rowsEnd = clip.bottom;
            if (next < edges.size())
                rowsEnd = std::min(rowsEnd, edges[next].firstRow);
            for (const Edge* e : active)
                rowsEnd = std::min(rowsEnd, e->endRow);
        }

        if (spans.empty()) {
            flush();
        } else if (!band.empty() && bandBottom == y && band == spans) {
            bandBottom = rowsEnd;
        } else {
            flush();
            band.swap(spans);
            bandTop = y;
            bandBottom = rowsEnd;
        }
        y = rowsEnd;
    }
    flush();
}

} // namespace gdi
