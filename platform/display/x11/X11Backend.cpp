// The X11 back end, read from its constructor down: the connection and its extensions, surfaces
// (one X window each), configure, shape, present, and wait(), which drains the X queue and polls
// the connection together with the wake, signal, clock and session-manager descriptors.
#include "platform/display/x11/X11Backend.h"

#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace display::x11 {

namespace {

X11Backend* g_open = nullptr; // the back end whose connection the I/O handlers report on

int onIOError(Display* display) {
    if (g_open && g_open->connection() == display)
        g_open->connectionLost();
    return 0;
}

void onIOErrorExit(Display*, void* backend) {
    static_cast<X11Backend*>(backend)->connectionLost();
}

constexpr long SurfaceEvents =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
    LeaveWindowMask | StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask;
// How long grabInput keeps trying while another client (a window manager finishing a grab of
// its own) holds the pointer or the keyboard.
constexpr int GrabAttempts = 50;
constexpr useconds_t GrabRetryMicroseconds = 10000;

// How long a poll that found nothing stands for the polls of waits that return at once.
constexpr std::chrono::microseconds QuietPollReuse{1000};

// How often the pointer's buttons are looked at while the window manager moves a surface.
constexpr std::chrono::milliseconds SystemMoveCheck{20};

constexpr int LargestCoordinate = 32767;

} // namespace

unsigned windowExtent(int origin, int size) {
    const int room = LargestCoordinate - std::max(origin, 0);
    return static_cast<unsigned>(std::clamp(std::min(size, room), 1, LargestCoordinate));
}

X11Backend::X11Backend(Display* display)
    : m_display(display), m_screen(DefaultScreen(display)), m_root(RootWindow(display, m_screen)),
      m_visual(DefaultVisual(display, m_screen)), m_depth(DefaultDepth(display, m_screen)),
      m_atoms(display), m_shape(queryShapeSupport(display)) {
    g_open = this;
    XSetIOErrorHandler(onIOError);
    XSetIOErrorExitHandler(display, onIOErrorExit, this);
    m_shmUsable = XShmQueryExtension(display);
    installErrorHandler();

    XSelectInput(display, m_root, PropertyChangeMask);
    watchScreen();
    m_keys = std::make_unique<KeyInput>(display);
    auto wait = [this](const SelectionReader::Match& match, XEvent& out,
                       SelectionReader::Deadline deadline) {
        return waitForEvent(match, out, deadline);
    };
    m_reader = std::make_unique<SelectionReader>(display, m_root, m_atoms[Incr], wait);
    m_selections = std::make_unique<SelectionOwner>(display, m_root, m_atoms, *m_reader, wait);
    m_drops = std::make_unique<DragTarget>(display, m_atoms, *m_reader, m_lost);
    m_session = std::make_unique<SessionClient>();
    watchCompositor();
}

X11Backend::~X11Backend() {
    m_session.reset();
    if (!m_lost) {
        m_selections->handOverClipboard();
        while (!m_surfaces.empty())
            destroySurface(m_surfaces.begin()->first);
        m_keys.reset();
        m_drops.reset();
        m_selections.reset();
        m_reader.reset();
        XSync(m_display, False);
    } else {
        m_keys->abandon(); // no Xlib call on a lost connection
        m_selections->abandon();
        m_reader->abandon();
    }
    m_surfaces.clear();
    if (m_argbColormap && !m_lost)
        XFreeColormap(m_display, m_argbColormap);
    XCloseDisplay(m_display);
    if (g_open == this)
        g_open = nullptr;
}

