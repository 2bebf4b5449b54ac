// A window's pixels in Wayland's logical coordinates. The window system's screen is logical:
// the monitors, the pointer and every window's position are in logical pixels, so that a saved
// place means the same at any scale. A clock's pixels are logical pixels too, drawn into a
// buffer of as many more as the output's scale (ShmPresenter). Dialogs, menus and tooltips are
// laid out by the window system at screen().dpi, 96 times uiScale120() / 120, as on X11 at
// Xft.dpi: their pixels are the buffer's, one for one, shown at the logical size of
// pixels120 / 120 fewer through the viewport (or wl_surface.set_buffer_scale without one), so
// their text is drawn at the output's resolution. Such a window lies at a logical position with
// a size in its own pixels: positions on it are its origin plus its pixels (toPixels), and
// lengths given to the compositor (the viewport, a popup's size and offset, a toplevel's
// bounds) are logical (toLogical).
#include "platform/display/wayland/WaylandBackend.h"

#include <algorithm>
#include <cmath>

namespace display::wayland {

bool WaylandBackend::laidOutAtScale(const Surface& surface) {
    const SurfaceRole role = surface.hints.role;
    return role == SurfaceRole::Menu || role == SurfaceRole::Tooltip || surface.hints.decorated;
}

int WaylandBackend::toLogical(const Surface& surface, int pixels) {
    const long long p = static_cast<long long>(pixels) * 120;
    const int half = surface.pixels120 / 2;
    return static_cast<int>(p >= 0 ? (p + half) / surface.pixels120
                                   : -((-p + half) / surface.pixels120));
}

double WaylandBackend::toPixels(const Surface& surface, double logical) {
    return logical * surface.pixels120 / 120.0;
}

void WaylandBackend::applyLogicalSize(Surface& surface) {
    if (!surface.surface)
        return;
    const int width = std::max(toLogical(surface, surface.frame.width()), 1);
    const int height = std::max(toLogical(surface, surface.frame.height()), 1);
    if (surface.viewport)
        wp_viewport_set_destination(surface.viewport, width, height);
}

} // namespace display::wayland
