// The XDND (version 5) drop target, class DragTarget: the windows offered as drop targets
// (XdndAware), the drag in progress over them (XdndEnter, XdndPosition, XdndLeave) and the
// drop (XdndDrop), whose text/uri-list it reads through the SelectionReader. The back end owns
// one, tells it which of its windows take files and hands it every client message; a drop that
// brings local files comes back as Dropped, which the back end makes a Drop event. Start at
// DragTarget.cpp.
#pragma once

#include "platform/display/x11/Atoms.h"
#include "platform/display/x11/SelectionReader.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace display::x11 {

class DragTarget {
public:
    // `connectionLost` is the back end's: once it is set, nothing more goes to the server.
    DragTarget(Display* display, const Atoms& atoms, SelectionReader& reader,
               const bool& connectionLost);
    DragTarget(const DragTarget&) = delete;
    DragTarget& operator=(const DragTarget&) = delete;

    // Offer `window` as a drop target, or no longer.
    void setAccepts(Window window, bool accepts);
    // The window is gone.
    void forget(Window window) { m_targets.erase(window); }
    bool accepts(Window window) const { return m_targets.contains(window); }

    // Files dropped on one of our windows: local paths, in the source's order, never empty.
    struct Dropped {
        Window window = 0;
        int x = 0; // the pointer at the last XdndPosition, screen coordinates
        int y = 0;
        Time time = CurrentTime;
        std::vector<std::string> paths;
    };
    // Handles a client message; false when it is none of XDND's. A drop that brought files
    // comes out in `dropped`.
    bool onClientMessage(const XClientMessageEvent& e, std::optional<Dropped>& dropped);

private:
    void onEnter(const XClientMessageEvent& e);
    void onPosition(const XClientMessageEvent& e);
    std::optional<Dropped> onDrop(const XClientMessageEvent& e);
    void sendToDragSource(Window source, AtomId type, Window target, long l1, long l2, long l3,
                          long l4);
    // The text/uri-list of the drop at `time`, or nothing.
    std::optional<std::string> readDropData(Time time);

    struct DragOffer {
        Window source = 0; // the drag in progress, or 0
        int version = 0;
        bool uriList = false;  // the source offers text/uri-list
        bool accepted = false; // what our last XdndStatus said
        int x = 0;             // the pointer at the last XdndPosition, screen coordinates
        int y = 0;
    };

    Display* m_display;
    const Atoms& m_atoms;
    SelectionReader& m_reader;
    const bool& m_lost;
    std::unordered_set<Window> m_targets; // carrying XdndAware
    DragOffer m_drag;
};

} // namespace display::x11
