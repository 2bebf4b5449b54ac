// From X events to the window system's Events, through a table of handlers indexed by the event
// type. Pointer events carry screen coordinates (x_root, y_root); the window system does the
// routing. ConfigureNotify becomes Moved only for moves the display made itself (the window
// manager, or a request of ours it altered), never for the echo of our own configure().
#include "platform/display/x11/X11Backend.h"

#include "platform/display/KeyCodes.h"
#include "platform/display/KeysymKeys.h"

#include <X11/Xutil.h>

namespace display::x11 {

namespace {

unsigned buttonsOf(unsigned state) {
    return ((state & Button1Mask) ? 1u : 0u) | ((state & Button2Mask) ? 2u : 0u) |
           ((state & Button3Mask) ? 4u : 0u);
}

unsigned modifiersOf(unsigned state) {
    return ((state & ShiftMask) ? 1u : 0u) | ((state & ControlMask) ? 2u : 0u) |
           ((state & Mod1Mask) ? 4u : 0u);
}

unsigned buttonBit(unsigned button) {
    return button >= 1 && button <= 3 ? 1u << (button - 1) : 0;
}

} // namespace

const std::array<X11Backend::Handler, LASTEvent> X11Backend::handlers = [] {
    std::array<Handler, LASTEvent> table{};
    table[ButtonPress] = &X11Backend::onButton;
    table[ButtonRelease] = &X11Backend::onButton;
    table[MotionNotify] = &X11Backend::onMotion;
    table[EnterNotify] = &X11Backend::onEnter;
    table[LeaveNotify] = &X11Backend::onLeave;
    table[Expose] = &X11Backend::onExpose;
    table[ConfigureNotify] = &X11Backend::onConfigure;
    table[ReparentNotify] = &X11Backend::onReparent;
    table[FocusIn] = &X11Backend::onFocus;
    table[FocusOut] = &X11Backend::onFocus;
    table[KeyPress] = &X11Backend::onKey;
    table[KeyRelease] = &X11Backend::onKey;
    table[ClientMessage] = &X11Backend::onClientMessage;
    table[MappingNotify] = &X11Backend::onMapping;
    table[SelectionRequest] = &X11Backend::onSelectionRequest;
    table[SelectionClear] = &X11Backend::onSelectionClear;
    table[PropertyNotify] = &X11Backend::onProperty;
    return table;
}();

void X11Backend::dispatch(XEvent& event) {
    // The input method sees every event first and keeps those of a compose sequence.
    if (KeyInput::filter(event))
        return;
    if (m_fixesEventBase >= 0 && event.type == m_fixesEventBase) { // XFixesSelectionNotify
        onCompositorChange();
        return;
    }
    if (onScreenEvent(event))
        return;
    if (event.type >= 0 && event.type < LASTEvent)
        if (Handler handler = handlers[event.type])
            (this->*handler)(event);
}

void X11Backend::onButton(XEvent& event) {
    const XButtonEvent& e = event.xbutton;
    m_lastTime = e.time;
    if (e.button < 1 || e.button > 3)
        return; // wheel and extra buttons: the window system has no use for them
    SurfaceId id = surfaceOf(e.window);
    if (!id)
        return;
    const bool press = e.type == ButtonPress;
    // `buttons` is the state after the event, as the window system's messages report it.
    unsigned held = buttonsOf(e.state);
    held = press ? held | buttonBit(e.button) : held & ~buttonBit(e.button);
    Event out = makeEvent(press ? KindButtonPress : KindButtonRelease, id);
    out.x = e.x_root;
    out.y = e.y_root;
    out.button = static_cast<int>(e.button);
    out.buttons = held;
    out.modifiers = modifiersOf(e.state);
    out.time = static_cast<std::uint32_t>(e.time);
    push(out);
}

void X11Backend::onMotion(XEvent& event) {
    const XMotionEvent& e = event.xmotion;
    pushPointerMove(e.window, e.x_root, e.y_root, e.state, e.time);
}

// The pointer coming into a surface, also when a grab elsewhere ends (a window manager's move):
// a move to where it entered, with the buttons held then, so that the window system sees the
// end of a move it did not follow.
void X11Backend::onEnter(XEvent& event) {
    const XCrossingEvent& e = event.xcrossing;
    pushPointerMove(e.window, e.x_root, e.y_root, e.state, e.time);
}

void X11Backend::pushPointerMove(Window window, int x, int y, unsigned state, Time time) {
    m_lastTime = time;
    SurfaceId id = surfaceOf(window);
    if (!id)
        return;
    Event out = makeEvent(EventKind::PointerMove, id);
    out.x = x;
    out.y = y;
    out.buttons = buttonsOf(state);
    out.modifiers = modifiersOf(state);
    out.time = static_cast<std::uint32_t>(time);
    push(out);
}

// The pointer going out of a surface, into no window of ours (going into one of ours, its
// EnterNotify follows). A grab's start or end is no leaving, and neither is going into a child.
void X11Backend::onLeave(XEvent& event) {
    const XCrossingEvent& e = event.xcrossing;
    m_lastTime = e.time;
    if (e.mode != NotifyNormal || e.detail == NotifyInferior || !surfaceOf(e.window))
        return;
    Event out = makeEvent(EventKind::PointerLeave, NoSurface);
    out.x = e.x_root;
    out.y = e.y_root;
    out.buttons = buttonsOf(e.state);
    out.modifiers = modifiersOf(e.state);
    out.time = static_cast<std::uint32_t>(e.time);
    push(out);
}

void X11Backend::onExpose(XEvent& event) {
    const XExposeEvent& e = event.xexpose;
    SurfaceId id = surfaceOf(e.window);
    Surface* surface = find(id);
    if (!surface)
        return;
    // What the window showed there is gone, but for what was sent since: the presents that follow
    // send the rest of it whole.
    const Box area{e.x, e.y, e.x + e.width, e.y + e.height};
    surface->presenter->lost(area, e.serial);
    Event out = makeEvent(KindExpose, id);
    out.area = area;
    push(out);
}

void X11Backend::onConfigure(XEvent& event) {
    const XConfigureEvent& e = event.xconfigure;
    SurfaceId id = surfaceOf(e.window);
    Surface* surface = find(id);
    if (!surface)
        return;
    // An event caused before our latest move or resize describes a place we have left already.
    if (e.serial < surface->lastConfigureSerial && !e.send_event)
        return;
    int x = e.x;
    int y = e.y;
    if (!e.send_event && surface->parent != m_root) {
        // A real event of a reparented window is relative to the manager's frame.
        Window child = 0;
        if (!XTranslateCoordinates(m_display, e.window, m_root, 0, 0, &x, &y, &child))
            return;
    }
    // An X window holding only the part of the frame that the server's coordinates reach
    // (windowExtent) stands for the whole frame.
    const Box& was = surface->frame;
    const int width = static_cast<unsigned>(e.width) == windowExtent(was.left, was.width())
                          ? was.width()
                          : e.width;
    const int height = static_cast<unsigned>(e.height) == windowExtent(was.top, was.height())
                           ? was.height()
                           : e.height;
    Box now{x, y, x + width, y + height};
    if (now == surface->frame)
        return;
    surface->frame = now;
    // Moved by the display to where the coordinates reach a different part of it.
    const unsigned partWidth = windowExtent(x, width), partHeight = windowExtent(y, height);
    if (partWidth != static_cast<unsigned>(e.width) ||
        partHeight != static_cast<unsigned>(e.height)) {
        surface->lastConfigureSerial = NextRequest(m_display);
        XResizeWindow(m_display, surface->window, partWidth, partHeight);
    }
    Event out = makeEvent(EventKind::Moved, id);
    out.area = now;
    push(out);
}

void X11Backend::onReparent(XEvent& event) {
    if (Surface* surface = find(surfaceOf(event.xreparent.window)))
        surface->parent = event.xreparent.parent;
}

void X11Backend::onFocus(XEvent& event) {
    const XFocusChangeEvent& e = event.xfocus;
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
        e.detail == NotifyInferior)
        return;
    const SurfaceId id = surfaceOf(e.window);
    const Surface* surface = find(id);
    if (!surface)
        return;
    // The window's keys go through the input method from its first focus on.
    if (e.type == FocusIn)
        if (const long imEvents = m_keys->attach(e.window))
            XSelectInput(m_display, e.window, surface->events | imEvents);
    push(makeEvent(e.type == FocusIn ? KindFocusIn : KindFocusOut, id));
}

