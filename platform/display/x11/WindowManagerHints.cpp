// What the window manager is told about a surface (ICCCM and EWMH properties), set before the
// window is first mapped: names, class, protocols, size and position hints, window type,
// state (above, skip taskbar and pager, modal), Motif decorations, transient owner, icon; and
// what it tells back of its frame (_NET_FRAME_EXTENTS).
#include "platform/display/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace display::x11 {

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

void setAtoms(Display* display, Window window, ::Atom property, const std::vector<::Atom>& atoms) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

} // namespace

void X11Backend::setNames(Surface& surface, const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const int length = static_cast<int>(utf8.size());
    // WM_NAME in STRING when the title is plain ASCII (readable by every client), else as
    // UTF8_STRING like most toolkits; _NET_WM_NAME always in UTF-8.
    XChangeProperty(m_display, surface.window, XA_WM_NAME,
                    isAscii(utf8) ? XA_STRING : m_atoms[Utf8String], 8, PropModeReplace, bytes,
                    length);
    XChangeProperty(m_display, surface.window, m_atoms[NetWmName], m_atoms[Utf8String], 8,
                    PropModeReplace, bytes, length);
}

void X11Backend::setSizeHints(Surface& surface) {
    // The window system sizes its windows; the manager must not. StaticGravity makes the
    // position we ask for the position of the window itself, not of the manager's frame.
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    size->x = surface.frame.left;
    size->y = surface.frame.top;
    size->min_width = size->max_width =
        static_cast<int>(windowExtent(surface.frame.left, surface.frame.width()));
    size->min_height = size->max_height =
        static_cast<int>(windowExtent(surface.frame.top, surface.frame.height()));
    size->win_gravity = StaticGravity;
    XSetWMNormalHints(m_display, surface.window, size);
    XFree(size);
}

void X11Backend::setWmState(Surface& surface) {
    std::vector<::Atom> state;
    if (surface.hints.topmost)
        state.push_back(m_atoms[NetWmStateAbove]);
    if (surface.hints.skipTaskbar) {
        state.push_back(m_atoms[NetWmStateSkipTaskbar]);
        state.push_back(m_atoms[NetWmStateSkipPager]);
    }
    if (surface.modal)
        state.push_back(m_atoms[NetWmStateModal]);
    setAtoms(m_display, surface.window, m_atoms[NetWmState], state);
}

void X11Backend::sendWmState(Surface& surface, long action, AtomId state) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = surface.window;
    event.xclient.message_type = m_atoms[NetWmState];
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = static_cast<long>(m_atoms[state]);
    event.xclient.data.l[3] = 1; // source: a normal application
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

std::optional<std::string> X11Backend::desktopParentHandle(SurfaceId id) {
    const Surface* surface = find(id);
    if (!surface || m_lost)
        return std::string();
    char handle[32];
    std::snprintf(handle, sizeof handle, "x11:%lx", static_cast<unsigned long>(surface->window));
    return std::string(handle);
}

void X11Backend::setModal(SurfaceId id, bool modal) {
    Surface* surface = find(id);
    if (!surface || m_lost || surface->modal == modal)
        return;
    surface->modal = modal;
    // A mapped window's state is the manager's to change, on request; before mapping it is ours.
    if (surface->mapped)
        sendWmState(*surface, modal ? 1 : 0, NetWmStateModal);
    else
        setWmState(*surface);
    XFlush(m_display);
}

void X11Backend::setTopmost(SurfaceId id, bool topmost) {
    Surface* surface = find(id);
    if (!surface || m_lost || surface->hints.topmost == topmost)
        return;
    surface->hints.topmost = topmost;
    if (!surface->mapped) {
        setWmState(*surface); // read by the manager when the window is mapped
    } else if (windowManagerSupports(NetWmState)) {
        sendWmState(*surface, topmost ? 1 : 0, NetWmStateAbove);
    } else {
        // Nobody keeps the layers: the state is ours to write, and the stacking ours to keep.
        setWmState(*surface);
        if (topmost)
            XRaiseWindow(m_display, surface->window);
        raiseTopmostLayer();
    }
    XFlush(m_display);
}

