/*
 * Keeps the windows of the program and links them to the display backend. Windows live in a map
 * that owns them, with a separate list of the top-level handles, and other code holds on to
 * handles and looks them up. Events fetched from the backend go through handleEvent, which turns
 * them into messages, repaints or state changes; in the other direction, present hands a window's
 * backing pixels to its surface. waitForWork joins display events, timers and watched descriptors
 * into one wait, and has a separate path for a manual clock. Attaching a backend first detaches
 * the old one with all its windows.
 */
#include "platform/user/internal/Desktop.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/FontMatcher.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Window.h"
#include "platform/user/input/internal/InputRouter.h"
#include "platform/user/internal/SmoothEdge.h"
#include "platform/user/internal/SurfaceIcon.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace user {

Desktop& Desktop::instance() {
    static Desktop desktop;
    return desktop;
}

Desktop::Desktop() {
    // The listener looks the desktop up when it is called; it must not run during this
    // constructor, since instance() is still making the object.
    kernel::Clock::instance().setChangeListener([] { Desktop::instance().broadcastTimeChange(); });
}

void Desktop::attach(std::unique_ptr<display::Backend> backend) {
    detach();
    m_backend = std::move(backend);
    m_startUpOver = false;
    m_monitors.forget();
}

// The backend goes last because removing a window still uses it, for instance to settle the
// clipboard.
void Desktop::detach() {
    // Tear down what is left without running programs' handlers: the program has ended.
    while (!m_topLevels.empty()) {
        // The loop ends only because destroying a window takes its handle out of the list through
        // remove. Replacing the procedure first keeps program code from running or holding up the
        // teardown.
        WindowObject* w = window(m_topLevels.back());
        if (w)
            w->proc = DefWindowProcA;
        DestroyWindow(m_topLevels.back());
    }
    m_timerTable.clear();
    m_queue.clear();
    m_capture.clear();
    m_activation.clear();
    m_moveLoop.clear();
    m_openMenu.clear();
    m_keyboard.clear();
    m_drops.clear();
    m_clipboard.clear();
    m_backend.reset();
    m_startUpOver = false;
}

