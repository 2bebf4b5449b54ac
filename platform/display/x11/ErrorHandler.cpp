// The X error handler: ignore the few errors a window destroyed by another client causes, trap
// what a caller checks, and report everything else on stderr, once per request and error. Start
// at handleError.
//
// Ignored, and nothing else:
//
//   request              error      why it is harmless
//   -------------------  ---------  -----------------------------------------------------------
//   X_ChangeProperty     BadWindow  A client that asked for our clipboard destroyed its window
//                                   before our answer came; we were writing the answer into a
//                                   property of that window, and nobody waits for it any more.
//   X_SendEvent          BadWindow  The same vanished requestor, for the SelectionNotify that
//                                   follows the answer. Or a drag source that ended (or
//                                   crashed) during its drag, for the XdndStatus or
//                                   XdndFinished we owe it (DragTarget.cpp): it waits no more.
//   X_ChangeWindowAttri- BadWindow  The same vanished requestor, when we watch its property
//   butes                           changes for a large text sent in pieces (INCR).
//   X_GetProperty        BadWindow  The window the root's _NET_SUPPORTING_WM_CHECK names is gone:
//                                   the window manager exited or is restarting. The read fails,
//                                   which counts as "no manager", the right answer then. Or a
//                                   drag source gone before we read its XdndTypeList: no types,
//                                   so the drag is refused, and its next message never comes.
//                                   Also a MULTIPLE requestor gone before we read its list of
//                                   pairs.
//
// Our own windows are destroyed only by us, after their last request (the presenter and its GC
// and segment go first), so errors on them are real faults: a BadMatch on a put means an image
// that does not fit the window's visual, a BadWindow on a configure a surface we lost track of.
// SHAPE and MIT-SHM requests touch only our own windows and are not ignored either; the one that
// may fail on a working server (attaching a segment over a remote connection) runs in an
// ErrorTrap.
#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xproto.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace display::x11 {

namespace {

struct IgnoredError {
    unsigned char request;
    unsigned char error;
};

constexpr std::array<IgnoredError, 4> IgnoredErrors = {{
    {X_ChangeProperty, BadWindow},
    {X_SendEvent, BadWindow},
    {X_ChangeWindowAttributes, BadWindow},
    {X_GetProperty, BadWindow},
}};

bool g_installed = false;
std::atomic<unsigned> g_unexpected{0};
std::set<std::tuple<int, int, int>> g_reported; // error, request, minor code
ErrorTrap* g_trap = nullptr;

bool isIgnored(const XErrorEvent& error) {
    return std::any_of(IgnoredErrors.begin(), IgnoredErrors.end(), [&](const IgnoredError& e) {
        return e.request == error.request_code && e.error == error.error_code;
    });
}

void report(Display* display, const XErrorEvent& error) {
    char text[128] = {};
    XGetErrorText(display, error.error_code, text, sizeof text);
    // Xlib's error database names the core requests ("X_PutImage"); extensions get their number.
    const std::string number = std::to_string(error.request_code);
    char request[64] = {};
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request,
                          sizeof request);
    std::fprintf(stderr, "X error: %s on request %s (%d.%d, resource 0x%lx)\n", text, request,
                 error.request_code, error.minor_code, error.resourceid);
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
    if (isIgnored(*error))
        return 0;
    ++g_unexpected;
    if (g_reported.emplace(error->error_code, error->request_code, error->minor_code).second)
        report(display, *error);
    return 0;
}

void installErrorHandler() {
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
