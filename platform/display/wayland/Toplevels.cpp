// Framed windows (dialogs, message boxes, main windows) as xdg_toplevels. Start at mapToplevel():
// the title, the program's app id (its desktop entry's name), the owner's toplevel as the parent
// (a message box's parent is the dialog that opened it, which is how the compositor keeps it
// above and floats it), a dialog's size fixed as its minimum and maximum, and server-side
// decorations asked for where the compositor offers xdg-decoration. The surface is the window's
// client area, as on X11: the title bar and the borders are the compositor's. A compositor that
// draws none (it offers no xdg-decoration, or answers client_side) leaves the dialogs without a
// title bar: they are placed by the compositor and not moved by the user, except by what the
// compositor itself offers (sway's floating modifier); the window system draws no caption of
// its own for them. The compositor's close (a title bar's button, `swaymsg kill`) is the window
// manager's close, CloseRequest.
#include "platform/display/wayland/WaylandBackend.h"

#include <algorithm>
#include <cstdio>

namespace display::wayland {

const xdg_toplevel_listener WaylandBackend::toplevelListener = {
    // configure: the window keeps the size the window system gave it (a dialog's is fixed); the
    // activation is the keyboard's focus (KeyboardInput.cpp)
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    // close
    [](void* data, xdg_toplevel*) {
        auto* surface = static_cast<Surface*>(data);
        surface->backend->onToplevelClose(surface->id);
    },
    nullptr, // configure_bounds and wm_capabilities: of later versions than the one bound
    nullptr,
};

const zxdg_toplevel_decoration_v1_listener WaylandBackend::decorationListener = {
    // configure: the mode the compositor chose
    [](void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
        auto* surface = static_cast<Surface*>(data);
        if (surface->backend->m_trace)
            std::fprintf(stderr, "wayland: toplevel \"%s\" decorated %s\n",
                         surface->hints.title.c_str(),
                         mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE ? "by the compositor"
                                                                              : "by none");
    },
};

void WaylandBackend::mapToplevel(Surface& surface) {
    surface.xdgSurface = xdg_wm_base_get_xdg_surface(m_wmBase, surface.surface);
    xdg_surface_add_listener(surface.xdgSurface, &xdgSurfaceListener, &surface);
    surface.toplevel = xdg_surface_get_toplevel(surface.xdgSurface);
    xdg_toplevel_add_listener(surface.toplevel, &toplevelListener, &surface);
    xdg_toplevel_set_title(surface.toplevel, surface.hints.title.c_str());
    const std::string& appId =
        surface.hints.appId.empty() ? surface.hints.className : surface.hints.appId;
    if (!appId.empty())
        xdg_toplevel_set_app_id(surface.toplevel, appId.c_str());
    if (Surface* owner = find(surface.hints.owner); owner && owner->toplevel)
        xdg_toplevel_set_parent(surface.toplevel, owner->toplevel);
    sizeToplevel(surface);
    if (m_decorations) {
        surface.decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(m_decorations, surface.toplevel);
        zxdg_toplevel_decoration_v1_add_listener(surface.decoration, &decorationListener, &surface);
        zxdg_toplevel_decoration_v1_set_mode(surface.decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    surface.role = Role::Toplevel;
}

void WaylandBackend::unmapToplevel(Surface& surface) {
    // The decoration goes before its toplevel.
    if (surface.decoration)
        zxdg_toplevel_decoration_v1_destroy(surface.decoration);
    if (surface.toplevel)
        xdg_toplevel_destroy(surface.toplevel);
    surface.decoration = nullptr;
    surface.toplevel = nullptr;
}

void WaylandBackend::sizeToplevel(Surface& surface) {
    // A dialog is laid out for one size: it is that size at least and at most (which also has
    // tiling compositors float it); other windows take what the compositor gives.
    if (!surface.toplevel || surface.hints.role != SurfaceRole::Dialog)
        return;
    const int width = std::max(surface.frame.width(), 1);
    const int height = std::max(surface.frame.height(), 1);
    xdg_toplevel_set_min_size(surface.toplevel, width, height);
    xdg_toplevel_set_max_size(surface.toplevel, width, height);
}

void WaylandBackend::onToplevelClose(SurfaceId id) {
    push(eventAt(EventKind::CloseRequest, id));
}

} // namespace display::wayland
