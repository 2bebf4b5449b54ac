// The seat's keyboard as the window system's key events and focus. Each wl_keyboard event goes to
// the XkbKeyboard member its table names (docs/window-system.md, "Keys and menus"): the keymap,
// the modifiers, the repeat rate, the surface the keys go to, and each key, which comes back as
// the KeyPress or KeyRelease the X11 back end makes for the same key. A held key repeats from
// the back end's single wait (pushKeyRepeat after each). The keyboard on a toplevel is its focus
// (FocusIn, FocusOut), as X11's input focus is; a menu's popup takes the keys while it grabs
// them without being activated, as an X11 menu's grab does.
#include "platform/display/wayland/WaylandBackend.h"

#include <unistd.h>

namespace display::wayland {

const wl_keyboard_listener WaylandBackend::keyboardListener = {
    // keymap
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        auto* self = static_cast<WaylandBackend*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            self->m_keys.setKeymap(fd, size); // closes fd
        else
            close(fd);
    },
    // enter: the keys already down send nothing, as on X11
    [](void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
        static_cast<WaylandBackend*>(data)->onKeyboardEnter(serial, surface);
    },
    // leave
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
        static_cast<WaylandBackend*>(data)->onKeyboardLeave(surface);
    },
    // key
    [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
       std::uint32_t state) {
        static_cast<WaylandBackend*>(data)->onKey(serial, time, key, state);
    },
    // modifiers
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
       std::uint32_t locked, std::uint32_t group) {
        static_cast<WaylandBackend*>(data)->m_keys.setModifiers(depressed, latched, locked, group);
    },
    // repeat_info
    [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        static_cast<WaylandBackend*>(data)->m_keys.setRepeat(rate, delay);
    },
};

void WaylandBackend::bindKeyboard() {
    m_keyboard = wl_seat_get_keyboard(m_seat);
    wl_keyboard_add_listener(m_keyboard, &keyboardListener, this);
}

void WaylandBackend::releaseKeyboard() {
    if (!m_keyboard)
        return;
    onKeyboardLeave(nullptr);
    if (wl_keyboard_get_version(m_keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(m_keyboard);
    else
        wl_keyboard_destroy(m_keyboard);
    m_keyboard = nullptr;
}

void WaylandBackend::onKeyboardEnter(std::uint32_t serial, wl_surface* surface) {
    m_keySerial = serial;
    const SurfaceId id = idOf(surface);
    if (id == m_keyboardSurface && id != NoSurface)
        return;
    m_keyboardSurface = id;
    m_keys.enter(id);
    // sway leaves the surface and enters it again when another keyboard of the seat starts
    // typing (a virtual one comes or goes): the focus stays where it was.
    if (!m_pending.empty() && m_pending.back().kind == EventKind::FocusOut &&
        m_pending.back().surface == id) {
        m_pending.pop_back();
        return;
    }
    if (const Surface* s = find(id); s && s->role == Role::Toplevel)
        push(eventAt(EventKind::FocusIn, id));
}

void WaylandBackend::onKeyboardLeave(wl_surface*) {
    // The surface may be gone already (a destroyed surface's leave names none): the keyboard
    // leaves the one it was on.
    const SurfaceId id = m_keyboardSurface;
    m_keyboardSurface = NoSurface;
    m_keys.leave();
    if (const Surface* s = find(id); s && s->role == Role::Toplevel)
        push(eventAt(EventKind::FocusOut, id));
}

void WaylandBackend::onKey(std::uint32_t serial, std::uint32_t time, std::uint32_t key,
                           std::uint32_t state) {
    m_keySerial = serial;
    m_inputSerial = serial; // a selection set in answer to the key takes it
    if (std::optional<Event> event = m_keys.key(time, key, state == WL_KEYBOARD_KEY_STATE_PRESSED))
        pushKey(std::move(*event));
}

void WaylandBackend::pushKeyRepeat() {
    if (std::optional<Event> event = m_keys.repeat())
        pushKey(std::move(*event));
}

void WaylandBackend::pushKey(Event event) {
    // Where the pointer is, as X11's key events say.
    event.x = m_pointerX;
    event.y = m_pointerY;
    push(event);
}

} // namespace display::wayland
