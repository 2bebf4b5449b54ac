// CLIPBOARD and PRIMARY text (SelectionOwner.h): ownership and answers to SelectionRequest
// (TARGETS, TIMESTAMP, MULTIPLE, UTF8_STRING, text/plain;charset=utf-8, TEXT, STRING), large
// texts sent in INCR pieces, reading another owner's text (through SelectionReader: capped,
// within a deadline), and the hand-over of CLIPBOARD (never PRIMARY, which is only the selection
// of the moment) to a clipboard manager (CLIPBOARD_MANAGER, SAVE_TARGETS) before the connection
// closes. Start at onSelectionRequest.
#include "platform/display/x11/SelectionOwner.h"
#include "platform/display/Latin1.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>
#include <vector>

namespace display::x11 {

namespace {

constexpr auto ServerTimeWait = std::chrono::seconds(1);
constexpr auto HandOverWait = std::chrono::seconds(2);
// A paste, both targets tried, takes at most this long; larger texts than the reader's cap, or
// slower ones, paste nothing.
constexpr auto PasteDeadline = std::chrono::seconds(2);
// Texts larger than this (or than the server's largest request) go by INCR in pieces this large.
constexpr std::size_t MaxPieceBytes = 256 * 1024;
// An INCR transfer without progress for this long is given up.
constexpr auto StalledTransfer = std::chrono::seconds(10);
// MULTIPLE requests list at most this many conversions.
constexpr long MaxMultiplePairs = 64;

} // namespace

SelectionOwner::SelectionOwner(Display* display, Window root, const Atoms& atoms,
                               SelectionReader& reader, SelectionReader::Wait wait)
    : m_display(display), m_atoms(atoms), m_reader(reader), m_wait(std::move(wait)) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_helper = XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
}

SelectionOwner::~SelectionOwner() {
    if (m_helper)
        XDestroyWindow(m_display, m_helper);
}

bool SelectionOwner::serves(const XEvent& event) const {
    if (event.type == SelectionRequest)
        return true;
    if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete)
        return false;
    return std::any_of(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.xproperty.window && t.property == event.xproperty.atom;
    });
}

Time SelectionOwner::serverTime() {
    // A zero-length append changes nothing but brings a PropertyNotify with the server's time.
    unsigned char none = 0;
    XChangeProperty(m_display, m_helper, m_atoms[HlvrySelection], XA_STRING, 8, PropModeAppend,
                    &none, 0);
    XEvent event;
    ::Atom property = m_atoms[HlvrySelection];
    Window helper = m_helper;
    if (m_wait(
            [property, helper](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == helper &&
                       e.xproperty.atom == property;
            },
            event, std::chrono::steady_clock::now() + ServerTimeWait))
        return event.xproperty.time;
    return CurrentTime;
}

bool SelectionOwner::ownSelection(::Atom selection, const std::string& text, Time& time) {
    time = serverTime();
    if (text.empty()) {
        // No text: the selection is empty for every program, not an empty text of ours.
        if (XGetSelectionOwner(m_display, selection) == m_helper)
            XSetSelectionOwner(m_display, selection, None, time);
        XFlush(m_display);
        return false;
    }
    XSetSelectionOwner(m_display, selection, m_helper, time);
    return XGetSelectionOwner(m_display, selection) == m_helper;
}

void SelectionOwner::setClipboardText(const std::string& utf8) {
    m_clipboard = utf8;
    m_ownsClipboard = ownSelection(m_atoms[Clipboard], utf8, m_clipboardTime);
}

void SelectionOwner::setPrimaryText(const std::string& utf8) {
    m_primary = utf8;
    m_ownsPrimary = ownSelection(XA_PRIMARY, utf8, m_primaryTime);
}

void SelectionOwner::onSelectionClear(XEvent& event) {
    if (event.xselectionclear.window != m_helper)
        return;
    if (event.xselectionclear.selection == m_atoms[Clipboard])
        m_ownsClipboard = false;
    else if (event.xselectionclear.selection == XA_PRIMARY)
        m_ownsPrimary = false;
}

