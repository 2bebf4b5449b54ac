// Smooth coverage of recorded polygons through FreeType's anti-aliasing rasterizer, which
// computes the exact area of each pixel under the fill rule. The polygons become one FreeType
// outline of straight segments (its y axis points up, so rows are flipped), rendered as spans
// straight into the mask.
#include "platform/gdi/internal/PathOutline.h"

#include "platform/gdi/internal/FontEngineLock.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

namespace gdi {

namespace {

// Beyond this, in pixels, no window reaches: such polygons are not rendered.
constexpr double CoordinateLimit = 1 << 16;

FT_Library rasterLibrary() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

struct SpanTarget {
    Coverage* out;
};

void onSpans(int y, int count, const FT_Span* spans, void* user) {
    Coverage& out = *static_cast<SpanTarget*>(user)->out;
    const int row = out.height - 1 - y;
    if (row < 0 || row >= out.height)
        return;
    std::uint8_t* line = out.values.data() + static_cast<std::size_t>(row) * out.width;
    for (int i = 0; i < count; ++i) {
        const int left = std::max<int>(spans[i].x, 0);
        const int right = std::min<int>(spans[i].x + spans[i].len, out.width);
        if (left < right && spans[i].coverage) {
            std::memset(line + left, spans[i].coverage, static_cast<std::size_t>(right - left));
            out.inked({left, row, right, row + 1});
        }
    }
}

} // namespace

Coverage PathOutline::smoothCoverage(int width, int height) const {
    Coverage out;
    if (width <= 0 || height <= 0 || width > SHRT_MAX || height > SHRT_MAX)
        return out;
    std::vector<FT_Vector> points;
    std::vector<short> ends;
    for (const Contour& contour : contours) {
        if (contour.size() < 3)
            continue;
        for (const PointF& p : contour) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > CoordinateLimit ||
                std::abs(p.y) > CoordinateLimit)
                return out;
            points.push_back({std::lround(p.x * 64), std::lround((height - p.y) * 64)});
        }
        if (points.size() > static_cast<std::size_t>(SHRT_MAX))
            return out; // more than one outline holds: no text a window is cut to has so many
        ends.push_back(static_cast<short>(points.size() - 1));
    }
    out.width = width;
    out.height = height;
    out.values.assign(static_cast<std::size_t>(width) * height, 0);
    if (ends.empty())
        return out;
    std::vector<char> tags(points.size(), FT_CURVE_TAG_ON);
    FT_Outline outline{};
    outline.n_contours = static_cast<short>(ends.size());
    outline.n_points = static_cast<short>(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    outline.flags = rule == FillRule::EvenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;
    SpanTarget target{&out};
    FT_Raster_Params params{};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = &onSpans;
    params.user = &target;
    params.clip_box = {0, 0, width, height};
    std::lock_guard lock(fontEngineLock());
    FT_Library lib = rasterLibrary();
    if (!lib || FT_Outline_Render(lib, &outline, &params) != 0)
        return {};
    return out;
}

} // namespace gdi
