// The seat's pointer as the window system's pointer events. The compositor gives positions on the
// surface under the pointer; the screen position is that surface's position as the compositor
// has applied it (Surface::applied, which a move's commit changes only once the compositor has
// taken it) plus the position on it. While a button is held the compositor keeps sending to the
// surface it was pressed on, wherever the pointer goes: the implicit grab the window system's
// drags and capture rely on. Then the position is the press's plus the relative motion since
// (zwp_relative_pointer_v1), as a drag moves the surface under the pointer, in the pixels of the
// surface pressed on (a dialog's at scale 2 are half a logical pixel each). Moves are pushed at
// the end of their pointer frame, when both motions of it are in. The cursor is the theme's
// arrow (XCURSOR_THEME, XCURSOR_SIZE).
#include "platform/display/wayland/WaylandBackend.h"

#include <linux/input-event-codes.h>

#include <cmath>
#include <cstdlib>

namespace display::wayland {

namespace {

constexpr int DefaultCursorSize = 24;

// The window system's button numbers: 1 left, 2 middle, 3 right; 0 for the others.
int buttonNumber(std::uint32_t code) {
    switch (code) {
    case BTN_LEFT:
        return 1;
    case BTN_MIDDLE:
        return 2;
    case BTN_RIGHT:
        return 3;
    default:
        return 0;
    }
}

} // namespace

const wl_seat_listener WaylandBackend::seatListener = {
    // capabilities: the pointer here, the keyboard in KeyboardInput.cpp
    [](void* data, wl_seat*, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandBackend*>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !self->m_pointer)
            self->bindPointer();
        else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && self->m_pointer)
            self->releasePointer();
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !self->m_keyboard)
            self->bindKeyboard();
        else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && self->m_keyboard)
            self->releaseKeyboard();
    },
    // name
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener WaylandBackend::pointerListener = {
    // enter
    [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
       wl_fixed_t y) { static_cast<WaylandBackend*>(data)->onEnter(serial, surface, x, y); },
    // leave
    [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
        static_cast<WaylandBackend*>(data)->onLeave(surface);
    },
    // motion
    [](void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandBackend*>(data)->onMotion(time, x, y);
    },
    // button
    [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
       std::uint32_t state) {
        static_cast<WaylandBackend*>(data)->onButton(serial, time, button, state);
    },
    // axis: the wheel, which the window system has no use for (as on X11)
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    // frame
    [](void* data, wl_pointer*) { static_cast<WaylandBackend*>(data)->onFrame(); },
    // axis_source, axis_stop, axis_discrete
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    nullptr, // axis_value120: of a later version than the one bound
};

const zwp_relative_pointer_v1_listener WaylandBackend::relativeListener = {
    [](void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t, wl_fixed_t dx,
       wl_fixed_t dy, wl_fixed_t,
       wl_fixed_t) { static_cast<WaylandBackend*>(data)->onRelativeMotion(dx, dy); },
};

void WaylandBackend::bindPointer() {
    m_pointer = wl_seat_get_pointer(m_seat);
    wl_pointer_add_listener(m_pointer, &pointerListener, this);
    if (m_relativePointers) {
        m_relative =
            zwp_relative_pointer_manager_v1_get_relative_pointer(m_relativePointers, m_pointer);
        zwp_relative_pointer_v1_add_listener(m_relative, &relativeListener, this);
    }
}

