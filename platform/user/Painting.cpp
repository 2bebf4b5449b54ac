// Invalidation and painting over each window's user::PaintState (its methods are here), the
// device contexts of windows, and window regions. Start at BeginPaint and EndPaint.
#include "platform/user/Painting.h"

#include "platform/gdi/RegionObject.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/RegionShape.h"
#include "platform/user/internal/SmoothEdge.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using gdi::Region;
using gdi::RegionBox;
using user::Desktop;
using user::WindowObject;

namespace {

WindowObject* find(HWND h) {
    return Desktop::instance().window(h);
}

Region clientBox(HWND h) {
    RECT c;
    GetClientRect(h, &c);
    return Region({0, 0, c.right, c.bottom});
}

// Where the client area of `w` can be seen, in the coordinates of its top-level surface.
Region visibleInSurface(WindowObject& w) {
    const POINT o = user::clientOriginInSurface(w);
    Region visible = clientBox(w.handle);
    visible.translate(o.x, o.y);
    if (w.isChild()) {
        if (WindowObject* parent = find(w.parent))
            Region::intersect(visible, visibleInSurface(*parent), visible);
        return visible;
    }
    // A blended surface is seen within its visible shape alone (the region and its smooth
    // fringe), to which the display cuts it: painting it is not clipped, and a fill of its face
    // is one rectangle rather than one for each box of the shape.
    if (user::blendedEdge(w))
        return visible;
    if (auto* shape = gdi::RegionObject::from(w.region)) {
        // The region is in window coordinates, which lie off the surface's by the frame.
        const POINT window = user::windowOriginInSurface(w);
        Region inSurface = shape->region;
        inSurface.translate(window.x, window.y);
        Region::intersect(visible, inSurface, visible);
    }
    return visible;
}

// A paint's area of more boxes than this is presented as the one box of what was drawn: each
// box is a transfer of its own, and a few large ones cost less than many small ones.
constexpr std::size_t MostPresentedBoxes = 8;

// Shows what a DC drew (device coordinates, the surface's): for a paint, within each box of its
// area (`paintArea`, client coordinates), since the paint could draw nowhere else; otherwise the
// box around all that was drawn.
void presentDrawn(HWND window, HDC dc, const Region* paintArea) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    WindowObject* w = find(window);
    if (!context || !w)
        return;
    const auto drawn = context->takeDrawn();
    if (!drawn)
        return;
    Desktop& desktop = Desktop::instance();
    WindowObject& top = *desktop.topLevelOf(w);
    if (!paintArea || paintArea->size() > MostPresentedBoxes) {
        desktop.present(top, *drawn);
        return;
    }
    const POINT o = user::clientOriginInSurface(*w);
    display::Box dirty[MostPresentedBoxes];
    std::size_t count = 0;
    for (const RegionBox& b : paintArea->boxes()) {
        const display::Box box{std::max(b.x1 + o.x, drawn->x1), std::max(b.y1 + o.y, drawn->y1),
                               std::min(b.x2 + o.x, drawn->x2), std::min(b.y2 + o.y, drawn->y2)};
        if (!box.empty())
            dirty[count++] = box;
    }
    desktop.present(top, std::span<const display::Box>(dirty, count));
}

HDC windowDC(WindowObject& w, const Region* limit) {
    WindowObject* top = Desktop::instance().topLevelOf(&w);
    if (!top)
        return nullptr;
    user::ensureBacking(*top);
    if (!top->backing)
        return nullptr;
    Region visible = visibleInSurface(w);
    if (limit) {
        Region shifted = *limit;
        const POINT o = user::clientOriginInSurface(w);
        shifted.translate(o.x, o.y);
        Region::intersect(visible, shifted, visible);
    }
    HDC dc = gdi::DeviceContext::createForSurface(top->backing.get(),
                                                  user::clientOriginInSurface(w), visible);
    if (gdi::DeviceContext* context = gdi::DeviceContext::from(dc))
        context->smoothText = user::smoothsText(*top);
    return dc;
}

void shapeSurface(WindowObject& w) {
    Desktop& desktop = Desktop::instance();
    if (w.isChild() || !desktop.backend() || w.surface == display::NoSurface)
        return;
    auto* shape = gdi::RegionObject::from(w.region);
    const POINT o = user::windowOriginInSurface(w);
    if (shape && (o.x || o.y)) {
        Region inSurface = shape->region;
        inSurface.translate(o.x, o.y);
        desktop.backend()->setShape(w.surface, true, user::RegionShape(inSurface.boxes()));
        return;
    }
    desktop.backend()->setShape(
        w.surface, shape != nullptr,
        user::RegionShape(shape ? shape->region.boxes() : user::RegionShape::Boxes()));
}

} // namespace

