// Our selections on X11, class SelectionOwner: the CLIPBOARD and PRIMARY texts we offer (owned
// by an unmapped window of its own), the answers to other clients' requests for them, large
// texts sent in INCR pieces, another owner's text read through the SelectionReader, and the
// hand-over of CLIPBOARD to a clipboard manager before the connection closes. The back end owns
// one and hands it its events (SelectionRequest, SelectionClear, PropertyNotify). Start at
// SelectionOwner.cpp.
#pragma once

#include "platform/display/x11/Atoms.h"
#include "platform/display/x11/SelectionReader.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace display::x11 {

class SelectionOwner {
public:
    // `wait` is the back end's wait for one event, which answers our requests meanwhile and
    // leaves the other events queued; `reader` reads other owners' texts.
    SelectionOwner(Display* display, Window root, const Atoms& atoms, SelectionReader& reader,
                   SelectionReader::Wait wait);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Offer `utf8` as the selection's text; an empty text gives the selection up.
    void setClipboardText(const std::string& utf8);
    void setPrimaryText(const std::string& utf8);
    // The selection's text: ours while we own it, else another owner's, UTF-8.
    std::optional<std::string> clipboardText();
    std::optional<std::string> primaryText();

    // Events that are answered whenever they come, also while waiting for something else.
    bool serves(const XEvent& event) const;
    void onSelectionRequest(XEvent& event);
    void onSelectionClear(XEvent& event);
    void onPropertyNotify(XEvent& event); // the pieces of INCR transfers

    // Asks a running clipboard manager to keep our CLIPBOARD text; for when the back end closes.
    void handOverClipboard();
    // The connection is gone: no Xlib call from here on, the destructor included.
    void abandon() { m_helper = 0; }

private:
    // A text sent by INCR: the next piece goes when the requestor deletes the property.
    struct Transfer {
        Window requestor = 0;
        ::Atom property = 0;
        ::Atom type = 0;
        std::string bytes;
        std::size_t sent = 0;
        std::chrono::steady_clock::time_point lastMove;
    };
    // Writes the conversion of our text of `selection` (CLIPBOARD or PRIMARY) to `target` into
    // the requestor's `property`; false when there is none.
    bool convertClipboard(::Atom selection, Window requestor, ::Atom target, ::Atom property);
    bool convertMultiple(::Atom selection, Window requestor, ::Atom property);
    void putText(Window requestor, ::Atom property, ::Atom type, const std::string& bytes);
    std::size_t pieceBytes() const; // the largest text written in one property change
    Time serverTime();
    // Take `selection` for `text`, or give it up for an empty one; whether we own it after.
    bool ownSelection(::Atom selection, const std::string& text, Time& time);
    // Another program's text of `selection`, UTF-8.
    std::optional<std::string> readText(::Atom selection);

    Display* m_display;
    const Atoms& m_atoms;
    SelectionReader& m_reader;
    SelectionReader::Wait m_wait;
    Window m_helper = 0; // unmapped: owns the selections and receives conversions
    std::string m_clipboard;
    bool m_ownsClipboard = false;
    Time m_clipboardTime = CurrentTime;
    std::string m_primary; // PRIMARY, never handed to a clipboard manager
    bool m_ownsPrimary = false;
    Time m_primaryTime = CurrentTime;
    std::vector<Transfer> m_transfers;
};

} // namespace display::x11
