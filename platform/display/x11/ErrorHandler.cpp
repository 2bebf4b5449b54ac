// The X error handler: ignore the harmless races with destroyed windows, trap what a caller
// checks, report the rest once. Start at handleError.
#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xproto.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <set>
#include <utility>

namespace display::x11 {

namespace {

// Core requests on windows or drawables that may fail only because the window has just gone.
constexpr std::array<unsigned char, 18> racyRequests = {
    X_ChangeWindowAttributes,
    X_GetWindowAttributes,
    X_DestroyWindow,
    X_MapWindow,
    X_UnmapWindow,
    X_ConfigureWindow,
    X_GetGeometry,
    X_ChangeProperty,
    X_DeleteProperty,
    X_GetProperty,
    X_SendEvent,
    X_TranslateCoords,
    X_SetInputFocus,
    X_PutImage,
    X_ConvertSelection,
    X_QueryTree,
    X_ClearArea,
    X_FreeGC,
};

int g_shapeOpcode = 0;
int g_shmOpcode = 0;
bool g_installed = false;
std::atomic<unsigned> g_unexpected{0};
std::set<std::pair<int, int>> g_reported;
ErrorTrap* g_trap = nullptr;

bool isRacyRequest(const XErrorEvent& error) {
    if (error.error_code != BadWindow && error.error_code != BadDrawable &&
        error.error_code != BadMatch)
        return false;
    if ((g_shapeOpcode && error.request_code == g_shapeOpcode) ||
        (g_shmOpcode && error.request_code == g_shmOpcode))
        return true;
    return std::find(racyRequests.begin(), racyRequests.end(), error.request_code) !=
           racyRequests.end();
}

} // namespace

int handleError(Display* display, XErrorEvent* error) {
    for (ErrorTrap* trap = g_trap; trap; trap = trap->m_outer) {
        if (trap->m_display == display && error->serial >= trap->m_firstSerial) {
            if (!trap->m_failed)
                trap->m_code = error->error_code;
            trap->m_failed = true;
            return 0;
        }
    }
    if (isRacyRequest(*error))
        return 0;
    ++g_unexpected;
    if (g_reported.emplace(error->error_code, error->request_code).second) {
        char text[128] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text,
                     error->request_code, error->minor_code, error->resourceid);
    }
    return 0;
}

void installErrorHandler(int shapeOpcode, int shmOpcode) {
    if (shapeOpcode)
        g_shapeOpcode = shapeOpcode;
    if (shmOpcode)
        g_shmOpcode = shmOpcode;
    if (!g_installed) {
        XSetErrorHandler(handleError);
        g_installed = true;
    }
}

unsigned unexpectedErrorCount() {
    return g_unexpected.load();
}

ErrorTrap::ErrorTrap(Display* display)
    : m_display(display), m_firstSerial(NextRequest(display)), m_outer(g_trap) {
    g_trap = this;
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);
    g_trap = m_outer;
}

bool ErrorTrap::failed() {
    XSync(m_display, False);
    return m_failed;
}

} // namespace display::x11
