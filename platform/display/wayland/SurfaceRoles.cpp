// What a shown surface is to the compositor. Start at map(): a popup without a frame (the clocks)
// is a layer surface on the top layer, placed by its margins; a menu or a tooltip is an xdg_popup
// of the surface it belongs to (a layer surface's through get_popup), placed by a positioner
// that keeps it on the output; a decorated window is an xdg_toplevel (Toplevels.cpp). Hiding a
// surface destroys its role and its wl_surface; showing it again makes them anew.
#include "platform/display/wayland/WaylandBackend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace display::wayland {

namespace {

// Where a press "outside" is reported when the compositor dismisses a menu: on no window.
constexpr int Nowhere = INT_MIN / 2;

} // namespace

const wl_surface_listener WaylandBackend::surfaceListener = {
    // enter: the surface is now on `output` (also) and is drawn at the largest scale
    [](void* data, wl_surface*, wl_output* output) {
        auto* surface = static_cast<Surface*>(data);
        WaylandBackend* self = surface->backend;
        surface->outputs.push_back(output);
        int scale = 1;
        for (const Output& o : self->m_outputs)
            if (std::find(surface->outputs.begin(), surface->outputs.end(), o.output) !=
                surface->outputs.end())
                scale = std::max(scale, o.scale);
        if (scale != surface->outputScale) {
            surface->outputScale = scale;
            self->m_toFlush.push_back(surface->id);
        }
    },
    // leave
    [](void* data, wl_surface*, wl_output* output) {
        auto* surface = static_cast<Surface*>(data);
        std::erase(surface->outputs, output);
    },
};

const wp_fractional_scale_v1_listener WaylandBackend::fractionalListener = {
    [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* surface = static_cast<Surface*>(data);
        if (static_cast<int>(scale) == surface->preferredScale120)
            return;
        surface->preferredScale120 = static_cast<int>(scale);
        surface->backend->m_toFlush.push_back(surface->id);
    },
};

const zwlr_layer_surface_v1_listener WaylandBackend::layerListener = {
    // configure: the size is the one asked for; the first one lets the surface draw
    [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
       std::uint32_t) {
        auto* surface = static_cast<Surface*>(data);
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        surface->backend->onRoleConfigured(surface->id, *surface);
    },
    // closed
    [](void* data, zwlr_layer_surface_v1*) {
        auto* surface = static_cast<Surface*>(data);
        surface->backend->onLayerClosed(surface->id);
    },
};

const xdg_surface_listener WaylandBackend::xdgSurfaceListener = {
    [](void* data, xdg_surface* xdgSurface, std::uint32_t serial) {
        auto* surface = static_cast<Surface*>(data);
        xdg_surface_ack_configure(xdgSurface, serial);
        surface->backend->onRoleConfigured(surface->id, *surface);
    },
};

const xdg_popup_listener WaylandBackend::popupListener = {
    // configure: where the compositor put the popup, relative to its parent
    [](void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t width,
       std::int32_t height) {
        auto* surface = static_cast<Surface*>(data);
        surface->backend->onPopupPlaced(surface->id, x, y, width, height);
    },
    // popup_done
    [](void* data, xdg_popup*) {
        auto* surface = static_cast<Surface*>(data);
        surface->backend->onPopupDone(surface->id);
    },
    // repositioned (version 3; not asked for)
    [](void*, xdg_popup*, std::uint32_t) {},
};

void WaylandBackend::map(SurfaceId id, Surface& surface) {
    if (m_lost)
        return;
    surface.surface = wl_compositor_create_surface(m_compositor);
    wl_surface_add_listener(surface.surface, &surfaceListener, &surface);
    surface.pixels120 = laidOutAtScale(surface) ? uiScale120() : 120;
    if (m_viewporter) {
        surface.viewport = wp_viewporter_get_viewport(m_viewporter, surface.surface);
        applyLogicalSize(surface);
        if (m_fractionalScale) {
            surface.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(
                m_fractionalScale, surface.surface);
            wp_fractional_scale_v1_add_listener(surface.fractional, &fractionalListener, &surface);
        }
    }
    const SurfaceRole role = surface.hints.role;
    const bool popup = role == SurfaceRole::Menu || role == SurfaceRole::Tooltip;
    const bool popupMapped = popup && mapPopup(id, surface);
    if (!popupMapped && surface.hints.decorated && !popup && m_wmBase)
        mapToplevel(surface);
    else if (!popupMapped)
        mapLayer(surface);
    applyInputRegion(surface);
    surface.presenter->forget(); // a new wl_surface shows nothing yet
    // The first commit has no buffer: the compositor answers with a configure.
    wl_surface_commit(surface.surface);
}