void X11Backend::setIcon(SurfaceId id, std::span<const IconImage> images) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    // _NET_WM_ICON: for each image its width, its height, then its ARGB pixels, one CARDINAL
    // (a long, as Xlib passes 32-bit items) each, top row first.
    std::vector<long> data;
    for (const IconImage& image : images) {
        if (image.width <= 0 || image.height <= 0 ||
            image.argb.size() != static_cast<std::size_t>(image.width) * image.height)
            continue;
        data.push_back(image.width);
        data.push_back(image.height);
        for (std::uint32_t pixel : image.argb)
            data.push_back(static_cast<long>(pixel));
    }
    if (data.empty()) {
        XDeleteProperty(m_display, surface->window, m_atoms[NetWmIcon]);
        XFlush(m_display);
        return;
    }
    // In pieces that fit Xlib's output buffer once it is flushed: Xlib copies 32-bit items
    // through that buffer, and once the server is gone its flush no longer empties it, so one
    // large request written after the connection broke would turn in that copy for ever. A flush
    // before each piece finds the loss, and the rest is not sent.
    constexpr std::size_t IconPieceItems = 2048;
    for (std::size_t sent = 0; sent < data.size() && !m_lost; sent += IconPieceItems) {
        XFlush(m_display);
        if (m_lost)
            break;
        const std::size_t count = std::min(IconPieceItems, data.size() - sent);
        XChangeProperty(m_display, surface->window, m_atoms[NetWmIcon], XA_CARDINAL, 32,
                        sent == 0 ? PropModeReplace : PropModeAppend,
                        reinterpret_cast<const unsigned char*>(data.data() + sent),
                        static_cast<int>(count));
    }
    if (!m_lost)
        XFlush(m_display);
}

bool X11Backend::readFrameExtents(Surface& surface) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<Box> extents;
    if (XGetWindowProperty(m_display, surface.window, m_atoms[NetFrameExtents], 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        // Left, right, top, bottom, as the manager writes them.
        const auto* v = reinterpret_cast<const long*>(data);
        extents = Box{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                      static_cast<int>(v[3])};
    }
    if (data)
        XFree(data);
    if (!extents || extents == surface.extents)
        return false;
    surface.extents = extents;
    m_lastExtents = extents;
    return true;
}

void X11Backend::applyHints(Surface& surface) {
    const SurfaceHints& hints = surface.hints;
    Window window = surface.window;
    setNames(surface, hints.title);

    std::string name =
        hints.className.empty() ? std::string(program_invocation_short_name) : hints.className;
    XClassHint classHint{name.data(), name.data()};
    XSetClassHint(m_display, window, &classHint);

    // Windows that take the keyboard are offered it by the manager (WM_TAKE_FOCUS) and answer
    // with the focus on themselves: the locally active model, input hint set as well.
    ::Atom protocols[] = {m_atoms[WmDeleteWindow], m_atoms[WmTakeFocus]};
    XSetWMProtocols(m_display, window, protocols, hints.takesFocus ? 2 : 1);

    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    XSetWMHints(m_display, window, wmHints);
    XFree(wmHints);

    setSizeHints(surface);

    long pid = getpid();
    XChangeProperty(m_display, window, m_atoms[NetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    AtomId type = NetWmWindowTypeNormal;
    switch (hints.role) {
    case SurfaceRole::Normal:
        if (!hints.decorated && hints.skipTaskbar)
            type = NetWmWindowTypeUtility;
        break;
    case SurfaceRole::Dialog:
        type = NetWmWindowTypeDialog;
        break;
    case SurfaceRole::Menu:
        type = NetWmWindowTypePopupMenu;
        break;
    case SurfaceRole::Tooltip:
        type = NetWmWindowTypeTooltip;
        break;
    }
    setAtoms(m_display, window, m_atoms[NetWmWindowType], {m_atoms[type]});

    if (!hints.decorated) {
        // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status; flag 2 says the
        // decorations field is valid, and it is 0: none.
        long motif[5] = {2, 0, 0, 0, 0};
        XChangeProperty(m_display, window, m_atoms[MotifWmHints], m_atoms[MotifWmHints], 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    }
    if (Window owner = windowOf(hints.owner))
        XSetTransientForHint(m_display, window, owner);
    setWmState(surface);
}

bool X11Backend::windowManagerSupports(AtomId atom) {
    // A manager is running when the root's _NET_SUPPORTING_WM_CHECK names a window that names
    // itself the same way; only then does its _NET_SUPPORTED list count.
    auto readWindow = [this](Window from) -> Window {
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        Window result = 0;
        if (XGetWindowProperty(m_display, from, m_atoms[NetSupportingWmCheck], 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && format == 32 && count == 1)
            result = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return result;
    };
    Window check = readWindow(m_root);
    if (!check || readWindow(check) != check)
        return false;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(m_display, m_root, m_atoms[NetSupported], 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        found = std::find(atoms, atoms + count, m_atoms[atom]) != atoms + count;
    }
    if (data)
        XFree(data);
    return found;
}

} // namespace display::x11
