// The XDND (version 5) drop target (DragTarget.h): files dragged from other programs onto our
// surfaces.
//
// A surface that the window system marks as a drop target (setDropTarget) carries XdndAware.
// A drag source then sends, to that surface's window:
//   XdndEnter     the types it offers, in the message or, for more than three, in the
//                 source's XdndTypeList property;
//   XdndPosition  where the pointer is; every one is answered with XdndStatus, which accepts
//                 (action copy) only when text/uri-list is offered and the surface is still a
//                 drop target, so a drag of text or of an image is refused at once;
//   XdndLeave     the drag went elsewhere or was cancelled;
//   XdndDrop      the user let go; answered with XdndFinished in every case. For an accepted
//                 drop the text/uri-list is converted from XdndSelection (with the drop's time)
//                 and read by the SelectionReader, at most 16 MiB within 3 seconds; only its
//                 local file URIs count (UriList.h). If none results (a web link dragged from a
//                 browser, a source that never delivers, one that sends more than the cap or
//                 never ends its INCR pieces), the drop is refused in XdndFinished and no Drop
//                 event is made.
// A source may die at any point: our requests on its window (reading XdndTypeList, sending it
// XdndStatus or XdndFinished) then fail with BadWindow, which ErrorHandler.cpp ignores for
// those requests, and a conversion it never answers ends at the read's deadline.
#include "platform/display/x11/DragTarget.h"

#include "platform/display/UriList.h"

#include <X11/Xatom.h>

#include <array>
#include <chrono>

#include <unistd.h>