// The pointer is borrowed from the map and dies with remove. Code that sends messages should keep
// the handle and look it up again, as a handler may destroy the window.
WindowObject* Desktop::window(HWND handle) const {
    auto it = m_windows.find(handle);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// The handle is stored and isChild asked before the object is moved into the map, as w is empty
// afterwards. Removed handles are not given out again here, so a stale one does not come to mean a
// newer window.
HWND Desktop::add(std::unique_ptr<WindowObject> w) {
    const HWND handle = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 0x10;
    w->handle = handle;
    if (!w->isChild())
        m_topLevels.push_back(handle);
    m_windows.emplace(handle, std::move(w));
    return handle;
}

// The window object is gone after the second line; the rest works with the handle's value alone,
// clearing messages, timers and records that would otherwise name a dead window.
void Desktop::remove(HWND handle) {
    std::erase(m_topLevels, handle);
    m_windows.erase(handle);
    m_queue.forget(handle);
    m_timerTable.killAll(handle);
    m_capture.forget(handle);
    m_activation.forget(handle);
    m_moveLoop.forget(handle);
    m_openMenu.forget(handle);
    m_drops.forget(handle);
    m_clipboard.forget(handle, m_backend.get());
}

// Gives null when the chain of parents breaks off at a handle that no longer exists.
WindowObject* Desktop::topLevelOf(WindowObject* w) const {
    while (w && w->isChild())
        w = window(w->parent);
    return w;
}

WindowObject* Desktop::bySurface(display::SurfaceId id) const {
    for (HWND h : m_topLevels)
        if (WindowObject* w = window(h); w && w->surface == id)
            return w;
    return nullptr;
}

void Desktop::pumpArrived() {
    // A manual clock's deadline is the epoch of steady_clock, long past, and a real clock's is the
    // present moment, so only what has already arrived is taken.
    pumpDisplay(kernel::Clock::instance().isManual()
                    ? std::optional(std::chrono::steady_clock::time_point{})
                    : std::optional(std::chrono::steady_clock::now()));
}

void Desktop::pumpDisplay(std::optional<std::chrono::steady_clock::time_point> deadline,
                          std::span<display::DescriptorWatch> watches) {
    if (!m_backend)
        return;
    for (const display::Event& e : m_backend->wait(deadline, watches))
        handleEvent(e);
}

// Does one wait and returns; the caller has to look again for messages or timers that are due.
void Desktop::waitForWork(std::span<display::DescriptorWatch> watches,
                          std::optional<std::chrono::steady_clock::time_point> until) {
    auto deadline = m_timerTable.nextDeadline();
    kernel::Clock& clock = kernel::Clock::instance();
    // With a manual clock no real time is spent: watched descriptors are polled once, and if none
    // is ready the clock jumps straight to the next timer.
    if (clock.isManual()) {
        if (!watches.empty()) {
            pumpDisplay(std::chrono::steady_clock::time_point{}, watches);
            const bool ready =
                std::any_of(watches.begin(), watches.end(),
                            [](const display::DescriptorWatch& w) { return w.ready; });
            if (ready || !deadline)
                return;
        } else if (!deadline) {
            std::fputs("the clock is manual and nothing can arrive: no timer is set\n", stderr);
            // Without descriptors or timers nothing could ever end this wait, so the program stops
            // with a message instead of hanging.
            std::abort();
        }
        clock.advanceTo(*deadline);
        return;
    }
    // The first wait on a real clock counts as the end of start-up; the flag lets the clean-up run
    // once for each attached backend.
    if (!m_startUpOver) {
        m_startUpOver = true;
        endStartUp();
    }
    // The earlier limit wins: with a timer due in 50 ms and until in 20 ms, the wait is 20 ms. If
    // neither is set, the deadline stays empty.
    if (until && (!deadline || *until < *deadline))
        deadline = until;
    pumpDisplay(deadline, watches);
}

void Desktop::endStartUp() {
    gdi::FontMatcher::instance().release();
    // Releasing the matcher only frees memory inside the process; malloc_trim then hands free heap
    // pages back to the system.
    malloc_trim(0);
}

void Desktop::handleEvent(const display::Event& e) {
    using display::EventKind;
    switch (e.kind) {
    case EventKind::PointerMove:
    case EventKind::ButtonPress:
    case EventKind::ButtonRelease:
    case EventKind::PointerLeave:
        routePointer(e);
        break;
    case EventKind::KeyPress:
    case EventKind::KeyRelease:
        routeKey(e);
        break;
    case EventKind::CloseRequest:
        // Posted rather than sent, so the close runs from the program's message loop and not in
        // the middle of reading display events.
        if (WindowObject* w = bySurface(e.surface))
            PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(e.x, e.y));
        break;
    case EventKind::Expose:
        if (WindowObject* w = bySurface(e.surface))
            expose(*w, e.area);
        break;
    case EventKind::Moved:
        if (WindowObject* w = bySurface(e.surface)) {
            const RECT before = w->rect;
            placeAtSurface(*w, e.area);
            // The display may report a position the window already has; WM_MOVE goes out only if
            // the left or top edge really changed.
            if (w->rect.left != before.left || w->rect.top != before.top)
                SendMessageA(w->handle, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
        }
        break;
    case EventKind::CompositingChanged:
        for (HWND h : std::vector<HWND>(m_topLevels))
            if (WindowObject* w = window(h))
                syncSmoothEdge(*w);
        break;
    case EventKind::FrameChanged:
        if (WindowObject* w = bySurface(e.surface))
            setDisplayFrame(*w, {e.area.left, e.area.top, e.area.right, e.area.bottom});
        break;
    case EventKind::FocusIn:
        if (WindowObject* w = bySurface(e.surface))
            m_activation.gainedFromDisplay(w->handle);
        break;
    case EventKind::FocusOut:
        // Keys released elsewhere are never reported: none is held as far as we know.
        m_keyboard.releaseAll();
        if (WindowObject* w = bySurface(e.surface))
            m_activation.lostToDisplay(w->handle);
        break;
    case EventKind::EndSession:
        // This event both tells the windows and quits. The session-save route splits that:
        // SessionSave tells them, then either SessionCancelled takes it back or SessionDie quits.
        endSession();
        break;
    case EventKind::SessionSave:
        tellSessionEnds(true);
        break;
    case EventKind::SessionCancelled:
        tellSessionEnds(false);
        break;
    case EventKind::SessionDie:
        PostQuitMessage(0);
        break;
    case EventKind::TimeChanged:
        kernel::Clock::instance().reportChange();
        break;
    case EventKind::Drop:
        m_drops.deliver(e);
        break;
    case EventKind::ScreenChanged:
        m_monitors.changed();
        break;
    }
}

void Desktop::broadcastTimeChange() {
    // Handlers may create or destroy windows while the messages go round, so the loop runs over a
    // copy and checks that each window still exists.
    const std::vector<HWND> all = m_topLevels;
    for (HWND h : all)
        if (window(h))
            SendMessageA(h, WM_TIMECHANGE, 0, 0);
}

void Desktop::endSession() {
    tellSessionEnds(true);
    PostQuitMessage(0);
}

// All windows are asked before the first is told, so none sees WM_ENDSESSION while others still
// wait for the question.
void Desktop::tellSessionEnds(bool ending) {
    const std::vector<HWND> all = m_topLevels;
    // A cancelled end was asked about already; an end goes on whatever the answers.
    if (ending)
        for (HWND h : all)
            if (window(h))
                SendMessageA(h, WM_QUERYENDSESSION, 0, 0);
    for (HWND h : all)
        if (window(h))
            SendMessageA(h, WM_ENDSESSION, ending ? TRUE : FALSE, 0);
}

namespace {

// Invalidates, with erase, the part of `area` (surface coordinates) that `w`'s client area and
// those of its visible children cover.
void invalidateExposed(Desktop& desktop, WindowObject& w, const display::Box& area) {
    // The area stays in surface coordinates through the recursion and each window subtracts its
    // own origin. With an origin of (10, 30), the area (0, 0, 100, 50) becomes (-10, -30, 90, 20).
    const POINT o = clientOriginInSurface(w);
    const RECT r{area.left - o.x, area.top - o.y, area.right - o.x, area.bottom - o.y};
    InvalidateRect(w.handle, &r, TRUE);
    for (HWND c : w.children)
        if (WindowObject* child = desktop.window(c); child && child->visible)
            invalidateExposed(desktop, *child, area);
}

} // namespace

void Desktop::expose(WindowObject& top, const display::Box& area) {
    if (!top.visible)
        return;
    // A frame of our own drawing around the client area is shown again as it was; the client
    // areas paint afresh, so that what they show is now's (a clock's current seconds).
    const POINT o = clientOriginInSurface(top);
    RECT client{0, 0, 0, 0};
    GetClientRect(top.handle, &client);
    const display::Box surface = surfaceBox(top);
    // A client area that starts at the surface's corner and fills it leaves no frame to restore,
    // so the stored pixels are sent only when the two differ.
    if (o.x != 0 || o.y != 0 || client.right != surface.width() ||
        client.bottom != surface.height())
        present(top, {area.left, area.top, area.right, area.bottom});
    invalidateExposed(*this, top, area);
}

// Works once for each showing, as onScreen stops a second call; children, hidden windows and
// windows without a surface are left alone.
void Desktop::reveal(WindowObject& top) {
    if (top.onScreen || !top.visible || top.isChild() || !m_backend ||
        top.surface == display::NoSurface)
        return;
    top.onScreen = true;
    giveSurfaceIcon(top);
    m_backend->configure(top.surface, surfaceBox(top), true, true);
    // What was presented before the display showed the surface is shown now, whole.
    if (top.backing)
        present(top, {0, 0, top.backing->width, top.backing->height});
}

void Desktop::present(WindowObject& top, const gdi::RegionBox& box) {
    const display::Box dirty{box.x1, box.y1, box.x2, box.y2};
    present(top, std::span<const display::Box>(&dirty, 1));
}

void Desktop::present(WindowObject& top, std::span<const display::Box> boxes) {
    if (!m_backend || !top.backing || top.surface == display::NoSurface)
        return;
    // The edge is brought up to date before it is read below, since its mask and visible shape
    // decide what is sent.
    if (top.smooth)
        syncSmoothEdge(top);
    gdi::Bitmap& b = *top.backing;
    display::PixelView pixels{b.pixels32(), b.width, b.height, b.width};
    // What the display can show: a blended surface only within its visible shape, painted or not
    // around it.
    gdi::RegionBox seen{0, 0, b.width, b.height};
    // The mask is read row by row beside the pixels, so one of another width would not line up and
    // is passed over. A shorter mask limits the height, so that no row is read past its end.
    if (const SmoothEdge* edge = blendedEdge(top); edge && edge->width == b.width) {
        pixels.alpha = edge->alpha.data();
        pixels.alphaStride = edge->width;
        pixels.height = std::min(pixels.height, edge->height);
        const gdi::RegionBox visible = edge->visible.extents();
        seen = {std::max(0, visible.x1), std::max(0, visible.y1), std::min(b.width, visible.x2),
                std::min(b.height, visible.y2)};
    }
    std::vector<display::Box> dirty;
    dirty.reserve(boxes.size());
    for (const display::Box& box : boxes) {
        // Each box is cut to the visible part: with (0, 0, 200, 100) visible, (150, 80, 260, 120)
        // becomes (150, 80, 200, 100). A box wholly outside comes out empty and is dropped, and if
        // none is left the backend is not called.
        const display::Box d{std::max(seen.x1, box.left), std::max(seen.y1, box.top),
                             std::min(seen.x2, box.right), std::min(seen.y2, box.bottom)};
        if (!d.empty())
            dirty.push_back(d);
    }
    if (!dirty.empty())
        m_backend->present(top.surface, pixels, dirty);
}

} // namespace user