X11Backend::Surface* X11Backend::find(SurfaceId id) {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

const X11Backend::Surface* X11Backend::find(SurfaceId id) const {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

SurfaceId X11Backend::surfaceOf(Window window) const {
    auto it = m_byWindow.find(window);
    return it == m_byWindow.end() ? NoSurface : it->second;
}

Window X11Backend::windowOf(SurfaceId id) const {
    const Surface* surface = find(id);
    return surface ? surface->window : 0;
}

bool X11Backend::usesShm(SurfaceId id) const {
    const Surface* surface = find(id);
    return surface && surface->presenter->usesShm();
}

std::uint64_t X11Backend::presentedPixels(SurfaceId id) const {
    const Surface* surface = find(id);
    return surface ? surface->presenter->sentPixels() : 0;
}

void X11Backend::sync() {
    if (!m_lost)
        XSync(m_display, False);
}

Window X11Backend::makeWindow(const SurfaceHints& hints, Box frame, long events, bool argb) {
    const bool popup = hints.role == SurfaceRole::Menu || hints.role == SurfaceRole::Tooltip;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // no flash of a background before the first present
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = events;
    attributes.override_redirect = popup ? True : False;
    attributes.save_under = popup ? True : False;
    attributes.colormap = argb ? m_argbColormap : DefaultColormap(m_display, m_screen);
    return XCreateWindow(m_display, m_root, frame.left, frame.top,
                         windowExtent(frame.left, frame.width()),
                         windowExtent(frame.top, frame.height()), 0, argb ? 32 : m_depth,
                         InputOutput, argb ? m_argbVisual : m_visual,
                         CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask |
                             CWOverrideRedirect | CWSaveUnder | CWColormap,
                         &attributes);
}

SurfaceId X11Backend::createSurface(const SurfaceHints& hints, Box frame) {
    if (m_lost)
        return NoSurface;
    const bool popup = hints.role == SurfaceRole::Menu || hints.role == SurfaceRole::Tooltip;
    // A decorated window hears of the manager's frame through its _NET_FRAME_EXTENTS.
    const long events =
        hints.decorated && !popup ? SurfaceEvents | PropertyChangeMask : SurfaceEvents;
    Window window = makeWindow(hints, frame, events, false);
    SurfaceId id = m_nextId++;
    Surface& surface = m_surfaces[id];
    surface.window = window;
    surface.parent = m_root;
    surface.hints = hints;
    surface.frame = frame;
    surface.presenter =
        std::make_unique<Presenter>(m_display, window, m_visual, m_depth, m_shmUsable);
    surface.events = events;
    m_byWindow[window] = id;
    applyHints(surface);
    if (hints.decorated && !popup) {
        // Ask the manager to tell the frame it will give the window before it is mapped.
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = m_atoms[NetRequestFrameExtents];
        request.xclient.format = 32;
        XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
    }
    XFlush(m_display);
    return id;
}

void X11Backend::destroySurface(SurfaceId id) {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end())
        return;
    if (!m_lost) {
        if (m_inputGrab == id) {
            XUngrabPointer(m_display, CurrentTime);
            XUngrabKeyboard(m_display, CurrentTime);
        }
        m_keys->detach(it->second.window);
        m_drops->forget(it->second.window);
        it->second.presenter.reset();
        XDestroyWindow(m_display, it->second.window);
        XFlush(m_display);
    }
    if (m_inputGrab == id)
        m_inputGrab = NoSurface;
    if (m_systemMove && m_systemMove->surface == id)
        m_systemMove.reset();
    m_byWindow.erase(it->second.window);
    m_surfaces.erase(it);
    std::erase_if(m_pending, [id](const Event& e) { return e.surface == id; });
}

void X11Backend::configure(SurfaceId id, Box frame, bool shown, bool raise) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    if (frame != surface->frame) {
        const bool resized =
            frame.width() != surface->frame.width() || frame.height() != surface->frame.height();
        surface->frame = frame;
        // The hints carry the position too, which a manager reads when the window is mapped.
        if (resized || !surface->mapped)
            setSizeHints(*surface);
        surface->lastConfigureSerial = NextRequest(m_display);
        XMoveResizeWindow(m_display, surface->window, frame.left, frame.top,
                          windowExtent(frame.left, frame.width()),
                          windowExtent(frame.top, frame.height()));
    }
    if (shown && !surface->mapped) {
        // Managers drop _NET_WM_STATE when a window is withdrawn: state it again before mapping.
        setWmState(*surface);
        XMapWindow(m_display, surface->window);
        surface->mapped = true;
        surface->presenter->forget(); // a window shows nothing of its own before it is mapped
    } else if (!shown && surface->mapped) {
        XWithdrawWindow(m_display, surface->window, m_screen);
        surface->mapped = false;
    }
    if (raise && shown) {
        XRaiseWindow(m_display, surface->window);
        if (!surface->hints.topmost)
            raiseTopmostLayer();
    }
    XFlush(m_display);
}

