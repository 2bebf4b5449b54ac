/*
 * Keeps surfaces in memory as pixel buffers and turns injected input and surface changes into
 * events queued in m_events, which wait() hands over as one batch. The surfaces' state is in
 * m_surfaces and their raise order in m_order; both must hold the same ids, since stacking() looks
 * up the one by the other. Hit-testing, pixelAt() and composite() all go by stacking(). Pointer
 * input goes to a running system move first, then to the input grab, the button grab, and last to
 * the surface under the pointer. A change of frame, shape or visibility has to be followed by
 * noteSurfacesChanged().
 */
#include "platform/display/headless/HeadlessBackend.h"

#include "platform/display/KeyCodes.h"
#include "platform/display/PngFile.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>

namespace display {

namespace {

// poll(2) over the caller's descriptors until one is ready or the deadline passes (none: until
// one is), each told what it became.
void pollWatches(std::span<DescriptorWatch> watches,
                 std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The array is of fixed size, so watches past MaxWatches are not polled; the last loop gives
    // them ready = 0.
    pollfd polled[MaxWatches];
    const std::size_t count = std::min(watches.size(), MaxWatches);
    for (std::size_t i = 0; i < count; ++i)
        polled[i] = {watches[i].fd, watches[i].events, 0};
    int timeout = -1;
    if (deadline) {
        // Rounded up, so that poll does not return just before the deadline: 0.4 ms left becomes 1
        // ms, not 0. A deadline already passed is clamped to 0, which looks without waiting;
        // without a deadline the -1 stays, which waits without limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *deadline - std::chrono::steady_clock::now());
        timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
    }
    const int n = poll(polled, count, timeout);
    // On a timeout or an error the answers are set to 0 as well, so no watch keeps a value from an
    // earlier wait.
    for (std::size_t i = 0; i < watches.size(); ++i)
        watches[i].ready = n > 0 && i < count ? polled[i].revents : 0;
}

} // namespace

HeadlessBackend::HeadlessBackend(ScreenFacts facts) : m_facts(facts) {}

SurfaceId HeadlessBackend::createSurface(const SurfaceHints& hints, Box frame) {
    // The counter is not wound back when a surface goes, so a late call with a destroyed id finds
    // nothing rather than a newer surface.
    const SurfaceId id = m_next++;
    SurfaceState& s = m_surfaces[id];
    s.hints = hints;
    s.frame = frame;
    // A negative width or height counts as 0 and gives an empty buffer. Each side is widened
    // before the multiplication, which keeps the product out of int.
    s.pixels.assign(static_cast<std::size_t>(std::max(0, frame.width())) *
                        static_cast<std::size_t>(std::max(0, frame.height())),
                    0);
    m_order.push_back(id);
    return id;
}

void HeadlessBackend::destroySurface(SurfaceId id) {
    // Both containers lose the id together: stacking() uses at(), which would throw for an id left
    // in m_order alone.
    m_surfaces.erase(id);
    std::erase(m_order, id);
    // A grab or move left on the destroyed surface would go on drawing pointer events to its id.
    // They are dropped before noteSurfacesChanged(), which does nothing while one is in force.
    if (m_grab == id)
        m_grab = NoSurface;
    if (m_moving && m_moving->id == id)
        m_moving.reset();
    if (m_inputGrab == id)
        m_inputGrab = NoSurface;
    noteSurfacesChanged();
}

void HeadlessBackend::setPrimaryText(const std::string& utf8) {
    // As on X11, an empty text leaves the selection without an owner.
    if (utf8.empty())
        m_primary.reset();
    else
        m_primary = utf8;
}

void HeadlessBackend::grabInput(SurfaceId id, bool grab) {
    // A later grab replaces an earlier one, and a surface can release only its own: if A grabs,
    // then B, a release by A changes nothing. Grabbing for an unknown id is ignored.
    if (grab && m_surfaces.count(id))
        m_inputGrab = id;
    else if (!grab && m_inputGrab == id)
        m_inputGrab = NoSurface;
}

void HeadlessBackend::configure(SurfaceId id, Box frame, bool shown, bool raise) {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end())
        return;
    SurfaceState& s = it->second;
    // A mere move keeps the pixels. A new size discards them and starts from zero, as rows of the
    // old width would not fit the new one; the content returns with the next present().
    if (frame.width() != s.frame.width() || frame.height() != s.frame.height())
        s.pixels.assign(static_cast<std::size_t>(std::max(0, frame.width())) *
                            static_cast<std::size_t>(std::max(0, frame.height())),
                        0);
    s.frame = frame;
    if (shown && !s.shapedWhenFirstShown) {
        s.shapedWhenFirstShown = s.shaped && !s.shape.empty();
        s.frameWhenFirstShown = frame;
    }
    s.shown = shown;
    // The end of m_order is the top of the surface's own layer. stacking() separates the layers,
    // so raising a normal surface does not put it over a topmost one.
    if (raise) {
        std::erase(m_order, id);
        m_order.push_back(id);
    }
    // Comes last because it hit-tests with the new frame, visibility and order.
    noteSurfacesChanged();
}

