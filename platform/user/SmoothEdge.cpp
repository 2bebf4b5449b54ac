// Smooth region edges where the display blends. SmoothWindowRgn keeps a copy of the texts the
// region was cut from (no pixels), a region from PathToRegion brings its outlines itself (so a
// program that cuts its window to a text path is smoothed unchanged); syncSmoothEdge renders their
// coverage at the surface's size once the display blends, tells the display the visible shape, and
// repaints the window so that the fringe outside the region is painted too. When the display stops
// blending, or the region changes without a new source, the surface goes back to opaque and the
// coverage is dropped.
#include "platform/user/internal/SmoothEdge.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/CoverageShape.h"
#include "platform/gdi/internal/RegionObject.h"
#include "platform/user/Painting.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/RegionShape.h"

namespace user {

namespace {

// Whether the window's smooth edge is asked for and the display blends now.
bool smoothNow(const WindowObject& top) {
    display::Backend* backend = Desktop::instance().backend();
    return top.smooth && top.smooth->current && backend && top.surface != display::NoSurface &&
           !top.isChild() && !framedByDisplay(top) && gdi::RegionObject::from(top.region) &&
           backend->composites();
}

// Whether the window's surface is to be blended now: its source gives a smooth edge.
bool wantsBlend(const WindowObject& top) {
    return smoothNow(top) && (top.smooth->outline || top.smooth->source.known());
}

// Renders the coverage at the surface's size, and the visible shape. Whether either differs
// from what the edge held.
bool render(WindowObject& top, SmoothEdge& edge) {
    const display::Box box = surfaceBox(top);
    gdi::Coverage coverage = edge.outline ? edge.outline->smoothCoverage(box.width(), box.height())
                                          : edge.source.smoothCoverage(box.width(), box.height());
    gdi::Region visible = gdi::coverageShape(coverage, gdi::RegionObject::from(top.region)->region);
    const bool changed = coverage.width != edge.width || coverage.height != edge.height ||
                         coverage.values != edge.alpha || !(visible == edge.visible);
    edge.width = coverage.width;
    edge.height = coverage.height;
    edge.alpha = std::move(coverage.values);
    edge.visible = std::move(visible);
    edge.rendered = true;
    return changed;
}

} // namespace

void syncSmoothEdge(WindowObject& top) {
    display::Backend* backend = Desktop::instance().backend();
    SmoothEdge* edge = top.smooth.get();
    if (!edge)
        return;
    if (const bool text = smoothNow(top); text != edge->smoothText) {
        edge->smoothText = text;
        InvalidateRect(top.handle, nullptr, FALSE); // the text is painted again, smooth or not
    }
    if (!wantsBlend(top)) {
        if (edge->blended && backend && top.surface != display::NoSurface)
            backend->setBlend(top.surface, false, display::BoxListShape({}));
        if (edge->blended)
            InvalidateRect(top.handle, nullptr, FALSE);
        edge->blended = false;
        edge->rendered = false;
        edge->alpha = {};
        edge->visible.clear();
        if (!edge->current)
            top.smooth.reset();
        return;
    }
    const display::Box box = surfaceBox(top);
    if (edge->rendered && edge->blended && edge->width == box.width() &&
        edge->height == box.height())
        return;
    // The same text again (a render the options or a clock change force) leaves the display as
    // it is.
    if (render(top, *edge) || !edge->blended)
        backend->setBlend(top.surface, true, RegionShape(edge->visible.boxes()));
    edge->blended = true;
    InvalidateRect(top.handle, nullptr, FALSE); // the fringe is painted, and shown with alpha
}

bool smoothsText(const WindowObject& top) {
    return top.smooth && top.smooth->smoothText && smoothNow(top);
}

const SmoothEdge* blendedEdge(const WindowObject& top) {
    const SmoothEdge* edge = top.smooth.get();
    return edge && edge->blended && edge->rendered ? edge : nullptr;
}

bool regionReplaced(WindowObject& top) {
    const gdi::RegionObject* region = gdi::RegionObject::from(top.region);
    const auto* outline = region ? region->filledOutline() : nullptr;
    if (!outline || top.isChild()) {
        if (top.smooth)
            top.smooth->current = false;
        return false;
    }
    if (!top.smooth)
        top.smooth = std::make_shared<SmoothEdge>();
    top.smooth->source = gdi::TextImage();
    top.smooth->outline = *outline;
    top.smooth->current = true;
    top.smooth->rendered = false;
    return true;
}

} // namespace user

using user::Desktop;
using user::WindowObject;

BOOL SmoothWindowRgn(HWND window, HBITMAP source) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return FALSE;
    const gdi::Bitmap* bitmap =
        source ? gdi::ObjectTable::instance().find<gdi::Bitmap>(source) : nullptr;
    if (!w->smooth)
        w->smooth = std::make_shared<user::SmoothEdge>();
    w->smooth->source = bitmap ? bitmap->drawnText : gdi::TextImage();
    w->smooth->outline = nullptr;
    w->smooth->current = true;
    w->smooth->rendered = false;
    user::syncSmoothEdge(*w);
    return TRUE;
}
