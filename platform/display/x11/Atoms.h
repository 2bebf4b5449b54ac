// The X atoms the back end uses, interned once per connection into an array indexed by `AtomId`.
// Add an atom by adding its enum value here and its row in Atoms.cpp at the same place (the
// build fails when the two disagree).
#pragma once

#include <X11/Xlib.h>

#include <array>

namespace display::x11 {

enum AtomId {
    WmProtocols,
    WmDeleteWindow,
    WmTakeFocus,
    Utf8String,
    TextPlainUtf8,
    NetSupported,
    NetSupportingWmCheck,
    NetWmName,
    NetWmState,
    NetWmStateAbove,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmStateModal,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    NetWmWindowTypeUtility,
    NetWmWindowTypeDialog,
    NetWmWindowTypePopupMenu,
    NetWmWindowTypeTooltip,
    NetWmMoveresize,
    NetWmPid,
    NetWmIcon,
    NetFrameExtents,
    NetRequestFrameExtents,
    NetWorkarea,
    NetCurrentDesktop,
    MotifWmHints,
    Clipboard,
    ClipboardManager,
    SaveTargets,
    Targets,
    Text,
    Timestamp,
    Multiple,
    Incr,
    AtomPair,
    NullTarget,
    HlvrySelection,
    ResourceManager,
    XdndAware,
    XdndEnter,
    XdndPosition,
    XdndStatus,
    XdndLeave,
    XdndDrop,
    XdndFinished,
    XdndSelection,
    XdndTypeList,
    XdndActionCopy,
    TextUriList,
    HlvryDrop,
    WmState, // these four a window manager writes on the windows it manages
    NetWmAllowedActions,
    NetWmDesktop,
    NetWmVisibleName,
    AtomCount // the number of atoms; keep last
};

class Atoms {
public:
    // Interns every atom in one round trip.
    explicit Atoms(Display* display);
    ::Atom operator[](AtomId id) const { return m_atoms[id]; }
    static const char* name(AtomId id);

private:
    std::array<::Atom, AtomCount> m_atoms{};
};

} // namespace display::x11