void HeadlessBackend::setTitle(SurfaceId id, const std::string& utf8) {
    if (auto it = m_surfaces.find(id); it != m_surfaces.end())
        it->second.hints.title = utf8;
}

void HeadlessBackend::setIcon(SurfaceId id, std::span<const IconImage> images) {
    if (auto it = m_surfaces.find(id); it != m_surfaces.end())
        it->second.icon.assign(images.begin(), images.end());
}

void HeadlessBackend::setModal(SurfaceId id, bool modal) {
    if (auto it = m_surfaces.find(id); it != m_surfaces.end())
        it->second.modal = modal;
}

// NoSurface asks for the extents set for all decorated surfaces, which are empty when none were
// set.
std::optional<Box> HeadlessBackend::frameExtents(SurfaceId id) {
    if (id == NoSurface)
        return m_frameExtents;
    return frameOf(id);
}

std::optional<Box> HeadlessBackend::frameOf(SurfaceId id) const {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end() || !it->second.hints.decorated)
        return std::nullopt;
    // Extents given to setFrameExtents() win over the insets in the surface's own hints.
    return m_frameExtents ? *m_frameExtents : it->second.hints.frameInsets;
}

void HeadlessBackend::setFrameExtents(std::optional<Box> extents) {
    // Stored before the loop, because frameOf() reads it for the events. After a reset to nullopt
    // each event therefore carries the surface's own insets. The dereference below holds since the
    // surface is known and decorated.
    m_frameExtents = extents;
    for (const auto& [id, s] : m_surfaces)
        if (s.hints.decorated) {
            Event e;
            e.kind = EventKind::FrameChanged;
            e.surface = id;
            e.area = *frameOf(id);
            m_events.push_back(e);
        }
}

void HeadlessBackend::setTopmost(SurfaceId id, bool topmost) {
    if (auto it = m_surfaces.find(id); it != m_surfaces.end())
        it->second.hints.topmost = topmost;
}

void HeadlessBackend::setShape(SurfaceId id, bool shaped, const ShapeSource& shape) {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end())
        return;
    // The flag and the boxes are separate: shaped with no boxes leaves no point to hit and no
    // pixels to draw, while unshaped ignores the boxes and takes the whole frame.
    it->second.shaped = shaped;
    it->second.shape.resize(shape.size());
    shape.read(0, it->second.shape);
    ++it->second.shapeChanges;
    noteSurfacesChanged();
}