void X11Backend::raiseTopmostLayer() {
    // Keep our topmost surfaces above our other ones when no manager keeps the layers.
    for (auto& [otherId, other] : m_surfaces)
        if (other.hints.topmost && other.mapped)
            XRaiseWindow(m_display, other.window);
}

std::optional<Box> X11Backend::frameExtents(SurfaceId id) {
    if (id == NoSurface)
        return m_lastExtents;
    const Surface* surface = find(id);
    return surface ? surface->extents : std::nullopt;
}

void X11Backend::setTitle(SurfaceId id, const std::string& utf8) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    surface->hints.title = utf8;
    setNames(*surface, utf8);
    XFlush(m_display);
}

void X11Backend::setShape(SurfaceId id, bool shaped, const ShapeSource& shape) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    const int width = surface->frame.width(), height = surface->frame.height();
    if (surface->blended) {
        // What a blended surface shows is the visible shape that setBlend gives: this shape is
        // only its input shape, which changes nothing seen. It goes out with the next flush (a
        // present's, a wait's), beside the visible shape that follows it.
        applyInputShape(m_display, surface->window, m_shape, shaped, shape, width, height,
                        m_shapeTransfer);
        surface->shape.forget(); // the bounding shape once blending ends is this one
        return;
    }
    applyShape(m_display, surface->window, m_shape, shaped, shape, width, height, m_shapeTransfer);
    // The area the new shape adds shows nothing yet.
    surface->shape.replace(shaped, shape, width, height,
                           [surface](const Box& added) { surface->presenter->forget(added); });
    XFlush(m_display);
}

void X11Backend::present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    // Only the part the X window holds is sent: the server draws nothing of a put that reaches
    // past its coordinates.
    PixelView part = pixels;
    part.width =
        std::min<int>(pixels.width, windowExtent(surface->frame.left, surface->frame.width()));
    part.height =
        std::min<int>(pixels.height, windowExtent(surface->frame.top, surface->frame.height()));
    // The flush after a present read the connection: the next wait need not read it again
    // unless some other request follows.
    const PixelView view = surface->blended ? premultiply(*surface, part, dirty) : part;
    if (surface->presenter->present(view, dirty))
        m_quietRequest = NextRequest(m_display);
}

void X11Backend::push(const Event& event) {
    if (m_systemMove) {
        const unsigned bit = 1u << (m_systemMove->button - 1);
        if ((event.kind == KindButtonRelease && event.button == m_systemMove->button) ||
            (event.kind == EventKind::PointerMove && !(event.buttons & bit)))
            m_systemMove.reset(); // the window system sees the move's end itself
        else if (event.kind == EventKind::Moved && event.surface == m_systemMove->surface)
            m_systemMove->moved = true;
    }
    // Pointer motion is compressed: only the latest position of a run of moves counts.
    if (event.kind == EventKind::PointerMove && !m_pending.empty()) {
        Event& last = m_pending.back();
        if (last.kind == EventKind::PointerMove && last.surface == event.surface &&
            last.buttons == event.buttons) {
            last = event;
            return;
        }
    }
    m_pending.push_back(event);
}