namespace user {

void PaintState::invalidate(const Region& area, bool erase) {
    Region::unite(m_update, area, m_update);
    if (erase && !area.empty())
        m_erase = true;
}

void PaintState::invalidateAll(const RECT& client) {
    m_update = Region({0, 0, client.right, client.bottom});
    m_erase = true;
}

void PaintState::validate() {
    m_update.clear();
    m_erase = false;
}

void PaintState::validate(const RegionBox& box) {
    Region::subtract(m_update, Region(box), m_update);
    if (m_update.empty())
        m_erase = false;
}

PaintState::Taken PaintState::begin() {
    Taken taken{std::move(m_update), m_erase};
    m_update.clear();
    m_erase = false;
    m_painting = taken.area;
    ++m_paintsBegun;
    return taken;
}

Region PaintState::end() {
    Region painted = std::move(m_painting);
    m_painting.clear();
    return painted;
}

void PaintState::afterPaintMessage(std::uint64_t begunBefore) {
    if (m_paintsBegun == begunBefore)
        validate();
}

} // namespace user

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        for (HWND h : Desktop::instance().topLevels())
            InvalidateRect(h, nullptr, erase);
        return TRUE;
    }
    WindowObject* w = find(window);
    if (!w)
        return FALSE;
    Region area = clientBox(window);
    if (rect)
        Region::intersect(area, Region({rect->left, rect->top, rect->right, rect->bottom}), area);
    w->paint.invalidate(area, erase != FALSE);
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    auto* object = gdi::RegionObject::from(region);
    if (!object)
        return InvalidateRect(window, nullptr, erase);
    WindowObject* w = find(window);
    if (!w)
        return FALSE;
    Region area = clientBox(window);
    Region::intersect(area, object->region, area);
    w->paint.invalidate(area, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowObject* w = find(window);
    if (!w)
        return FALSE;
    if (rect)
        w->paint.validate({rect->left, rect->top, rect->right, rect->bottom});
    else
        w->paint.validate();
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    WindowObject* w = find(window);
    if (!w)
        return FALSE;
    const RegionBox e = w->paint.update().extents();
    if (rect)
        *rect = {e.x1, e.y1, e.x2, e.y2};
    return w->paint.update().empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
    WindowObject* w = find(window);
    if (!w)
        return FALSE;
    if (w->visible && w->paint.pending())
        SendMessageA(window, WM_PAINT, 0, 0);
    if ((w = find(window)))
        for (HWND c : std::vector<HWND>(w->children))
            UpdateWindow(c);
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    WindowObject* w = find(window);
    if (!w || !paint)
        return nullptr;
    const user::PaintState::Taken taken = w->paint.begin();
    HDC dc = windowDC(*w, &taken.area);
    if (!dc)
        return nullptr;
    *paint = {};
    paint->hdc = dc;
    const RegionBox e = taken.area.extents();
    paint->rcPaint = {e.x1, e.y1, e.x2, e.y2};
    paint->fErase = FALSE; // nothing asked to be erased
    if (taken.erase)
        paint->fErase =
            SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    WindowObject* w = find(window);
    const Region area = w ? w->paint.end() : Region();
    gdi::DeviceContext* context = gdi::DeviceContext::from(paint->hdc);
    if (context && context->kind() == gdi::ObjectKind::DC) {
        presentDrawn(window, paint->hdc, w ? &area : nullptr);
        gdi::ObjectTable::instance().remove(paint->hdc);
    }
    // A window shown since goes on the display with its first paint.
    if (w && !w->isChild())
        Desktop::instance().reveal(*w);
    return TRUE;
}

HDC GetDC(HWND window) {
    WindowObject* w = find(window);
    return w ? windowDC(*w, nullptr) : nullptr;
}

HDC GetWindowDC(HWND window) {
    return GetDC(window);
}

int ReleaseDC(HWND window, HDC dc) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    if (!context || context->kind() != gdi::ObjectKind::DC)
        return 0;
    presentDrawn(window, dc, nullptr);
    return gdi::ObjectTable::instance().remove(dc) ? 1 : 0;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
    WindowObject* w = find(window);
    if (!w || (region && !gdi::RegionObject::from(region)))
        return 0;
    if (w->region && w->region != region)
        DeleteObject(w->region);
    w->region = region;
    const bool smoothed = user::regionReplaced(*w);
    shapeSurface(*w);
    if (smoothed)
        user::syncSmoothEdge(*w); // before the repaint, which then reaches the new fringe
    if (redraw)
        InvalidateRect(window, nullptr, TRUE);
    return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
    WindowObject* w = find(window);
    auto* shape = gdi::RegionObject::from(w ? w->region : nullptr);
    auto* out = gdi::RegionObject::from(region);
    if (!shape || !out)
        return ERROR;
    out->region = shape->region;
    if (out->region.empty())
        return NULLREGION;
    return out->region.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