namespace display::x11 {

namespace {

constexpr long XdndVersion = 5;
constexpr int XdndVersionShift = 24;
constexpr long EnterHasTypeList = 1; // XdndEnter l[1]: more types in XdndTypeList
constexpr long StatusAccepts = 1;    // XdndStatus l[1]: the drop would be taken
constexpr long StatusWantsMoves = 2; // XdndStatus l[1]: send every position, no rectangle
constexpr long FinishedAccepted = 1; // XdndFinished l[1] (version 5)
// The whole text/uri-list, INCR pieces and all, comes within this or the drop is refused.
constexpr auto DropReadDeadline = std::chrono::seconds(3);
constexpr long MaxTypes = 1024;

const std::string& thisHostName() {
    static const std::string name = [] {
        std::array<char, 256> buffer{};
        if (gethostname(buffer.data(), buffer.size() - 1) != 0)
            return std::string();
        return std::string(buffer.data());
    }();
    return name;
}

} // namespace

DragTarget::DragTarget(Display* display, const Atoms& atoms, SelectionReader& reader,
                       const bool& connectionLost)
    : m_display(display), m_atoms(atoms), m_reader(reader), m_lost(connectionLost) {}

void DragTarget::setAccepts(Window window, bool accepts) {
    if (m_targets.contains(window) == accepts)
        return;
    if (accepts) {
        m_targets.insert(window);
        const long version = XdndVersion;
        XChangeProperty(m_display, window, m_atoms[XdndAware], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
    } else {
        m_targets.erase(window);
        XDeleteProperty(m_display, window, m_atoms[XdndAware]);
    }
    XFlush(m_display);
}

bool DragTarget::onClientMessage(const XClientMessageEvent& e, std::optional<Dropped>& dropped) {
    if (e.format != 32)
        return false;
    const ::Atom type = e.message_type;
    if (type == m_atoms[XdndEnter])
        onEnter(e);
    else if (type == m_atoms[XdndPosition])
        onPosition(e);
    else if (type == m_atoms[XdndDrop])
        dropped = onDrop(e);
    else if (type == m_atoms[XdndLeave]) {
        if (static_cast<Window>(e.data.l[0]) == m_drag.source)
            m_drag = {};
    } else
        return false;
    return true;
}

void DragTarget::onEnter(const XClientMessageEvent& e) {
    m_drag = {};
    const long version = (e.data.l[1] >> XdndVersionShift) & 0xFF;
    if (version > XdndVersion)
        return; // a protocol we do not speak: the drag passes us by
    m_drag.source = static_cast<Window>(e.data.l[0]);
    m_drag.version = static_cast<int>(version);
    const ::Atom uriList = m_atoms[TextUriList];
    if (!(e.data.l[1] & EnterHasTypeList)) {
        for (int i = 2; i <= 4; ++i)
            if (static_cast<::Atom>(e.data.l[i]) == uriList)
                m_drag.uriList = true;
        return;
    }
    ::Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Fails (BadWindow, ignored) when the source is already gone: no types then.
    if (XGetWindowProperty(m_display, m_drag.source, m_atoms[XdndTypeList], 0, MaxTypes, False,
                           XA_ATOM, &actualType, &format, &count, &after, &data) == Success &&
        data) {
        if (actualType == XA_ATOM && format == 32) {
            const auto* types = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (types[i] == uriList)
                    m_drag.uriList = true;
        }
        XFree(data);
    }
}

void DragTarget::onPosition(const XClientMessageEvent& e) {
    const auto source = static_cast<Window>(e.data.l[0]);
    const bool ours = source != 0 && source == m_drag.source;
    if (ours) {
        m_drag.x = static_cast<int>((e.data.l[2] >> 16) & 0xFFFF);
        m_drag.y = static_cast<int>(e.data.l[2] & 0xFFFF);
        m_drag.accepted = m_drag.uriList && m_targets.contains(e.window);
    }
    const bool accept = ours && m_drag.accepted;
    sendToDragSource(source, XdndStatus, e.window, (accept ? StatusAccepts : 0) | StatusWantsMoves,
                     0, 0, accept ? static_cast<long>(m_atoms[XdndActionCopy]) : None);
}

std::optional<DragTarget::Dropped> DragTarget::onDrop(const XClientMessageEvent& e) {
    const auto source = static_cast<Window>(e.data.l[0]);
    const DragOffer drag = source == m_drag.source ? m_drag : DragOffer{};
    m_drag = {};
    std::vector<std::string> paths;
    if (drag.source && drag.accepted && m_targets.contains(e.window)) {
        const auto time = static_cast<Time>(e.data.l[2]);
        if (std::optional<std::string> list = readDropData(time))
            paths = localPathsOfUriList(*list, thisHostName());
    }
    const bool taken = !paths.empty();
    // Versions before 5 carry nothing but our window in XdndFinished.
    const bool v5 = drag.version >= XdndVersion;
    sendToDragSource(source, XdndFinished, e.window, v5 && taken ? FinishedAccepted : 0,
                     v5 && taken ? static_cast<long>(m_atoms[XdndActionCopy]) : None, 0, 0);
    if (!taken)
        return std::nullopt;
    return Dropped{e.window, drag.x, drag.y, static_cast<Time>(e.data.l[2]), std::move(paths)};
}

void DragTarget::sendToDragSource(Window source, AtomId type, Window target, long l1, long l2,
                                  long l3, long l4) {
    if (!source || m_lost)
        return;
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = m_display;
    reply.xclient.window = source;
    reply.xclient.message_type = m_atoms[type];
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(target);
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[3] = l3;
    reply.xclient.data.l[4] = l4;
    // BadWindow when the source has gone meanwhile: ignored, nobody is waiting any more.
    XSendEvent(m_display, source, False, NoEventMask, &reply);
    XFlush(m_display);
}

std::optional<std::string> DragTarget::readDropData(Time time) {
    SelectionReader::Request request;
    request.selection = m_atoms[XdndSelection];
    request.target = m_atoms[TextUriList];
    request.property = m_atoms[HlvryDrop];
    request.time = time ? time : CurrentTime;
    request.deadline = std::chrono::steady_clock::now() + DropReadDeadline;
    SelectionReader::Result list = m_reader.read(request);
    if (list.outcome != SelectionReader::Outcome::Received)
        return std::nullopt;
    return std::move(list.bytes);
}

} // namespace display::x11