std::vector<Event> X11Backend::wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                                    std::span<DescriptorWatch> watches) {
    // Events wait in Xlib's queue, in xcb's below it, or unread on the connection. The last two
    // are read (an empty read costs two system calls) only when something may have put events
    // there since the queue was last found empty: a request sent (a reply is awaited, or a
    // write makes xcb read what came meanwhile), or the connection found readable.
    auto drain = [this](bool readable) {
        if (m_lost)
            return;
        if (!readable && NextRequest(m_display) == m_quietRequest) {
            while (!m_lost && XEventsQueued(m_display, QueuedAlready) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                dispatch(event);
            }
            if (m_lost || NextRequest(m_display) == m_quietRequest)
                return;
        }
        while (!m_lost && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            dispatch(event);
        }
        if (!m_lost)
            m_quietRequest = NextRequest(m_display);
    };
    // The window system has handled what the last wait returned: a save is done.
    m_session->finishSave();
    drain(false);
    const bool haveEvents = !m_pending.empty() || (m_lost && !m_lostReported);
    // A wait that must return at once, soon after a poll that found nothing, skips the poll: the
    // window system asks several times in a row while it finishes a tick, and what came in
    // meanwhile (input, a wake, a signal) is found by the next wait that blocks. The caller's
    // descriptors are always looked at.
    const auto now = std::chrono::steady_clock::now();
    if (!haveEvents && !m_lost && watches.empty() && deadline && *deadline <= now &&
        now - m_lastQuietPoll < QuietPollReuse)
        return {};
    const int fd = m_lost ? -1 : ConnectionNumber(m_display);
    if (m_systemMove && !haveEvents) {
        // No event tells when the button comes up during the manager's move: look again soon.
        const auto check = std::chrono::steady_clock::now() + SystemMoveCheck;
        deadline = deadline ? std::min(*deadline, check) : check;
    }
    Wakeups::Result result = m_wakeups.wait(
        fd, m_session->fd(),
        haveEvents ? std::optional(std::chrono::steady_clock::now()) : deadline, watches);
    const bool quiet = !result.connectionReadable && !result.connectionHungUp && !result.woken &&
                       !result.endSession && !result.timeChanged && !result.sessionReadable;
    m_lastQuietPoll = quiet && !haveEvents ? std::chrono::steady_clock::now()
                                           : std::chrono::steady_clock::time_point{};
    if (result.sessionReadable)
        m_session->process(m_pending);
    if (result.connectionReadable || result.connectionHungUp) {
        if (!m_lost)
            XEventsQueued(m_display, QueuedAfterReading);
        drain(true);
    }
    if (m_systemMove && !m_lost)
        checkSystemMove();
    addWakeupEvents(result, m_lost, m_lostReported, m_pending,
                    [](EventKind kind) { return makeEvent(kind); });
    return std::exchange(m_pending, {});
}

void X11Backend::wake() {
    m_wakeups.wake();
}

namespace {

Bool matchPredicate(Display*, XEvent* event, XPointer arg) {
    const auto& match = *reinterpret_cast<const SelectionReader::Match*>(arg);
    return match(*event) ? True : False;
}

} // namespace

bool X11Backend::waitForEvent(const SelectionReader::Match& match, XEvent& out,
                              SelectionReader::Deadline deadline) {
    const SelectionReader::Match wanted = [&](const XEvent& e) {
        return m_selections->serves(e) || match(e);
    };
    while (!m_lost) {
        XEvent event;
        while (XCheckIfEvent(
            m_display, &event, matchPredicate,
            reinterpret_cast<XPointer>(const_cast<SelectionReader::Match*>(&wanted)))) {
            if (!match(event)) {
                dispatch(event);
                continue;
            }
            out = event;
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0)
            XEventsQueued(m_display, QueuedAfterReading);
    }
    return false;
}

void X11Backend::setClipboardText(const std::string& utf8) {
    if (!m_lost)
        m_selections->setClipboardText(utf8);
}

std::optional<std::string> X11Backend::clipboardText() {
    return m_lost ? std::nullopt : m_selections->clipboardText();
}

void X11Backend::setPrimaryText(const std::string& utf8) {
    if (!m_lost)
        m_selections->setPrimaryText(utf8);
}

std::optional<std::string> X11Backend::primaryText() {
    return m_lost ? std::nullopt : m_selections->primaryText();
}

void X11Backend::setDropTarget(SurfaceId id, bool accepts) {
    if (Surface* surface = find(id); surface && !m_lost)
        m_drops->setAccepts(surface->window, accepts);
}