void WaylandBackend::unmap(SurfaceId id, Surface& surface) {
    // Popups of this surface go first: none may outlive its parent.
    for (auto& [childId, child] : m_surfaces)
        if (child.role == Role::Popup && child.parent == id)
            unmap(childId, child);
    if (surface.fractional)
        wp_fractional_scale_v1_destroy(surface.fractional);
    if (surface.viewport)
        wp_viewport_destroy(surface.viewport);
    if (surface.popup)
        xdg_popup_destroy(surface.popup);
    unmapToplevel(surface);
    if (surface.xdgSurface)
        xdg_surface_destroy(surface.xdgSurface);
    if (surface.layer)
        zwlr_layer_surface_v1_destroy(surface.layer);
    if (surface.surface)
        wl_surface_destroy(surface.surface);
    if (m_pointerSurface == id)
        m_pointerSurface = NoSurface;
    surface.fractional = nullptr;
    surface.viewport = nullptr;
    surface.popup = nullptr;
    surface.xdgSurface = nullptr;
    surface.layer = nullptr;
    surface.surface = nullptr;
    surface.role = Role::None;
    surface.parent = NoSurface;
    surface.grabbing = false;
    surface.configured = false;
    surface.closed = false; // what is shown again is made anew
    surface.outputs.clear();
    surface.preferredScale120 = 0;
}

void WaylandBackend::mapLayer(Surface& surface) {
    // Menus and tooltips that found no surface to belong to go above everything else.
    const bool popup =
        surface.hints.role == SurfaceRole::Menu || surface.hints.role == SurfaceRole::Tooltip;
    const std::string& name =
        surface.hints.className.empty() ? std::string("hlvry") : surface.hints.className;
    const Output* output = outputAt(surface.frame);
    surface.layerOutput = output ? output->output : nullptr;
    surface.layer = zwlr_layer_shell_v1_get_layer_surface(
        m_layerShell, surface.surface, surface.layerOutput,
        popup ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP, name.c_str());
    zwlr_layer_surface_v1_add_listener(surface.layer, &layerListener, &surface);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        surface.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    surface.role = Role::Layer;
    placeLayer(surface);
}

void WaylandBackend::placeLayer(Surface& surface) {
    // Margins are the position on the output. A surface whose right (bottom) edge is at the
    // work area's is anchored to that edge instead, and then kept clear of panels by the
    // compositor (an exclusive zone of 0); one placed by its top left corner ignores them (-1),
    // so that its margins mean the output's coordinates.
    // The work area is the output's the surface was made on (the first's when none is known).
    Box work = screen().workArea;
    const std::vector<Monitor> list = monitors();
    std::size_t i = 0;
    for (const Output& o : m_outputs) {
        if (!(o.logical && !o.logical->empty()) && o.modeWidth <= 0)
            continue;
        if (i < list.size() && o.output == surface.layerOutput)
            work = list[i].workArea;
        ++i;
    }
    const Box& f = surface.frame;
    const bool right = f.right == work.right && f.left > work.left;
    const bool bottom = f.bottom == work.bottom && f.top > work.top;
    std::uint32_t anchor =
        (right ? ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT : ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT) |
        (bottom ? ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM : ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP);
    zwlr_layer_surface_v1_set_anchor(surface.layer, anchor);
    zwlr_layer_surface_v1_set_size(surface.layer,
                                   static_cast<std::uint32_t>(std::max(f.width(), 1)),
                                   static_cast<std::uint32_t>(std::max(f.height(), 1)));
    zwlr_layer_surface_v1_set_margin(
        surface.layer, bottom ? 0 : f.top - work.top, right ? work.right - f.right : 0,
        bottom ? work.bottom - f.bottom : 0, right ? 0 : f.left - work.left);
    zwlr_layer_surface_v1_set_exclusive_zone(surface.layer, right || bottom ? 0 : -1);
}

SurfaceId WaylandBackend::popupParentFor(SurfaceId id, const Surface& surface) {
    auto usable = [this, id](SurfaceId candidate) {
        const Surface* s = find(candidate);
        return candidate != id && s && s->surface && s->configured &&
               (s->role == Role::Layer || s->role == Role::Toplevel ||
                (s->role == Role::Popup && s->grabbing));
    };
    // A menu opened from a menu belongs to the innermost open one: grabs nest that way.
    if (surface.hints.role == SurfaceRole::Menu)
        for (auto it = m_surfaces.rbegin(); it != m_surfaces.rend(); ++it)
            if (it->second.role == Role::Popup && it->second.grabbing && usable(it->first))
                return it->first;
    for (SurfaceId candidate : {surface.hints.owner, m_lastPressSurface, m_pointerSurface})
        if (usable(candidate) && find(candidate)->role != Role::Popup)
            return candidate;
    for (auto& [other, s] : m_surfaces)
        if (s.role == Role::Layer && usable(other))
            return other;
    return NoSurface;
}

