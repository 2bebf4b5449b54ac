// Picks the display back end for a program: X11 when DISPLAY is set and the X11 back end was
// built, otherwise none, with the reason for the user.
#include "platform/display/Backend.h"

#include <cstdlib>

#ifdef HLVRY_HAVE_X11
#include "platform/display/x11/OpenX11Backend.h"
#endif

namespace display {

std::unique_ptr<Backend> openDefaultBackend(std::string& whyNot) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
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

} // namespace display