void X11Backend::bell() {
    if (m_lost)
        return;
    XBell(m_display, 0); // the bell's volume as the user set it
    XFlush(m_display);
}

namespace {

// _NET_WM_MOVERESIZE's actions used here.
constexpr long MoveresizeMove = 8;
constexpr long MoveresizeCancel = 11;

} // namespace

void X11Backend::sendMoveresize(Window window, long x, long y, long action, long button) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_atoms[NetWmMoveresize];
    event.xclient.format = 32;
    event.xclient.data.l[0] = x;
    event.xclient.data.l[1] = y;
    event.xclient.data.l[2] = action;
    event.xclient.data.l[3] = button;
    event.xclient.data.l[4] = 1; // source: a normal application
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display);
}

bool X11Backend::beginSystemMove(SurfaceId id, int x, int y, int button) {
    Surface* surface = find(id);
    if (!surface || m_lost || !surface->mapped || !windowManagerSupports(NetWmMoveresize))
        return false;
    // The manager grabs the pointer itself; it cannot while the press's implicit grab is ours.
    XUngrabPointer(m_display, CurrentTime);
    sendMoveresize(surface->window, x, y, MoveresizeMove, button);
    m_systemMove = SystemMove{id, std::clamp(button, 1, 3), false};
    return true;
}

void X11Backend::checkSystemMove() {
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int surfaceX = 0;
    int surfaceY = 0;
    unsigned state = 0;
    if (!XQueryPointer(m_display, m_root, &root, &child, &x, &y, &surfaceX, &surfaceY, &state))
        return;
    // The events the server sent before its answer are in: one of them may show the end.
    while (m_systemMove && XEventsQueued(m_display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        dispatch(event);
    }
    if (!m_systemMove || (state & (Button1Mask << (m_systemMove->button - 1))))
        return;
    const SystemMove move = *m_systemMove;
    m_systemMove.reset();
    if (!find(move.surface))
        return;
    Event out = makeEvent(EventKind::PointerMove, move.surface);
    out.x = x;
    out.y = y;
    if (move.moved) {
        // The manager moved the window: its move ran, and ended with the release or waits for
        // another; the window stays where it is.
        cancelSystemMove(move.surface);
    } else {
        // The manager never moved it: the release went elsewhere before the manager's grab.
        out.kind = KindButtonRelease;
        out.button = move.button;
    }
    push(out);
}

void X11Backend::cancelSystemMove(SurfaceId id) {
    Surface* surface = find(id);
    if (!surface || m_lost || !windowManagerSupports(NetWmMoveresize))
        return;
    sendMoveresize(surface->window, 0, 0, MoveresizeCancel, 0);
}

} // namespace display::x11

namespace display::x11 {

void X11Backend::grabInput(SurfaceId id, bool grab) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    if (!grab) {
        if (m_inputGrab != id)
            return;
        XUngrabPointer(m_display, CurrentTime);
        XUngrabKeyboard(m_display, CurrentTime);
        m_inputGrab = NoSurface;
        XFlush(m_display);
        return;
    }
    // Every pointer event goes to this window (with screen coordinates, which the window
    // system routes by), and every key. Our own press's implicit grab is replaced by this one.
    constexpr unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    for (int attempt = 0; attempt < GrabAttempts; ++attempt) {
        const int pointer = XGrabPointer(m_display, surface->window, False, pointerEvents,
                                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        const int keyboard = XGrabKeyboard(m_display, surface->window, False, GrabModeAsync,
                                           GrabModeAsync, CurrentTime);
        if (pointer == GrabSuccess && keyboard == GrabSuccess) {
            m_inputGrab = id;
            break;
        }
        if (pointer == GrabSuccess)
            XUngrabPointer(m_display, CurrentTime);
        if (keyboard == GrabSuccess)
            XUngrabKeyboard(m_display, CurrentTime);
        usleep(GrabRetryMicroseconds);
    }
    XFlush(m_display);
}

} // namespace display::x11