bool WaylandBackend::mapPopup(SurfaceId id, Surface& surface) {
    if (!m_wmBase)
        return false;
    const SurfaceId parentId = popupParentFor(id, surface);
    Surface* parent = find(parentId);
    if (!parent)
        return false;
    const Box& f = surface.frame;
    const Box& p = parent->applied;
    // Anchored to the parent's whole surface, offset to where the window system put the popup;
    // the compositor slides it back onto the output if it would leave it. All of it logical: a
    // popup laid out at a scale above one is smaller there than in its pixels, and keeps its
    // top left corner (a menu at the pointer), or its middle when centred on the parent (a
    // tooltip below the clock).
    const int width = std::max(toLogical(surface, f.width()), 1);
    const int height = std::max(toLogical(surface, f.height()), 1);
    const int parentWidth = std::max(toLogical(*parent, p.width()), 1);
    int dx = toLogical(*parent, f.left - p.left);
    if (std::abs((f.left + f.right) - (p.left + p.right)) <= 1 && width != f.width())
        dx = (parentWidth - width) / 2;
    xdg_positioner* positioner = xdg_wm_base_create_positioner(m_wmBase);
    xdg_positioner_set_size(positioner, width, height);
    xdg_positioner_set_anchor_rect(positioner, 0, 0, parentWidth,
                                   std::max(toLogical(*parent, p.height()), 1));
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, dx, toLogical(*parent, f.top - p.top));
    xdg_positioner_set_constraint_adjustment(positioner,
                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    surface.xdgSurface = xdg_wm_base_get_xdg_surface(m_wmBase, surface.surface);
    xdg_surface_add_listener(surface.xdgSurface, &xdgSurfaceListener, &surface);
    surface.popup = xdg_surface_get_popup(surface.xdgSurface,
                                          parent->layer ? nullptr : parent->xdgSurface, positioner);
    if (parent->layer)
        zwlr_layer_surface_v1_get_popup(parent->layer, surface.popup);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(surface.popup, &popupListener, &surface);
    // A menu takes the pointer as long as it is open: a click elsewhere dismisses it.
    if (surface.hints.role == SurfaceRole::Menu && m_seat && m_pressSerial) {
        xdg_popup_grab(surface.popup, m_seat, m_pressSerial);
        surface.grabbing = true;
    }
    surface.role = Role::Popup;
    surface.parent = parentId;
    return true;
}

void WaylandBackend::onRoleConfigured(SurfaceId id, Surface& surface) {
    if (surface.configured)
        return;
    surface.configured = true;
    m_toFlush.push_back(id);
    if (m_trace) {
        const char* role = surface.role == Role::Layer   ? "layer surface"
                           : surface.role == Role::Popup ? "popup"
                                                         : "toplevel";
        std::fprintf(stderr, "wayland: %s of %dx%d mapped\n", role, surface.frame.width(),
                     surface.frame.height());
    }
}

void WaylandBackend::onPopupPlaced(SurfaceId id, int x, int y, int width, int height) {
    Surface* surface = find(id);
    Surface* parent = surface ? find(surface->parent) : nullptr;
    if (!parent)
        return;
    (void)width; // the size asked for: the window system keeps its own, in its pixels
    (void)height;
    const int left = parent->applied.left + static_cast<int>(std::lround(toPixels(*parent, x)));
    const int top = parent->applied.top + static_cast<int>(std::lround(toPixels(*parent, y)));
    const Box placed{left, top, left + surface->frame.width(), top + surface->frame.height()};
    surface->applied = placed;
    if (placed.left == surface->frame.left && placed.top == surface->frame.top)
        return;
    // Tell the window system where the popup really is, in its own size.
    surface->frame = {placed.left, placed.top, placed.left + surface->frame.width(),
                      placed.top + surface->frame.height()};
    Event moved = eventAt(EventKind::Moved, id);
    moved.area = surface->frame;
    push(moved);
}

void WaylandBackend::onPopupDone(SurfaceId id) {
    Surface* surface = find(id);
    if (!surface)
        return;
    const bool grabbing = surface->grabbing;
    unmap(id, *surface);
    if (!grabbing)
        return;
    // The compositor ended the menu's grab (a click elsewhere): the menu hears a click outside.
    Event press = eventAt(EventKind::ButtonPress, id, Nowhere, Nowhere);
    press.button = 1;
    press.buttons = m_buttons;
    push(press);
    Event release = press;
    release.kind = EventKind::ButtonRelease;
    push(release);
}

void WaylandBackend::onLayerClosed(SurfaceId id) {
    if (Surface* surface = find(id))
        surface->closed = true;
}

void WaylandBackend::remapClosed() {
    // A layer surface the compositor closed (its output went away) is made anew on the output
    // that shows most of it, or the nearest: by then the window system has moved it onto one of
    // the monitors left. With none left it waits, closed, for the next output to tell its place.
    for (auto& [id, surface] : m_surfaces) {
        if (!surface.closed)
            continue;
        if (monitors().empty())
            return;
        unmap(id, surface);
        map(id, surface);
    }
}

} // namespace display::wayland
