// Curve flattening by uniform subdivision; see Contour.h. The number of segments follows from the
// curve's second derivative: a segment spanning parameter step h deviates from the curve by at
// most |B''| h^2 / 8, so n segments meet the tolerance when n >= sqrt(max|B''| / (8 tolerance)).
#include "platform/gdi/internal/Contour.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace gdi {

namespace {

// More segments than this would not be visible at any sensible size; the cap also bounds the
// work for absurd coordinates (and NaN, for which the count is meaningless).
constexpr int MaxSegments = 256;

int segmentCount(double secondDerivative, double tolerance) {
    if (!(tolerance > 0))
        tolerance = DefaultFlatness;
    const double n = std::ceil(std::sqrt(secondDerivative / (8 * tolerance)));
    if (!(n >= 1))
        return 1;
    return n > MaxSegments ? MaxSegments : static_cast<int>(n);
}

double length(double x, double y) {
    return std::hypot(x, y);
}

} // namespace

void appendQuadratic(Contour& contour, PointF c, PointF p, double tolerance) {
    assert(!contour.empty());
    const PointF s = contour.back();
    // B''(t) = 2 (s - 2c + p), constant.
    const double dd = 2 * length(s.x - 2 * c.x + p.x, s.y - 2 * c.y + p.y);
    const int n = segmentCount(dd, tolerance);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        contour.push_back({u * u * s.x + 2 * u * t * c.x + t * t * p.x,
                           u * u * s.y + 2 * u * t * c.y + t * t * p.y});
    }
    contour.push_back(p);
}

void appendCubic(Contour& contour, PointF c1, PointF c2, PointF p, double tolerance) {
    assert(!contour.empty());
    const PointF s = contour.back();
    // B''(t) = 6 ((1-t)(s - 2c1 + c2) + t(c1 - 2c2 + p)), largest at an end.
    const double dd = 6 * std::max(length(s.x - 2 * c1.x + c2.x, s.y - 2 * c1.y + c2.y),
                                   length(c1.x - 2 * c2.x + p.x, c1.y - 2 * c2.y + p.y));
    const int n = segmentCount(dd, tolerance);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
        contour.push_back(
            {a * s.x + b * c1.x + cc * c2.x + d * p.x, a * s.y + b * c1.y + cc * c2.y + d * p.y});
    }
    contour.push_back(p);
}

} // namespace gdi