void HeadlessBackend::setBlend(SurfaceId id, bool blend, const ShapeSource& visible) {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end())
        return;
    SurfaceState& s = it->second;
    // Blending takes effect only while compositing is on. Otherwise the sizes below become 0 and
    // both lists are emptied, whatever the caller passed.
    s.blended = blend && m_composites;
    s.visible.assign(s.blended ? visible.size() : 0, Box{});
    visible.read(0, s.visible);
    // Starts at zero alpha throughout; present() fills in the dirty parts.
    s.alpha.assign(s.blended ? s.pixels.size() : 0, 0);
}

void HeadlessBackend::setCompositing(bool on) {
    if (on == m_composites)
        return;
    m_composites = on;
    // Done for either direction of the switch. Turning compositing on brings no blend back: a
    // surface is blended again only after a new setBlend() call.
    for (auto& [id, s] : m_surfaces) {
        s.blended = false;
        s.visible.clear();
        s.alpha.clear();
    }
    Event changed;
    changed.kind = EventKind::CompositingChanged;
    m_events.push_back(changed);
}

void HeadlessBackend::present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) {
    auto it = m_surfaces.find(id);
    if (it == m_surfaces.end() || !pixels.pixels)
        return;
    SurfaceState& s = it->second;
    // The copy covers what the frame and the view have in common: a frame 100 wide and a view 80
    // wide give columns 0 to 79, and the rest keeps its old pixels.
    const int w = std::min(s.frame.width(), pixels.width);
    const int h = std::min(s.frame.height(), pixels.height);
    for (const Box& d : dirty) {
        // Clips the dirty box to that common part: -5..30 with w = 20 becomes 0..20. A box wholly
        // outside can end up with x1 >= x2, which must not reach std::copy as a range.
        const int x1 = std::max(0, d.left), x2 = std::min(w, d.right);
        for (int y = std::max(0, d.top); y < std::min(h, d.bottom); ++y)
            if (x1 < x2)
                std::copy(pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride + x1,
                          pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride + x2,
                          s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.frame.width() + x1);
        // configure() resizes the pixels but not the alpha, so after a change of size the two can
        // differ until setBlend() is called again. Indexing the alpha then could run past its end.
        if (!s.blended || s.alpha.size() != s.pixels.size())
            continue;
        // A view without alpha counts as opaque. Source rows are alphaStride apart, the stored
        // ones a frame width.
        for (int y = std::max(0, d.top); y < std::min(h, d.bottom); ++y)
            for (int x = x1; x < x2; ++x)
                s.alpha[static_cast<std::size_t>(y) * s.frame.width() + x] =
                    pixels.alpha
                        ? pixels.alpha[static_cast<std::ptrdiff_t>(y) * pixels.alphaStride + x]
                        : 255;
    }
    // Counts calls, even with no dirty box; those turned away at the top are not counted.
    ++s.presents;
}

// With events queued, the deadline given to pollWatches() is the present moment, so descriptors
// are looked at but not waited for. With no watches, events or deadline the call returns an empty
// list at once.
std::vector<Event>
HeadlessBackend::wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                      std::span<DescriptorWatch> watches) {
    // Nothing of the display's arrives on its own here: injected input is already queued. A
    // real-time wait for a deadline sleeps, so a program on the headless display with the real
    // clock keeps its pace; the caller's descriptors, which are real, end it as they get ready.
    if (!watches.empty())
        pollWatches(watches, m_events.empty() ? deadline : std::chrono::steady_clock::now());
    else if (m_events.empty() && deadline)
        std::this_thread::sleep_until(*deadline);
    std::vector<Event> out(m_events.begin(), m_events.end());
    m_events.clear();
    return out;
}