void X11Backend::onKey(XEvent& event) {
    XKeyEvent& e = event.xkey;
    m_lastTime = e.time;
    const SurfaceId id = surfaceOf(e.window);
    if (!id)
        return;
    const bool press = e.type == KeyPress;
    // Repeats of a held key arrive as presses alone (detectable auto-repeat). The input method
    // sends a composed character with key code 0, which is no key and never held.
    bool repeat = false;
    if (!press)
        m_keysHeld.erase(e.keycode);
    else if (e.keycode)
        repeat = !m_keysHeld.insert(e.keycode).second;
    KeySym symbol = NoSymbol;
    std::string text;
    m_keys->lookup(e, symbol, text);
    int key = virtualKeyOfKey(static_cast<std::uint32_t>(symbol),
                              static_cast<std::uint32_t>(XLookupKeysym(&e, 0)));
    if (!key) {
        if (text.empty())
            return;
        key = vk::Packet; // text from the input method, or a symbol of no key of its own
    }
    Event out = makeEvent(press ? KindKeyPress : KindKeyRelease, id);
    out.key = key;
    out.text = std::move(text);
    out.x = e.x_root;
    out.y = e.y_root;
    out.modifiers = modifiersOf(e.state);
    out.time = static_cast<std::uint32_t>(e.time);
    out.repeat = repeat;
    push(out);
}

