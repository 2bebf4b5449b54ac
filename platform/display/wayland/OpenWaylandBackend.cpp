// openWaylandBackend: connects and hands the connection to the back end (WaylandBackend.cpp).
#include "platform/display/wayland/OpenWaylandBackend.h"

#include "platform/display/wayland/WaylandBackend.h"

namespace display {

Features waylandFeatures() {
    return {};
}

std::unique_ptr<Backend> openWaylandBackend(const char* socketName, std::string& whyNot,
                                            bool& noLayerShell) {
    noLayerShell = false;
    wl_display* connection = wl_display_connect(socketName);
    if (!connection) {
        const char* name = socketName ? socketName : std::getenv("WAYLAND_DISPLAY");
        whyNot =
            std::string("cannot connect to the Wayland compositor \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    auto backend = std::make_unique<wayland::WaylandBackend>(connection);
    if (!backend->start(whyNot, noLayerShell))
        return nullptr;
    return backend;
}

} // namespace display
