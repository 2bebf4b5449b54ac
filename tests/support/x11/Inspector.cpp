// The inspector's queries, each a plain Xlib round trip on its own connection.
#include "tests/support/x11/Inspector.h"

#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <climits>

namespace testing_x11 {

using display::x11::ErrorTrap;
using display::x11::installErrorHandler;

namespace {

// The result of one property read. It owns the buffer Xlib allocated and frees it on every way out
// of a query, so it is filled by reference: a copy would free the same buffer twice.
struct Property {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~Property() {
        if (data)
            XFree(data);
    }
};

// Reads a whole property of whatever type, leaving callers to check the format. The length is
// counted in 32-bit units, hence the division by four. An absent property still returns Success
// but with null data, so the data is tested too; a property that exists but is empty passes with a
// count of 0. The trap turns a window that has vanished into a plain false.
bool readProperty(Display* display, Window window, const char* name, Property& out) {
    ::Atom atom = XInternAtom(display, name, False);
    unsigned long after = 0;
    ErrorTrap trap(display);
    return XGetWindowProperty(display, window, atom, 0, LONG_MAX / 4, False, AnyPropertyType,
                              &out.type, &out.format, &out.count, &after, &out.data) == Success &&
           out.data && !trap.failed();
}

} // namespace

// A failed open leaves the display null. The queries hand it to Xlib unchecked, so callers must
// ask connected() first.
Inspector::Inspector(const char* displayName) : m_display(XOpenDisplay(displayName)) {
    installErrorHandler();
    // A server that goes away ends the inspection, not the process.
    if (m_display)
        XSetIOErrorExitHandler(
            m_display, [](Display*, void*) {}, nullptr);
}

Inspector::~Inspector() {
    if (m_display)
        XCloseDisplay(m_display);
}

std::uint32_t Inspector::rootWindow() const {
    return static_cast<std::uint32_t>(DefaultRootWindow(m_display));
}

void Inspector::sync() {
    XSync(m_display, False);
}

// The boxes are in the window's own coordinates, and right and bottom are exclusive: a rectangle
// at x 5 with width 10 becomes left 5, right 15. A window that is gone gives an empty list,
// because the count stays 0.
std::vector<Box> Inspector::shapeRectangles(std::uint32_t window, ShapeKind kind) {
    std::vector<Box> boxes;
    int count = 0;
    int ordering = 0;
    ErrorTrap trap(m_display);
    XRectangle* rects = XShapeGetRectangles(
        m_display, window, kind == ShapeKind::Bounding ? ShapeBounding : ShapeInput, &count,
        &ordering);
    for (int i = 0; i < count; ++i)
        boxes.push_back(
            Box{rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
    if (rects)
        XFree(rects);
    return boxes;
}

std::optional<Box> Inspector::placement(std::uint32_t window) {
    ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes) || trap.failed())
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a manager's frame, so
    // the window's origin is translated to the root instead. With no borders, a client at (0, 20)
    // in a frame at (100, 50) comes out at (100, 70).
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return Box{x, y, x + attributes.width, y + attributes.height};
}

bool Inspector::viewable(std::uint32_t window) {
    ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    // IsViewable also requires every ancestor to be mapped: a mapped client inside an unmapped
    // frame is reported as not viewable.
    return XGetWindowAttributes(m_display, window, &attributes) && !trap.failed() &&
           attributes.map_state == IsViewable;
}

int Inspector::depth(std::uint32_t window) {
    ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display, window, &attributes) && !trap.failed() ? attributes.depth
                                                                                  : 0;
}

bool Inspector::overrideRedirect(std::uint32_t window) {
    ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display, window, &attributes) && !trap.failed() &&
           attributes.override_redirect;
}

// Climbs from parent to parent until the next step would be the root. A window directly below the
// root is its own answer, and so is the root itself, whose parent is 0. If a window on the way
// disappears, the result is 0.
std::uint32_t Inspector::topLevelOf(std::uint32_t window) {
    Window root = DefaultRootWindow(m_display);
    Window current = window;
    for (;;) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        ErrorTrap trap(m_display);
        if (!XQueryTree(m_display, current, &rootReturn, &parent, &children, &count) ||
            trap.failed())
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return static_cast<std::uint32_t>(current);
        current = parent;
    }
}

// XQueryTree already lists children from bottom to top, so the order is kept as it comes; the last
// entry is the topmost window.
std::vector<std::uint32_t> Inspector::stacking() {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<std::uint32_t> order;
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &rootReturn, &parent, &children,
                   &count)) {
        for (unsigned i = 0; i < count; ++i)
            order.push_back(static_cast<std::uint32_t>(children[i]));
        if (children)
            XFree(children);
    }
    return order;
}

std::vector<std::uint32_t> Inspector::windowsNamed(const std::string& name) {
    std::vector<std::uint32_t> found;
    // Clients are children of the root, or of a manager's frame one or two levels below it.
    auto visit = [&](auto& self, Window window, int depth) -> void {
        // Either property may match. A match ends the descent, so windows inside a found one are
        // not listed as well.
        for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
            std::optional<std::string> title = text(static_cast<std::uint32_t>(window), property);
            if (title && *title == name) {
                found.push_back(static_cast<std::uint32_t>(window));
                return;
            }
        }
        // The root is depth 0, its children 1, a client in a frame 2, and one in a frame within a
        // frame 3; nothing deeper is searched.
        if (depth == 3)
            return;
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        ErrorTrap trap(m_display);
        if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &count) ||
            trap.failed())
            return;
        // Copied so that Xlib's list can be freed before the recursion. A window without children
        // gives a null list and a count of 0, which makes an empty vector.
        std::vector<Window> list(children, children + count);
        if (children)
            XFree(children);
        for (Window child : list)
            self(self, child, depth + 1);
    };
    visit(visit, DefaultRootWindow(m_display), 0);
    return found;
}