// Null for an unknown id. The pointer leads into m_surfaces and must not be kept past
// destroySurface().
const HeadlessBackend::SurfaceState* HeadlessBackend::surface(SurfaceId id) const {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

std::vector<SurfaceId> HeadlessBackend::stacking() const {
    // The topmost layer always lies above the normal one; within a layer, the raise order.
    std::vector<SurfaceId> out;
    // Two passes over the raise order, bottom first: a menu 1 followed by normal surfaces 2 and 3
    // comes out as 2, 3, 1. Hidden surfaces are left out.
    for (bool top : {false, true})
        for (SurfaceId id : m_order) {
            const SurfaceState& s = m_surfaces.at(id);
            // Menus and tooltips belong to the upper layer even without the topmost hint.
            const bool above = s.hints.topmost || s.hints.role == SurfaceRole::Menu ||
                               s.hints.role == SurfaceRole::Tooltip;
            if (s.shown && above == top)
                out.push_back(id);
        }
    return out;
}

bool HeadlessBackend::inShape(const SurfaceState& s, int x, int y) const {
    // Shape boxes are relative to the frame's top left corner: with the frame at left 100, x = 105
    // is tested as 5. Right and bottom edges are exclusive.
    const int lx = x - s.frame.left, ly = y - s.frame.top;
    if (lx < 0 || ly < 0 || lx >= s.frame.width() || ly >= s.frame.height())
        return false;
    if (!s.shaped)
        return true;
    return std::any_of(s.shape.begin(), s.shape.end(), [&](const Box& b) {
        return lx >= b.left && lx < b.right && ly >= b.top && ly < b.bottom;
    });
}

SurfaceId HeadlessBackend::surfaceAt(int x, int y) const {
    // Searched from the top down; a point in a hole of a shaped surface falls through to the one
    // below.
    const auto order = stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (inShape(m_surfaces.at(*it), x, y))
            return *it;
    return NoSurface;
}

bool HeadlessBackend::beginSystemMove(SurfaceId id, int x, int y, int button) {
    auto it = m_surfaces.find(id);
    // The button must be held now, as its release is what ends the move. The range test comes
    // before the shift, which a button of 0 would make negative.
    if (!m_movesWindows || it == m_surfaces.end() || button < 1 || button > 3 ||
        !(m_buttons & (1u << (button - 1))))
        return false;
    m_moving = Moving{id, button, x, y, it->second.frame};
    return true;
}

// The surface stays where the move has brought it; held buttons and the button grab are not
// touched.
void HeadlessBackend::cancelSystemMove(SurfaceId id) {
    if (m_moving && m_moving->id == id)
        m_moving.reset();
}

void HeadlessBackend::setClipboardText(const std::string& utf8) {
    // As on X11, an empty text leaves the clipboard without an owner.
    if (utf8.empty())
        m_clipboard.reset();
    else
        m_clipboard = utf8;
}

void HeadlessBackend::pointerEvent(EventKind kind, int button, int x, int y) {
    // Kept in every case, also during a move, for noteSurfacesChanged() to test later.
    m_pointerX = x;
    m_pointerY = y;
    if (m_moving) {
        // The move has the pointer: the program hears of it only through Moved events.
        if (kind == EventKind::ButtonPress)
            m_buttons |= 1u << (button - 1);
        else if (kind == EventKind::ButtonRelease)
            m_buttons &= ~(1u << (button - 1));
        auto it = m_surfaces.find(m_moving->id);
        if (kind == EventKind::PointerMove && it != m_surfaces.end()) {
            // The offset is taken from where the move began and added to the starting frame, so
            // steps do not accumulate: begun at (50, 50) and now at (70, 45), a frame at (100,
            // 100) lands on (120, 95).
            const int dx = x - m_moving->x, dy = y - m_moving->y;
            const Box& b = m_moving->start;
            it->second.frame = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
            Event moved;
            moved.kind = EventKind::Moved;
            moved.surface = m_moving->id;
            moved.area = it->second.frame;
            moved.time = (m_time += 10);
            m_events.push_back(moved);
        }
        // Releasing another button only updates m_buttons; the move goes on.
        if (kind == EventKind::ButtonRelease && button == m_moving->button) {
            // The move gives the pointer back; as on X, the surface under it hears that the
            // pointer came in, with the buttons now held.
            m_moving.reset();
            // The press before the move may have set this grab, and its release did not pass
            // through the normal path that clears it.
            if (m_buttons == 0)
                m_grab = NoSurface;
            // m_moving is empty by now, so this call takes the normal path and goes no deeper.
            pointerEvent(EventKind::PointerMove, 0, x, y);
        }
        return;
    }
    Event e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.time = (m_time += 10);
    // A pressed button grabs the pointer for the surface it was pressed on, as X does.
    e.surface = m_inputGrab != NoSurface ? m_inputGrab
                : m_grab != NoSurface    ? m_grab
                                         : surfaceAt(x, y);
    if (kind == EventKind::ButtonPress) {
        // Only the first button down picks the grabbing surface; further ones join that grab.
        if (m_buttons == 0)
            m_grab = e.surface;
        // Button 1 is bit 0 and button 3 is bit 2, so 1 and 3 held together give 5.
        m_buttons |= 1u << (button - 1);
    } else if (kind == EventKind::ButtonRelease) {
        // e.surface was chosen above, so the release still goes to the grabbing surface although
        // the grab ends here.
        m_buttons &= ~(1u << (button - 1));
        if (m_buttons == 0)
            m_grab = NoSurface;
    }
    // The state after this event: a press includes its own button, and the release of the last one
    // reports 0.
    e.buttons = m_buttons;
    // A press or release on no surface queues nothing, though m_buttons has changed.
    if (e.surface != NoSurface) {
        m_events.push_back(e);
    } else if (kind == EventKind::PointerMove && m_pointerOver != NoSurface) {
        // Off every surface: the window system hears once that the pointer went away.
        e.kind = EventKind::PointerLeave;
        m_events.push_back(e);
    }
    // During a grab this is the grabbing surface even with the pointer outside it, so a leave can
    // still be reported once the grab is over.
    if (kind == EventKind::PointerMove)
        m_pointerOver = e.surface;
}

void HeadlessBackend::noteSurfacesChanged() {
    // As X reports the pointer crossing out of a window that moved, shrank or went from under
    // it: a resting pointer left on no surface is reported once, as a move off every one is. A
    // grab keeps the pointer where it is.
    if (m_pointerOver == NoSurface || m_grab != NoSurface || m_inputGrab != NoSurface || m_moving ||
        surfaceAt(m_pointerX, m_pointerY) != NoSurface)
        return;
    Event e;
    e.kind = EventKind::PointerLeave;
    e.x = m_pointerX;
    e.y = m_pointerY;
    e.buttons = m_buttons;
    e.time = (m_time += 10);
    m_events.push_back(e);
    // Cleared so that further surface changes do not report the same leave again.
    m_pointerOver = NoSurface;
}

void HeadlessBackend::movePointer(int x, int y) {
    pointerEvent(EventKind::PointerMove, 0, x, y);
}
void HeadlessBackend::pressButton(int button, int x, int y) {
    pointerEvent(EventKind::ButtonPress, button, x, y);
}
void HeadlessBackend::releaseButton(int button, int x, int y) {
    pointerEvent(EventKind::ButtonRelease, button, x, y);
}
void HeadlessBackend::click(int button, int x, int y) {
    // Both events are queued before the program sees either, so by the time it handles the press
    // the button is already up and beginSystemMove() refuses.
    pressButton(button, x, y);
    releaseButton(button, x, y);
}

void HeadlessBackend::pressKey(int key, const std::string& text) {
    Event e;
    e.kind = EventKind::KeyPress;
    // Keys follow the input grab alone, not the pointer; without a grab the event names NoSurface.
    e.surface = m_inputGrab;
    e.key = key;
    // A key pressed again without a release counts as a repeat and is listed once, so one
    // releaseKey() ends it.
    e.repeat = std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end();
    e.text = text;
    e.time = (m_time += 10);
    if (!e.repeat)
        m_keysDown.push_back(key);
    m_events.push_back(e);
}

void HeadlessBackend::releaseKey(int key) {
    Event e;
    e.kind = EventKind::KeyRelease;
    e.surface = m_inputGrab;
    e.key = key;
    e.time = (m_time += 10);
    // A key that was not down still gets its release event; the erase then finds nothing.
    std::erase(m_keysDown, key);
    m_events.push_back(e);
}

void HeadlessBackend::typeText(const std::string& utf8) {
    // One character at a time; ASCII letters and digits on their own keys, with Shift for
    // capitals, anything else on a key of no particular code, as an input method would type it.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        // The lead byte tells the length of the UTF-8 character: 0xC3 starts one of 2 bytes, 0xE2
        // one of 3. A stray continuation byte is taken alone.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // substr stops at the end of the text, so a character cut short gives the bytes there are.
        const std::string ch = utf8.substr(i, length);
        i += length;
        int key = vk::Packet;
        bool shift = false;
        if (lead >= 'a' && lead <= 'z') {
            // 'c' gives KeyA + 2. A capital gives the same key, and its case shows in the text and
            // in Shift.
            key = vk::KeyA + (lead - 'a');
        } else if (lead >= 'A' && lead <= 'Z') {
            key = vk::KeyA + (lead - 'A');
            shift = true;
        } else if (lead >= '0' && lead <= '9') {
            key = vk::Key0 + (lead - '0');
        } else if (lead == ' ') {
            key = vk::Space;
        }
        if (shift)
            pressKey(vk::Shift);
        pressKey(key, ch);
        releaseKey(key);
        if (shift)
            releaseKey(vk::Shift);
    }
}

