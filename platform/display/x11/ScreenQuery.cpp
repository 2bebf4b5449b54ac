// The facts of the screen: its size, its monitors (RandR 1.5, the primary one first; else the
// whole screen as one), each with its work area (the manager's _NET_WORKAREA for the current
// desktop, within the monitor), and the DPI (Xft.dpi from the resource database on the root
// window, read afresh each time, else 96). A change of the monitors (RandR's screen, CRTC and
// output notices) or of the work area comes as one ScreenChanged.
#include "platform/display/x11/X11Backend.h"

#include <X11/Xatom.h>
#ifdef HLVRY_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace display::x11 {

namespace {

// Asks for the screen's facts anew at each call and keeps nothing in between. The work area is
// narrowed in steps, from the whole screen to a monitor to the part the window manager leaves
// free, and a step that yields nothing usable leaves the result of the one before. Both
// root-window properties that hold numbers are read through cardinals, where an empty vector means
// absent or of the wrong type.
std::vector<long> cardinals(Display* display, Window window, ::Atom property) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts 32-bit units, so at most 1024 values are read, enough for 256 desktops of
    // four.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && type == XA_CARDINAL) {
        // Xlib hands out format 32 data as an array of C long, even where long has 64 bits.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

// Boxes that do not overlap give one with its right or bottom edge before its left or top; the
// caller has to test for empty.
Box intersect(const Box& a, const Box& b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// The value of "Xft.dpi:" in a resource database text, 0 when absent or not a number.
int dpiFromResources(std::string_view text) {
    constexpr std::string_view key = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        // The key counts only at the start of a line, so a longer name that ends in it is passed
        // over.
        if (at == 0 || text[at - 1] == '\n') {
            // strtod needs a terminated string, which a view does not promise, hence the short
            // copy. It skips the blanks after the colon.
            std::string value(text.substr(at + key.size(), 32));
            char* end = nullptr;
            double dpi = std::strtod(value.c_str(), &end);
            // The range keeps the rounded value within int; 143.5 gives 144. An unusable value
            // ends the search with 0, without a look at later lines.
            if (end != value.c_str() && std::isfinite(dpi) && dpi >= 1 && dpi <= 10000)
                return static_cast<int>(std::lround(dpi));
            return 0;
        }
        at += key.size();
    }
    return 0;
}

} // namespace

void X11Backend::watchScreen() {
#ifdef HLVRY_HAVE_XRANDR
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(m_display, &eventBase, &errorBase) ||
        !XRRQueryVersion(m_display, &major, &minor))
        return;
    m_randrEvent = eventBase;
    m_randrMonitors = major > 1 || minor >= 5;
    XRRSelectInput(m_display, m_root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
#endif
}

bool X11Backend::onScreenEvent(XEvent& event) {
#ifdef HLVRY_HAVE_XRANDR
    if (m_randrEvent < 0 || (event.type != m_randrEvent + RRScreenChangeNotify &&
                             event.type != m_randrEvent + RRNotify))
        return false;
    XRRUpdateConfiguration(&event);
    pushScreenChanged();
    return true;
#else
    (void)event;
    return false;
#endif
}

void X11Backend::pushScreenChanged() {
    // A change comes as a burst of notices; the window system needs to hear of it once.
    if (!m_pending.empty() && m_pending.back().kind == EventKind::ScreenChanged)
        return;
    push(makeEvent(EventKind::ScreenChanged, NoSurface));
}

ScreenFacts X11Backend::screen() {
    ScreenFacts facts;
    if (m_lost)
        return facts;
    facts.width = DisplayWidth(m_display, m_screen);
    facts.height = DisplayHeight(m_display, m_screen);
    std::vector<Box> monitors;
#ifdef HLVRY_HAVE_XRANDR
    int monitorCount = 0;
    XRRMonitorInfo* info =
        m_randrMonitors ? XRRGetMonitors(m_display, m_root, True, &monitorCount) : nullptr;
    for (int i = 0; i < monitorCount; ++i) {
        const XRRMonitorInfo& m = info[i];
        if (m.width <= 0 || m.height <= 0)
            continue;
        const Box bounds{m.x, m.y, m.x + m.width, m.y + m.height};
        if (m.primary)
            monitors.insert(monitors.begin(), bounds);
        else
            monitors.push_back(bounds);
    }
    if (info)
        XRRFreeMonitors(info);
#endif
    if (monitors.empty())
        monitors.push_back(Box{0, 0, facts.width, facts.height});

    // _NET_WORKAREA is one box for the whole desktop: each monitor's work area is its part of it.
    std::optional<Box> work;
    std::vector<long> area = cardinals(m_display, m_root, m_atoms[NetWorkarea]);
    if (area.size() >= 4) {
        std::size_t desktop = 0;
        std::vector<long> current = cardinals(m_display, m_root, m_atoms[NetCurrentDesktop]);
        if (!current.empty() && current[0] >= 0 &&
            area.size() >= 4 * (static_cast<std::size_t>(current[0]) + 1))
            desktop = static_cast<std::size_t>(current[0]);
        const long* a = &area[4 * desktop];
        work = Box{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
                   static_cast<int>(a[1] + a[3])};
    }
    for (const Box& bounds : monitors) {
        Box limited = work ? intersect(*work, bounds) : bounds;
        facts.monitors.push_back(Monitor{bounds, limited.empty() ? bounds : limited});
    }
    facts.workArea = facts.monitors.front().workArea;

    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    facts.dpi = 96;
    if (XGetWindowProperty(m_display, m_root, m_atoms[ResourceManager], 0, 1 << 16, False,
                           XA_STRING, &type, &format, &count, &after, &data) == Success &&
        data && format == 8) {
        if (int dpi = dpiFromResources({reinterpret_cast<const char*>(data), count}))
            facts.dpi = dpi;
    }
    if (data)
        XFree(data);
    return facts;
}

} // namespace display::x11
