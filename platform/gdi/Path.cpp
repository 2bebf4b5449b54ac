#include "platform/gdi/Path.h"

#include "platform/gdi/RegionObject.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/PolygonScan.h"

using gdi::DeviceContext;

BOOL BeginPath(HDC dc) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context)
        return FALSE;
    context->path.begin();
    return TRUE;
}

BOOL EndPath(HDC dc) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context || !context->path.recording())
        return FALSE;
    // Only the state changes; the contours stay for PathToRegion to read.
    context->path.state = gdi::Path::State::Closed;
    return TRUE;
}

BOOL AbortPath(HDC dc) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context)
        return FALSE;
    context->path.abort();
    return TRUE;
}

HRGN PathToRegion(HDC dc) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context || context->path.state != gdi::Path::State::Closed)
        return nullptr;
    // A path without a figure (text in a font that has no glyphs) makes no region: the caller
    // gets the failure, not an empty shape that would hide its window.
    if (context->path.contours.empty()) {
        context->path.abort();
        return nullptr;
    }
    auto object = std::make_unique<gdi::RegionObject>();
    gdi::Region& region = object->region;
    const auto rule =
        context->polyFillMode == WINDING ? gdi::FillRule::NonZero : gdi::FillRule::EvenOdd;
    gdi::scanPolygons(context->path.contours, rule,
                      [&](int top, int bottom, std::span<const int> xs) {
                          for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                              region.append({xs[i], top, xs[i + 1], bottom});
                      });
    if (region.broken()) {
        context->path.abort();
        return nullptr;
    }
    // Kept for a window cut to the region, to smooth its edges where the display blends.
    auto outline = std::make_shared<gdi::PathOutline>();
    outline->contours = std::move(context->path.contours);
    outline->rule = rule;
    outline->filled = region;
    object->outline = std::move(outline);
    context->path.abort();
    return gdi::addObject<HRGN>(std::move(object));
}
