// MapWatch: the root's SubstructureNotify events give every top-level window's creation, moves
// and map; each new window is asked for its ShapeNotify events as soon as it is known, and its
// shape looked at once then, for a shape set before the selection took effect.
#include "tests/support/x11/MapWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <poll.h>

#include <chrono>
#include <map>

namespace testing_x11 {

MapWatch::MapWatch(const char* displayName) : m_display(XOpenDisplay(displayName)) {
    if (!m_display)
        return;
    int errorBase = 0;
    // A base of -1 marks a server without the shape extension; windows are then reported as
    // unshaped.
    if (!XShapeQueryExtension(m_display, &m_shapeEventBase, &errorBase))
        m_shapeEventBase = -1;
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // The selection must be in force before the constructor returns, or a program started right
    // after it could create its window unseen.
    XSync(m_display, False);
}

MapWatch::~MapWatch() {
    if (m_display)
        XCloseDisplay(m_display);
}

// Replays the events into one record per window and returns that record at the first map. Windows
// that were not seen being created are ignored, so those older than the watch never count.
std::optional<MapWatch::FirstMap> MapWatch::firstMap(int timeoutMs) {
    if (!m_display)
        return std::nullopt;
    std::map<Window, FirstMap> known;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type == CreateNotify) {
                const XCreateWindowEvent& c = e.xcreatewindow;
                FirstMap& w = known[c.window];
                w.window = static_cast<std::uint32_t>(c.window);
                w.frame = {c.x, c.y, c.x + c.width, c.y + c.height};
                if (m_shapeEventBase >= 0) {
                    // Selected before the query: the other way round, a shape set between the two
                    // would go unnoticed.
                    XShapeSelectInput(m_display, c.window, ShapeNotifyMask);
                    Bool bounding = False, clip = False;
                    int x = 0, y = 0, xc = 0, yc = 0;
                    unsigned width = 0, height = 0, wc = 0, hc = 0;
                    if (XShapeQueryExtents(m_display, c.window, &bounding, &x, &y, &width, &height,
                                           &clip, &xc, &yc, &wc, &hc))
                        w.shaped = bounding != False;
                }
            } else if (e.type == ConfigureNotify) {
                const XConfigureEvent& c = e.xconfigure;
                // The root is the parent here, so these are screen coordinates. The last
                // configuration before the map wins.
                if (auto it = known.find(c.window); it != known.end())
                    it->second.frame = {c.x, c.y, c.x + c.width, c.y + c.height};
            } else if (m_shapeEventBase >= 0 && e.type == m_shapeEventBase + ShapeNotify) {
                const auto& s = reinterpret_cast<const XShapeEvent&>(e);
                // Input and clip shapes raise the same event, but only the bounding one counts;
                // removing it sets the flag back to false.
                if (auto it = known.find(s.window); it != known.end() && s.kind == ShapeBounding)
                    it->second.shaped = s.shaped != False;
            } else if (e.type == MapNotify) {
                if (auto it = known.find(e.xmap.window); it != known.end())
                    return it->second;
            }
        }
        // Reached only once Xlib's own queue is empty, since poll sees the socket and not events
        // already read from it. Waiting for the time left keeps the limit overall: with 5000 ms,
        // an event at 1200 ms leaves at most 3800 for the next wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{ConnectionNumber(m_display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

} // namespace testing_x11