void WaylandBackend::releasePointer() {
    if (!m_pointer)
        return;
    if (m_relative)
        zwp_relative_pointer_v1_destroy(m_relative);
    m_relative = nullptr;
    if (wl_pointer_get_version(m_pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(m_pointer);
    else
        wl_pointer_destroy(m_pointer);
    m_pointer = nullptr;
    m_pointerSurface = NoSurface;
}

void WaylandBackend::onEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y) {
    m_pointerSurface = idOf(surface);
    m_enterSerial = serial;
    m_inputSerial = serial;
    if (m_data)
        m_data->onPointerSerial(serial);
    m_held = false; // a new surface under the pointer: no press of ours is held
    m_buttons = 0;
    setCursor();
    onMotion(0, x, y);
    pushMove();
}

void WaylandBackend::onLeave(wl_surface* surface) {
    const SurfaceId id = idOf(surface);
    if (id != m_pointerSurface && id != NoSurface)
        return;
    m_pointerSurface = NoSurface;
    Event leave = eventAt(EventKind::PointerLeave, id, m_pointerX, m_pointerY);
    leave.buttons = m_buttons;
    push(leave);
}

void WaylandBackend::onMotion(std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    Surface* surface = find(m_pointerSurface);
    if (!surface)
        return;
    m_localX = wl_fixed_to_double(x);
    m_localY = wl_fixed_to_double(y);
    m_moveTime = time;
    m_movePending = true;
    if (wl_pointer_get_version(m_pointer) < WL_POINTER_FRAME_SINCE_VERSION)
        onFrame();
}

void WaylandBackend::onRelativeMotion(wl_fixed_t dx, wl_fixed_t dy) {
    // The motion is logical; on a window laid out at a scale the pointer crosses as many more of
    // its pixels, as positions on it are its origin plus its pixels.
    const Surface* surface = find(m_pointerSurface);
    if (!m_held || !surface)
        return;
    m_heldX += toPixels(*surface, wl_fixed_to_double(dx));
    m_heldY += toPixels(*surface, wl_fixed_to_double(dy));
}

void WaylandBackend::onFrame() {
    if (m_movePending)
        pushMove();
}

void WaylandBackend::pushMove() {
    m_movePending = false;
    const Surface* surface = find(m_pointerSurface);
    if (!surface)
        return;
    if (m_held && m_relative) {
        m_pointerX = static_cast<int>(std::floor(m_heldX));
        m_pointerY = static_cast<int>(std::floor(m_heldY));
    } else {
        m_pointerX =
            surface->applied.left + static_cast<int>(std::floor(toPixels(*surface, m_localX)));
        m_pointerY =
            surface->applied.top + static_cast<int>(std::floor(toPixels(*surface, m_localY)));
    }
    Event move = eventAt(EventKind::PointerMove, m_pointerSurface, m_pointerX, m_pointerY);
    move.buttons = m_buttons;
    move.time = m_moveTime;
    push(move);
}

void WaylandBackend::onButton(std::uint32_t serial, std::uint32_t time, std::uint32_t code,
                              std::uint32_t state) {
    m_pressSerial = serial; // a popup's grab takes the serial of the latest button event
    m_inputSerial = serial;
    if (m_data)
        m_data->onPointerSerial(serial);
    const int button = buttonNumber(code);
    if (!button || m_pointerSurface == NoSurface)
        return;
    if (m_movePending)
        pushMove(); // the way there first
    const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
    const unsigned bit = 1u << (button - 1);
    if (const Surface* surface = find(m_pointerSurface); press && !m_buttons && surface) {
        m_held = true;
        m_heldX = surface->applied.left + toPixels(*surface, m_localX);
        m_heldY = surface->applied.top + toPixels(*surface, m_localY);
    }
    // `buttons` is the state after the event, as the window system's messages report it.
    m_buttons = press ? m_buttons | bit : m_buttons & ~bit;
    if (!m_buttons)
        m_held = false;
    if (press)
        m_lastPressSurface = m_pointerSurface;
    Event out = eventAt(press ? EventKind::ButtonPress : EventKind::ButtonRelease, m_pointerSurface,
                        m_pointerX, m_pointerY);
    out.button = button;
    out.buttons = m_buttons;
    out.modifiers = m_keys.modifiers();
    out.time = time;
    push(out);
}

void WaylandBackend::setCursor() {
    if (!m_pointer)
        return;
    const Surface* under = find(m_pointerSurface);
    const int scale = under ? std::max(under->outputScale, 1) : 1;
    if (!m_cursorTheme || m_cursorScale != scale) {
        if (m_cursorTheme)
            wl_cursor_theme_destroy(m_cursorTheme);
        int size = DefaultCursorSize;
        if (const char* s = std::getenv("XCURSOR_SIZE"); s && std::atoi(s) > 0)
            size = std::atoi(s);
        const char* theme = std::getenv("XCURSOR_THEME");
        m_cursorTheme =
            wl_cursor_theme_load(theme && *theme ? theme : nullptr, size * scale, m_shm);
        m_cursorScale = scale;
    }
    wl_cursor* cursor = nullptr;
    if (m_cursorTheme) {
        cursor = wl_cursor_theme_get_cursor(m_cursorTheme, "left_ptr");
        if (!cursor)
            cursor = wl_cursor_theme_get_cursor(m_cursorTheme, "default");
    }
    if (!cursor || cursor->image_count == 0) {
        // No theme to be found: the compositor's own cursor stays.
        return;
    }
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    if (!m_cursorSurface)
        m_cursorSurface = wl_compositor_create_surface(m_compositor);
    wl_surface_set_buffer_scale(m_cursorSurface, scale);
    wl_surface_attach(m_cursorSurface, buffer, 0, 0);
    wl_surface_damage(m_cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(m_cursorSurface);
    wl_pointer_set_cursor(m_pointer, m_enterSerial, m_cursorSurface,
                          static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
}

} // namespace display::wayland