void HeadlessBackend::setDropTarget(SurfaceId id, bool accepts) {
    if (auto it = m_surfaces.find(id); it != m_surfaces.end())
        it->second.dropTarget = accepts;
}

bool HeadlessBackend::dropFiles(int x, int y, std::vector<std::string> paths) {
    // Grabs play no part in a drop. The topmost surface at the point decides, and one that refuses
    // does not pass the files on to a surface below.
    const SurfaceId id = surfaceAt(x, y);
    if (id == NoSurface || !m_surfaces.at(id).dropTarget)
        return false;
    Event e;
    e.kind = EventKind::Drop;
    e.surface = id;
    e.x = x;
    e.y = y;
    e.time = (m_time += 10);
    e.paths = std::move(paths);
    m_events.push_back(std::move(e));
    return true;
}

// Only asks: the surface stays until destroySurface(). The id is not checked.
void HeadlessBackend::requestClose(SurfaceId id) {
    Event e;
    e.kind = EventKind::CloseRequest;
    e.surface = id;
    m_events.push_back(e);
}

void HeadlessBackend::expose(SurfaceId id, Box area) {
    Event e;
    e.kind = EventKind::Expose;
    e.surface = id;
    e.area = area;
    m_events.push_back(e);
}

void HeadlessBackend::endSession() {
    Event e;
    e.kind = EventKind::EndSession;
    m_events.push_back(e);
}