void X11Backend::onClientMessage(XEvent& event) {
    const XClientMessageEvent& e = event.xclient;
    if (std::optional<DragTarget::Dropped> dropped; m_drops->onClientMessage(e, dropped)) {
        if (SurfaceId id = dropped ? surfaceOf(dropped->window) : NoSurface) {
            Event out = makeEvent(EventKind::Drop, id);
            out.x = dropped->x;
            out.y = dropped->y;
            out.time = static_cast<std::uint32_t>(dropped->time);
            out.paths = std::move(dropped->paths);
            push(out);
        }
        return;
    }
    if (e.message_type != m_atoms[WmProtocols] || e.format != 32)
        return;
    const auto protocol = static_cast<::Atom>(e.data.l[0]);
    const SurfaceId id = surfaceOf(e.window);
    if (!id)
        return;
    if (protocol == m_atoms[WmDeleteWindow]) {
        push(makeEvent(EventKind::CloseRequest, id));
    } else if (protocol == m_atoms[WmTakeFocus]) {
        // The manager offers the keyboard: take it, with the time of the click that chose us.
        const Surface* surface = find(id);
        if (surface && surface->mapped && surface->hints.takesFocus)
            XSetInputFocus(m_display, e.window, RevertToParent, static_cast<Time>(e.data.l[1]));
    }
}

void X11Backend::onProperty(XEvent& event) {
    const XPropertyEvent& e = event.xproperty;
    if (e.window == m_root && e.atom == m_atoms[NetWorkarea]) {
        pushScreenChanged();
        return;
    }
    if (e.atom == m_atoms[NetFrameExtents]) {
        const SurfaceId id = surfaceOf(e.window);
        if (Surface* surface = find(id); surface && readFrameExtents(*surface)) {
            Event out = makeEvent(EventKind::FrameChanged, id);
            out.area = *surface->extents;
            push(out);
        }
        return;
    }
    m_selections->onPropertyNotify(event);
}

void X11Backend::onMapping(XEvent& event) {
    XRefreshKeyboardMapping(&event.xmapping);
}

} // namespace display::x11