void SelectionOwner::onSelectionRequest(XEvent& event) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = None;
    reply.xselection.time = request.time;

    const bool clipboard = request.selection == m_atoms[Clipboard];
    const bool primary = request.selection == XA_PRIMARY;
    const Time since = primary ? m_primaryTime : m_clipboardTime;
    const bool ours = ((clipboard && m_ownsClipboard) || (primary && m_ownsPrimary)) &&
                      request.owner == m_helper &&
                      (request.time == CurrentTime || request.time >= since);
    // Old clients name no property: the target is the property then.
    const ::Atom property = request.property != None ? request.property : request.target;
    if (ours) {
        const bool answered =
            request.target == m_atoms[Multiple]
                ? request.property != None &&
                      convertMultiple(request.selection, request.requestor, request.property)
                : convertClipboard(request.selection, request.requestor, request.target, property);
        if (answered)
            reply.xselection.property = property;
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
}

bool SelectionOwner::convertClipboard(::Atom selection, Window requestor, ::Atom target,
                                      ::Atom property) {
    const bool primary = selection == XA_PRIMARY;
    const std::string& text = primary ? m_primary : m_clipboard;
    if (target == m_atoms[Targets]) {
        const ::Atom targets[] = {m_atoms[Targets],    m_atoms[Timestamp],     m_atoms[Multiple],
                                  m_atoms[Utf8String], m_atoms[TextPlainUtf8], m_atoms[Text],
                                  XA_STRING,           m_atoms[SaveTargets]};
        // Only the clipboard is offered to a manager to keep.
        const std::size_t count = std::size(targets) - (primary ? 1 : 0);
        XChangeProperty(m_display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), static_cast<int>(count));
        return true;
    }
    if (target == m_atoms[Timestamp]) {
        long time = static_cast<long>(primary ? m_primaryTime : m_clipboardTime);
        XChangeProperty(m_display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    if (target == m_atoms[SaveTargets] && !primary) {
        // A manager that saw SAVE_TARGETS among the targets may ask for it: nothing to convert.
        XChangeProperty(m_display, requestor, property, m_atoms[NullTarget], 32, PropModeReplace,
                        nullptr, 0);
        return true;
    }
    if (target == m_atoms[Utf8String] || target == m_atoms[Text]) {
        putText(requestor, property, m_atoms[Utf8String], text);
        return true;
    }
    if (target == m_atoms[TextPlainUtf8]) {
        putText(requestor, property, m_atoms[TextPlainUtf8], text);
        return true;
    }
    if (target == XA_STRING) {
        putText(requestor, property, XA_STRING, utf8ToLatin1(text));
        return true;
    }
    return false;
}

bool SelectionOwner::convertMultiple(::Atom selection, Window requestor, ::Atom property) {
    // The property holds (target, property) pairs; a pair that cannot be converted gets None as
    // its property, and the list goes back where it came from.
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, requestor, property, 0, MaxMultiplePairs * 2, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return false;
    std::vector<::Atom> pairs;
    if (data && format == 32)
        pairs.assign(reinterpret_cast<const ::Atom*>(data),
                     reinterpret_cast<const ::Atom*>(data) + count);
    if (data)
        XFree(data);
    if (pairs.size() < 2)
        return false;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == m_atoms[Multiple] || pairs[i + 1] == None ||
            !convertClipboard(selection, requestor, pairs[i], pairs[i + 1]))
            pairs[i + 1] = None;
    XChangeProperty(m_display, requestor, property, m_atoms[AtomPair], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()),
                    static_cast<int>(pairs.size()));
    return true;
}

void SelectionOwner::putText(Window requestor, ::Atom property, ::Atom type,
                             const std::string& bytes) {
    const std::size_t limit = pieceBytes();
    if (bytes.size() <= limit) {
        XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        return;
    }
    // INCR: announce the size; the pieces follow each deletion of the property. Old transfers
    // that stalled (their requestor went away without a word) are dropped first.
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_transfers, [&](const Transfer& t) {
        return now - t.lastMove > StalledTransfer ||
               (t.requestor == requestor && t.property == property);
    });
    XSelectInput(m_display, requestor, PropertyChangeMask);
    const long size = static_cast<long>(bytes.size());
    XChangeProperty(m_display, requestor, property, m_atoms[Incr], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back({requestor, property, type, bytes, 0, now});
}