void HeadlessBackend::sessionRequest(EventKind kind) {
    Event e;
    e.kind = kind;
    m_events.push_back(e);
}

std::vector<std::uint32_t> HeadlessBackend::composite() const {
    const int w = m_facts.width, h = m_facts.height;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                      DesktopColour);
    // Painted from the bottom up, later surfaces replacing earlier pixels; the alpha plays no
    // part.
    for (SurfaceId id : stacking()) {
        const SurfaceState& s = m_surfaces.at(id);
        auto copyBox = [&](Box b) {
            // Clipped twice, to the surface's buffer and then to the screen: at left = -10 the
            // columns 0 to 9 are skipped and column 10 lands on screen column 0.
            for (int y = std::max(b.top, 0); y < std::min(b.bottom, s.frame.height()); ++y) {
                const int sy = s.frame.top + y;
                if (sy < 0 || sy >= h)
                    continue;
                for (int x = std::max(b.left, 0); x < std::min(b.right, s.frame.width()); ++x) {
                    const int sx = s.frame.left + x;
                    if (sx >= 0 && sx < w)
                        screen[static_cast<std::size_t>(sy) * w + sx] =
                            s.pixels[static_cast<std::size_t>(y) * s.frame.width() + x];
                }
            }
        };
        // The frame's fill covers the surface's own area too, so it has to come before the pixels.
        if (s.hints.decorated)
            drawFrame(screen, s);
        if (s.shaped)
            for (const Box& b : s.shape)
                copyBox(b);
        else
            copyBox({0, 0, s.frame.width(), s.frame.height()});
    }
    return screen;
}

