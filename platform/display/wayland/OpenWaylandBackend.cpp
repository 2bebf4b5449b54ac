// openWaylandBackend: connects and hands the connection to the back end (WaylandBackend.cpp).
#include "platform/display/wayland/OpenWaylandBackend.h"

#include "platform/display/wayland/WaylandBackend.h"

#include <cstdlib>

namespace display {

Features waylandFeatures() {
    return {Feature::Keyboard, Feature::Dialogs, Feature::Clipboard, Feature::Drops};
}

std::unique_ptr<Backend> openWaylandBackend(const char* socketName, std::string& whyNot,
                                            bool& noLayerShell) {
    noLayerShell = false;
    const char* name = socketName ? socketName : std::getenv("WAYLAND_DISPLAY");
    // A socket named relative to XDG_RUNTIME_DIR without one: libwayland would say so on stderr
    // itself, besides the one line the program says.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name && name[0] != '/' && (!runtime || runtime[0] != '/')) {
        whyNot = "XDG_RUNTIME_DIR is not set, where the compositor's socket would be";
        return nullptr;
    }
    wl_display* connection = wl_display_connect(socketName);
    if (!connection) {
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
