// The keyboard of a display that hands its clients an XKB keymap and the state of the modifiers
// (Wayland's wl_keyboard), over libxkbcommon: from the keymap, the modifiers and a key's
// press or release to the Event the X11 back end makes for the same key symbol (the virtual-key
// code from KeysymKeys.h, the modifiers, the typed UTF-8 text), dead keys and Multi_key
// sequences through the compose table of the user's locale, and the key repeat the display
// leaves to its clients (KeyRepeat.h). No display protocol here: the back end calls one member
// for each keyboard event it gets, as the comments say, and puts the events it returns in its
// queue.
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/xkb/KeyRepeat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace display::xkb {

class XkbKeyboard {
public:
    using Clock = KeyRepeat::Clock;

    // A keyboard with no keymap yet, composing with the compose table of `locale` (the user's
    // by default), read when a surface first takes the keyboard; without a table for the
    // locale, keys type what the keymap alone gives.
    explicit XkbKeyboard(std::string locale = userLocale());
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // The locale of the user's character type: LC_ALL, else LC_CTYPE, else LANG (the first set
    // and not empty), else "C".
    static std::string userLocale();

    // wl_keyboard.keymap of the XKB text format: the keymap is the first `size` bytes of `fd`
    // (up to a NUL), mapped private and read-only. Takes `fd` and closes it. A keymap that
    // cannot be read (size 0 or above a few MiB, an fd shorter than `size` or that cannot be
    // mapped) or does not compile is refused: false, and the keyboard keeps the keymap it had.
    // The back end closes the fd of a keymap of another format itself.
    bool setKeymap(int fd, std::uint32_t size);
    // The same from the keymap's text.
    bool setKeymap(std::string_view text);
    bool hasKeymap() const { return m_keymap != nullptr; }

    // wl_keyboard.modifiers.
    void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // The modifiers held as Event::modifiers says (shift, control, alt), for the pointer's
    // events too.
    unsigned modifiers() const;

    // wl_keyboard.repeat_info.
    void setRepeat(std::int32_t rate, std::int32_t delayMs) { m_repeat.setRate(rate, delayMs); }

    // wl_keyboard.enter: keys go to `surface` from now on (the keys already down send nothing,
    // as on X11). wl_keyboard.leave: to none; a repeat and a compose sequence under way end.
    void enter(SurfaceId surface);
    void leave();
    SurfaceId focus() const { return m_focus; }

    // wl_keyboard.key: the key of evdev code `evdevCode` went down or up at `time` (the
    // display's milliseconds; `now` on the steady clock). The KeyPress or KeyRelease for the
    // focus surface, or none: no surface has the keyboard, no keymap, a key of no code that
    // typed nothing, a press that a compose sequence took. The back end sets x and y (the
    // pointer's position) if it keeps them.
    std::optional<Event> key(std::uint32_t time, std::uint32_t evdevCode, bool pressed,
                             Clock::time_point now = Clock::now());

    // When the held key repeats next, for the back end's wait; none while no key repeats.
    std::optional<Clock::time_point> repeatDeadline() const { return m_repeat.deadline(); }
    // The repeat due at `now`, a KeyPress with repeat set, typed with the modifiers of now.
    std::optional<Event> repeat(Clock::time_point now = Clock::now());

private:
    std::optional<Event> translate(std::uint32_t time, std::uint32_t keycode, bool pressed);
    void openCompose();

    std::string m_locale;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    xkb_compose_table* m_composeTable = nullptr;
    xkb_compose_state* m_compose = nullptr;
    bool m_composeOpened = false; // the table was asked for (none if the locale has none)
    unsigned m_shift = 0, m_control = 0, m_alt = 0; // the modifiers' indices in the keymap
    SurfaceId m_focus = NoSurface;
    KeyRepeat m_repeat;
};

} // namespace display::xkb
