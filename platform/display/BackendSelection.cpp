// Picks the display back end for a program. HLVRY_DISPLAY=x11|wayland|headless forces one.
// Otherwise a program runs on the Wayland back end when WAYLAND_DISPLAY names a compositor that
// offers the layer shell and the back end provides all the program needs, and on X11 (XWayland
// included) when DISPLAY is set; with neither, there is no display, and the reason says why.
#include "platform/display/Backend.h"

#include "platform/display/headless/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef HLVRY_HAVE_X11
#include "platform/display/x11/OpenX11Backend.h"
#endif
#ifdef HLVRY_HAVE_WAYLAND
#include "platform/display/wayland/OpenWaylandBackend.h"
#endif

namespace display {

namespace {

bool set(const char* value) {
    return value && *value;
}

std::unique_ptr<Backend> openX11(std::string& whyNot) {
    const char* name = std::getenv("DISPLAY");
    if (!set(name)) {
        whyNot = "no display: DISPLAY is not set";
        return nullptr;
    }
#ifdef HLVRY_HAVE_X11
    return openX11Backend(name, whyNot);
#else
    whyNot = "this build has no X11 support";
    return nullptr;
#endif
}

// The Wayland back end, or nullptr with the reason; `quiet` when the reason is only that the
// compositor offers no layer shell, which is no fault (GNOME's does not) and needs no word.
std::unique_ptr<Backend> openWayland(std::string& whyNot, bool& quiet) {
    quiet = false;
#ifdef HLVRY_HAVE_WAYLAND
    bool noLayerShell = false;
    auto backend = openWaylandBackend(nullptr, whyNot, noLayerShell);
    quiet = noLayerShell;
    return backend;
#else
    whyNot = "this build has no Wayland support";
    return nullptr;
#endif
}

Features nativeWaylandFeatures() {
#ifdef HLVRY_HAVE_WAYLAND
    return waylandFeatures();
#else
    return {};
#endif
}

} // namespace

std::unique_ptr<Backend> openDefaultBackend(Features needs, std::string& whyNot) {
    const char* forced = std::getenv("HLVRY_DISPLAY");
    const std::string_view choice = set(forced) ? forced : "";
    if (choice == "headless")
        return std::make_unique<HeadlessBackend>();
    if (choice == "x11")
        return openX11(whyNot);
    if (!choice.empty() && choice != "wayland") {
        whyNot =
            "HLVRY_DISPLAY must be x11, wayland or headless, not \"" + std::string(choice) + "\"";
        return nullptr;
    }
    const bool wanted = choice == "wayland" || (set(std::getenv("WAYLAND_DISPLAY")) &&
                                                nativeWaylandFeatures().covers(needs));
    if (wanted) {
        bool quiet = false;
        std::string why;
        if (auto backend = openWayland(why, quiet))
            return backend;
        // Asked for by name, or a compositor that fails: say why, then go on with X11.
        if (!quiet || choice == "wayland")
            std::fprintf(stderr, "Wayland display not used: %s; trying X11\n", why.c_str());
    }
    return openX11(whyNot);
}

} // namespace display
