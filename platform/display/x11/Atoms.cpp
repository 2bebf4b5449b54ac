// Interning of the back end's atoms: one row per AtomId, its name beside it, checked at compile
// time to be complete and in enum order.
#include "platform/display/x11/Atoms.h"

#include <cstddef>

namespace display::x11 {

namespace {

// Turns a fixed list of names into the atom numbers the X server uses on one connection. The list
// is checked and reduced to a bare array of strings during compilation, so the constructor only
// has to make the request and store the answers. List, strings and answers share the enum's order,
// which lets an AtomId index each of them directly, without a search.
struct AtomName {
    AtomId id;
    const char* name;
};

// Each row names its AtomId, so a row out of place or missing fails the check below.
constexpr std::array<AtomName, AtomCount> Table = {{
    {WmProtocols, "WM_PROTOCOLS"},
    {WmDeleteWindow, "WM_DELETE_WINDOW"},
    {WmTakeFocus, "WM_TAKE_FOCUS"},
    {Utf8String, "UTF8_STRING"},
    {TextPlainUtf8, "text/plain;charset=utf-8"},
    {NetSupported, "_NET_SUPPORTED"},
    {NetSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
    {NetWmName, "_NET_WM_NAME"},
    {NetWmState, "_NET_WM_STATE"},
    {NetWmStateAbove, "_NET_WM_STATE_ABOVE"},
    {NetWmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {NetWmStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
    {NetWmStateModal, "_NET_WM_STATE_MODAL"},
    {NetWmWindowType, "_NET_WM_WINDOW_TYPE"},
    {NetWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
    {NetWmWindowTypeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
    {NetWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {NetWmWindowTypePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
    {NetWmWindowTypeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
    {NetWmMoveresize, "_NET_WM_MOVERESIZE"},
    {NetWmPid, "_NET_WM_PID"},
    {NetWmIcon, "_NET_WM_ICON"},
    {NetFrameExtents, "_NET_FRAME_EXTENTS"},
    {NetRequestFrameExtents, "_NET_REQUEST_FRAME_EXTENTS"},
    {NetWorkarea, "_NET_WORKAREA"},
    {NetCurrentDesktop, "_NET_CURRENT_DESKTOP"},
    {MotifWmHints, "_MOTIF_WM_HINTS"},
    {Clipboard, "CLIPBOARD"},
    {ClipboardManager, "CLIPBOARD_MANAGER"},
    {SaveTargets, "SAVE_TARGETS"},
    {Targets, "TARGETS"},
    {Text, "TEXT"},
    {Timestamp, "TIMESTAMP"},
    {Multiple, "MULTIPLE"},
    {Incr, "INCR"},
    {AtomPair, "ATOM_PAIR"},
    {NullTarget, "NULL"},
    {HlvrySelection, "HLVRY_SELECTION"},
    {ResourceManager, "RESOURCE_MANAGER"},
    {XdndAware, "XdndAware"},
    {XdndEnter, "XdndEnter"},
    {XdndPosition, "XdndPosition"},
    {XdndStatus, "XdndStatus"},
    {XdndLeave, "XdndLeave"},
    {XdndDrop, "XdndDrop"},
    {XdndFinished, "XdndFinished"},
    {XdndSelection, "XdndSelection"},
    {XdndTypeList, "XdndTypeList"},
    {XdndActionCopy, "XdndActionCopy"},
    {TextUriList, "text/uri-list"},
    {HlvryDrop, "HLVRY_DROP"},
    {WmState, "WM_STATE"},
    {NetWmAllowedActions, "_NET_WM_ALLOWED_ACTIONS"},
    {NetWmDesktop, "_NET_WM_DESKTOP"},
    {NetWmVisibleName, "_NET_WM_VISIBLE_NAME"},
}};

// Rows left out do not stop the array from compiling: the tail is filled with id 0 and a null
// name, so the ids have to be compared. Without the WmTakeFocus row, for example, Table[2] would
// hold Utf8String, which is 3, and the check fails at i = 2. The null test catches a row written
// with an id but no name. The spelling of a name is not checked.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (Table[i].id != static_cast<AtomId>(i) || !Table[i].name)
            return false;
    return true;
}
static_assert(inEnumOrder(), "the atom Table must have one row per AtomId, in enum order");

// The names alone, as XInternAtoms takes them.
constexpr std::array<const char*, AtomCount> atomNames = [] {
    std::array<const char*, AtomCount> out{};
    for (std::size_t i = 0; i < Table.size(); ++i)
        out[i] = Table[i].name;
    return out;
}();

} // namespace

Atoms::Atoms(Display* display) {
    // False makes the server create names it does not know yet, rather than answer None for them.
    // The cast is there because Xlib declares the parameter without const; it only reads the
    // strings.
    XInternAtoms(display, const_cast<char**>(atomNames.data()), AtomCount, False, m_atoms.data());
}

// Reads the compiled-in array, so it needs no connection. The id must be below AtomCount, and the
// string is static: callers must not free it.
const char* Atoms::name(AtomId id) {
    return atomNames[id];
}

} // namespace display::x11