std::vector<std::string> Inspector::atomList(std::uint32_t window, const char* property) {
    std::vector<std::string> names;
    Property p;
    if (!readProperty(m_display, window, property, p) || p.format != 32)
        return names;
    // Xlib hands out format 32 data as an array of long, even where long has 64 bits, so it must
    // not be read as 32-bit integers.
    const auto* atoms = reinterpret_cast<const unsigned long*>(p.data);
    for (unsigned long i = 0; i < p.count; ++i) {
        char* name = XGetAtomName(m_display, atoms[i]);
        // An atom without a name keeps its place as an empty string, so positions still match the
        // property.
        names.emplace_back(name ? name : "");
        if (name)
            XFree(name);
    }
    return names;
}

// Checks only the format, not the type, so it also reads lists of windows or atoms. A missing
// property and an empty one both give an empty vector.
std::vector<long> Inspector::cardinals(std::uint32_t window, const char* property) {
    Property p;
    if (!readProperty(m_display, window, property, p) || p.format != 32)
        return {};
    const auto* values = reinterpret_cast<const long*>(p.data);
    return std::vector<long>(values, values + p.count);
}

std::vector<int> Inspector::iconSizes(std::uint32_t window) {
    // For each image its width, its height, then its pixels.
    const std::vector<long> data = cardinals(window, "_NET_WM_ICON");
    std::vector<int> sizes;
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const long width = data[at], height = data[at + 1];
        // One bad image voids the whole answer: a size below 1, unequal sides, or pixels running
        // past the end. A 16 x 16 image needs 2 + 256 = 258 values, so the next one starts at
        // index 258.
        if (width <= 0 || width != height ||
            at + 2 + static_cast<std::size_t>(width * height) > data.size())
            return {};
        sizes.push_back(static_cast<int>(width));
        at += 2 + static_cast<std::size_t>(width * height);
    }
    return sizes;
}

// The type is not checked, so STRING and UTF8_STRING are both read. The length comes from the
// count, which keeps embedded zero bytes, and an empty property differs from an absent one.
std::optional<std::string> Inspector::text(std::uint32_t window, const char* property) {
    Property p;
    if (!readProperty(m_display, window, property, p) || p.format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p.data), p.count);
}

// Format 32 expects an array of long, which is why the values are passed as they are. An empty
// vector leaves an empty property, not a deleted one. The sync means the server has the change
// before this returns, so another client asking afterwards sees it.
void Inspector::setRootCardinals(const char* property, const std::vector<long>& values) {
    XChangeProperty(m_display, DefaultRootWindow(m_display),
                    XInternAtom(m_display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(m_display, False);
}

void Inspector::setRootText(const char* property, const std::string& value) {
    XChangeProperty(m_display, DefaultRootWindow(m_display),
                    XInternAtom(m_display, property, False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()),
                    static_cast<int>(value.size()));
    XSync(m_display, False);
}

void Inspector::deleteRootProperty(const char* property) {
    XDeleteProperty(m_display, DefaultRootWindow(m_display),
                    XInternAtom(m_display, property, False));
    XSync(m_display, False);
}

std::vector<std::uint32_t> Inspector::pixels(Box area) {
    // The mask clears the top byte, which carries no colour on the screen; windowPixels() keeps it
    // for the alpha.
    return drawablePixels(DefaultRootWindow(m_display), area, 0xffffff);
}

std::vector<std::uint32_t> Inspector::windowPixels(std::uint32_t window, Box area) {
    return drawablePixels(window, area, 0xffffffff);
}

// Returns the pixels row by row: in an area 100 wide, the pixel at (3, 2) is at index 203. A
// window must be viewable and the area must lie on the screen, or the server refuses the request;
// a null image gives an empty vector.
std::vector<std::uint32_t> Inspector::drawablePixels(unsigned long drawable, Box area,
                                                     std::uint32_t mask) {
    std::vector<std::uint32_t> out;
    XImage* image =
        XGetImage(m_display, drawable, area.left, area.top, static_cast<unsigned>(area.width()),
                  static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(static_cast<std::size_t>(area.width()) * area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & mask);
    XDestroyImage(image);
    return out;
}

std::uint32_t Inspector::focusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // PointerRoot means the focus follows the pointer and belongs to no one window, so it is
    // reported as 0, as None already is.
    return focus == PointerRoot ? 0 : static_cast<std::uint32_t>(focus);
}

void Inspector::requestClose(std::uint32_t window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // source: a pager, acting for the user
    // Sent to the root with the substructure masks, because that is where a window manager
    // listens. It is only a request: the window may still be there on return, and without a
    // manager nothing answers it.
    XSendEvent(m_display, DefaultRootWindow(m_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);
}

} // namespace testing_x11
