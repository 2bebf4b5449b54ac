// The facts of the screen: its size, the work area (the manager's _NET_WORKAREA for the current
// desktop, within the RandR primary monitor) and the DPI (Xft.dpi from the resource database on
// the root window, read afresh each time, else 96).
#include "platform/display/x11/X11Backend.h"

#include <X11/Xatom.h>
#ifdef HLVRY_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

ScreenFacts X11Backend::screen() {
    ScreenFacts facts;
    // Without a connection the default facts are returned before any Xlib call.
    if (m_lost)
        return facts;
    facts.width = DisplayWidth(m_display, m_screen);
    facts.height = DisplayHeight(m_display, m_screen);
    Box monitor{0, 0, facts.width, facts.height};
#ifdef HLVRY_HAVE_XRANDR
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // XRRGetMonitors came with RandR 1.5: 1.4 is turned down here, 1.5 and 2.0 pass.
    if (XRRQueryExtension(m_display, &eventBase, &errorBase) &&
        XRRQueryVersion(m_display, &major, &minor) && (major > 1 || minor >= 5)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(m_display, m_root, True, &count)) {
            // The first monitor stands in when none is marked primary.
            const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
            for (int i = 0; i < count; ++i)
                if (monitors[i].primary)
                    chosen = &monitors[i];
            if (chosen && chosen->width > 0 && chosen->height > 0)
                monitor = Box{chosen->x, chosen->y, chosen->x + chosen->width,
                              chosen->y + chosen->height};
            XRRFreeMonitors(monitors);
        }
    }
#endif
    facts.workArea = monitor;
    std::vector<long> area = cardinals(m_display, m_root, m_atoms[NetWorkarea]);
    if (area.size() >= 4) {
        std::size_t desktop = 0;
        std::vector<long> current = cardinals(m_display, m_root, m_atoms[NetCurrentDesktop]);
        // Each desktop has four values. Desktop 2 needs 12 of them; if the list has just 4, the
        // first desktop's area is used.
        if (!current.empty() && current[0] >= 0 &&
            area.size() >= 4 * (static_cast<std::size_t>(current[0]) + 1))
            desktop = static_cast<std::size_t>(current[0]);
        const long* a = &area[4 * desktop];
        // Width and height become edges: 0, 30, 1920, 1050 gives a bottom of 1080.
        Box work{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[0] + a[2]),
                 static_cast<int>(a[1] + a[3])};
        // The manager's area may span several monitors: 0 to 3840 across, cut to a primary at 1920
        // to 3840, leaves the right half.
        Box limited = intersect(work, monitor);
        if (!limited.empty())
            facts.workArea = limited;
    }

    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    facts.dpi = 96;
    // The length is again in 32-bit units, so up to 256 KiB of text are read.
    if (XGetWindowProperty(m_display, m_root, m_atoms[ResourceManager], 0, 1 << 16, False,
                           XA_STRING, &type, &format, &count, &after, &data) == Success &&
        data && format == 8) {
        if (int dpi = dpiFromResources({reinterpret_cast<const char*>(data), count}))
            facts.dpi = dpi;
    }
    // Data is freed whether or not it was usable.
    if (data)
        XFree(data);
    return facts;
}

} // namespace display::x11
