// openX11Backend: opens the connection and hands it to the back end (X11Backend.cpp).
#include "platform/display/x11/OpenX11Backend.h"

#include "platform/display/x11/X11Backend.h"

namespace display {

std::unique_ptr<Backend> openX11Backend(const char* displayName, std::string& whyNot) {
    Display* display = XOpenDisplay(displayName);
    if (!display) {
        whyNot =
            std::string("cannot open the X display \"") + (displayName ? displayName : "") + "\"";
        return nullptr;
    }
    return std::make_unique<x11::X11Backend>(display);
}

} // namespace display
