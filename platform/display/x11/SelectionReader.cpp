// One selection conversion read to the end, INCR included, capped and bounded in time; see
// SelectionReader.h.
#include "platform/display/x11/SelectionReader.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace display::x11 {

SelectionReader::SelectionReader(Display* display, Window root, ::Atom incr, Wait wait)
    : m_display(display), m_root(root), m_incr(incr), m_wait(std::move(wait)) {
    createWindow();
}

SelectionReader::~SelectionReader() {
    if (m_window)
        XDestroyWindow(m_display, m_window);
}

void SelectionReader::createWindow() {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(m_display, m_root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
}

SelectionReader::Result SelectionReader::giveUp() {
    // The owner may go on writing pieces, or answer late: to a window that is no more, never to
    // the next read's.
    XDestroyWindow(m_display, m_window);
    createWindow();
    XFlush(m_display);
    return {};
}

bool SelectionReader::take(::Atom property, std::size_t limit, ::Atom& type, std::string& bytes) {
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // One 32-bit unit more than the limit: what comes back beyond it, or is left after, is too
    // much. The property stays (and goes with the window) then.
    const long units = static_cast<long>(std::min<std::size_t>(limit / 4 + 1, LONG_MAX / 4));
    if (XGetWindowProperty(m_display, m_window, property, 0, units, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    const bool fits = after == 0 && (format != 8 || count <= limit);
    if (fits && data && format == 8)
        bytes.append(reinterpret_cast<const char*>(data), count);
    else if (fits && data && format == 32 && type == m_incr && count == 1)
        bytes.append(reinterpret_cast<const char*>(data), sizeof(long));
    if (data)
        XFree(data);
    return fits;
}

SelectionReader::Result SelectionReader::read(const Request& request) {
    const Window window = m_window;
    const ::Atom selection = request.selection;
    XDeleteProperty(m_display, window, request.property);
    XConvertSelection(m_display, selection, request.target, request.property, window, request.time);
    XEvent event;
    const Match answered = [window, selection](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == window &&
               e.xselection.selection == selection;
    };
    if (!m_wait(answered, event, request.deadline))
        return giveUp();
    if (event.xselection.property == None)
        return {Outcome::Refused, {}};

    ::Atom type = None;
    std::string first;
    if (!take(request.property, request.maxBytes, type, first))
        return giveUp();
    if (type != m_incr)
        return {Outcome::Received, std::move(first)};
    // INCR: the size announced (a lower bound), then the text piece by piece, each written after
    // we delete the last one, ending with an empty piece.
    long announced = 0;
    if (first.size() == sizeof announced)
        first.copy(reinterpret_cast<char*>(&announced), sizeof announced);
    if (announced < 0 || static_cast<unsigned long>(announced) > request.maxBytes)
        return giveUp();
    const ::Atom property = request.property;
    const Match newValue = [property, window](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == window &&
               e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
    };
    Result result{Outcome::Received, {}};
    for (;;) {
        const std::size_t had = result.bytes.size();
        if (!m_wait(newValue, event, request.deadline) ||
            !take(property, request.maxBytes - had, type, result.bytes))
            return giveUp();
        if (type == None)
            continue; // the notice of the INCR property itself, already taken
        if (result.bytes.size() == had)
            return result; // the empty piece
    }
}

} // namespace display::x11