// A window manager's frame, flat: the edges, a title bar filling the top, and on it the title as
// a bar per letter (snapshots show where a title is and how long, not its letters).
void HeadlessBackend::drawFrame(std::vector<std::uint32_t>& screen, const SurfaceState& s) const {
    const Box in = m_frameExtents ? *m_frameExtents : s.hints.frameInsets;
    // The sides of `in` are thicknesses, not coordinates: left 4 and top 24 around a frame at
    // (100, 100) put the outer corner at (96, 76).
    const Box outer{s.frame.left - in.left, s.frame.top - in.top, s.frame.right + in.right,
                    s.frame.bottom + in.bottom};
    auto fill = [&](Box b, std::uint32_t colour) {
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, m_facts.height); ++y)
            for (int x = std::max(b.left, 0); x < std::min(b.right, m_facts.width); ++x)
                screen[static_cast<std::size_t>(y) * m_facts.width + x] = colour;
    };
    fill(outer, FrameColour);
    // The narrowest of these sides is left as a border around the title bar. In that example, with
    // right also 4, the bar runs from y = 80 down to the surface at 100.
    const int edge = std::min({in.left, in.right, in.top});
    const Box bar{outer.left + edge, outer.top + edge, outer.right - edge, s.frame.top};
    fill(bar, CaptionColour);
    constexpr int letterWidth = 5;
    constexpr int letterStep = 7;
    // The letters take the middle half of the bar: 80 to 100 gives 85 to 95.
    const int letterTop = bar.top + bar.height() / 4;
    const int letterBottom = bar.bottom - bar.height() / 4;
    int x = bar.left + 4;
    for (char c : s.hints.title) {
        // Stops before a letter that would enter the 4 pixel margin on the right, so none is drawn
        // in part.
        if (x + letterWidth > bar.right - 4)
            break;
        if (c != ' ')
            fill({x, letterTop, x + letterWidth, letterBottom}, TitleColour);
        x += letterStep;
    }
}

std::uint32_t HeadlessBackend::pixelAt(int x, int y) const {
    const auto order = stacking();
    // The first hit from the top is read straight from its buffer. Frames are not seen here: a
    // point on a title bar gives what lies beneath it, where composite() has the frame's colour.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const SurfaceState& s = m_surfaces.at(*it);
        if (inShape(s, x, y))
            return s.pixels[static_cast<std::size_t>(y - s.frame.top) * s.frame.width() +
                            (x - s.frame.left)];
    }
    return DesktopColour;
}

bool HeadlessBackend::writePng(const std::string& path) const {
    // Held in a local because the image passed on points into it. Rows are packed, so the width
    // serves as the stride too.
    const auto screen = composite();
    return display::writePng(path, {screen.data(), m_facts.width, m_facts.height, m_facts.width});
}

void HeadlessBackend::setScreen(const ScreenFacts& facts) {
    // Surfaces keep their frames, even those now off the screen; the event only says that the
    // facts changed.
    m_facts = facts;
    Event e;
    e.kind = EventKind::ScreenChanged;
    m_events.push_back(e);
}

} // namespace display
