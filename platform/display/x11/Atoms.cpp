// Interning of the back end's atoms: one name per AtomId, in enum order.
#include "platform/display/x11/Atoms.h"

namespace display::x11 {

namespace {

constexpr std::array<const char*, AtomCount> atomNames = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_TAKE_FOCUS",
    "UTF8_STRING",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_MOVERESIZE",
    "_NET_WM_PID",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    "_MOTIF_WM_HINTS",
    "CLIPBOARD",
    "CLIPBOARD_MANAGER",
    "SAVE_TARGETS",
    "TARGETS",
    "TEXT",
    "TIMESTAMP",
    "MULTIPLE",
    "INCR",
    "ATOM_PAIR",
    "HLVRY_SELECTION",
    "RESOURCE_MANAGER",
};

} // namespace

Atoms::Atoms(Display* display) {
    XInternAtoms(display, const_cast<char**>(atomNames.data()), AtomCount, False, m_atoms.data());
}

const char* Atoms::name(AtomId id) {
    return atomNames[id];
}

} // namespace display::x11