std::size_t SelectionOwner::pieceBytes() const {
    const std::size_t maxBytes = static_cast<std::size_t>(XMaxRequestSize(m_display)) * 4 - 64;
    return std::min(maxBytes, MaxPieceBytes);
}

void SelectionOwner::onPropertyNotify(XEvent& event) {
    const XPropertyEvent& e = event.xproperty;
    if (e.state != PropertyDelete)
        return;
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.requestor == e.window && t.property == e.atom;
    });
    if (it == m_transfers.end())
        return;
    // The next piece, or the empty one that ends the transfer.
    const std::size_t piece = std::min(pieceBytes(), it->bytes.size() - it->sent);
    XChangeProperty(m_display, it->requestor, it->property, it->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->bytes.data() + it->sent),
                    static_cast<int>(piece));
    it->sent += piece;
    it->lastMove = std::chrono::steady_clock::now();
    if (piece == 0) {
        const Window requestor = it->requestor;
        m_transfers.erase(it);
        if (std::none_of(m_transfers.begin(), m_transfers.end(),
                         [&](const Transfer& t) { return t.requestor == requestor; }))
            XSelectInput(m_display, requestor, NoEventMask);
    }
    XFlush(m_display);
}

std::optional<std::string> SelectionOwner::clipboardText() {
    // Ask the server: another client may have taken the selection since our last wait.
    const Window owner = XGetSelectionOwner(m_display, m_atoms[Clipboard]);
    if (owner == m_helper && m_ownsClipboard)
        return m_clipboard;
    m_ownsClipboard = false;
    if (owner == None)
        return std::nullopt;
    return readText(m_atoms[Clipboard]);
}

std::optional<std::string> SelectionOwner::primaryText() {
    const Window owner = XGetSelectionOwner(m_display, XA_PRIMARY);
    if (owner == m_helper && m_ownsPrimary)
        return m_primary;
    m_ownsPrimary = false;
    if (owner == None)
        return std::nullopt;
    return readText(XA_PRIMARY);
}

std::optional<std::string> SelectionOwner::readText(::Atom selection) {
    using Outcome = SelectionReader::Outcome;
    SelectionReader::Request request;
    request.selection = selection;
    request.target = m_atoms[Utf8String];
    request.property = m_atoms[HlvrySelection];
    request.deadline = std::chrono::steady_clock::now() + PasteDeadline;
    SelectionReader::Result text = m_reader.read(request);
    if (text.outcome == Outcome::Received)
        return std::move(text.bytes);
    // Only an owner that has no UTF-8 is asked for Latin-1: one that failed to deliver it would
    // fail again.
    if (text.outcome == Outcome::GivenUp)
        return std::nullopt;
    request.target = XA_STRING;
    text = m_reader.read(request);
    if (text.outcome == Outcome::Received)
        return latin1ToUtf8(text.bytes);
    return std::nullopt;
}

void SelectionOwner::handOverClipboard() {
    if (!m_ownsClipboard || XGetSelectionOwner(m_display, m_atoms[ClipboardManager]) == None)
        return;
    // The manager asks us for the targets and the text, then answers this conversion. The
    // property names the targets worth keeping.
    const ::Atom kept[] = {m_atoms[Utf8String], m_atoms[TextPlainUtf8], XA_STRING, m_atoms[Text]};
    XChangeProperty(m_display, m_helper, m_atoms[HlvrySelection], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept),
                    static_cast<int>(std::size(kept)));
    XConvertSelection(m_display, m_atoms[ClipboardManager], m_atoms[SaveTargets],
                      m_atoms[HlvrySelection], m_helper, CurrentTime);
    XEvent event;
    const ::Atom manager = m_atoms[ClipboardManager];
    const Window helper = m_helper;
    m_wait(
        [manager, helper](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == helper &&
                   e.xselection.selection == manager;
        },
        event, std::chrono::steady_clock::now() + HandOverWait);
}

} // namespace display::x11
