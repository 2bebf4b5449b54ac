// The xkbcommon keyboard (XkbKeyboard.h). The display's modifiers event sets the state; a key's
// own press does not (the display sends the modifiers it changes after it), so a key is looked
// up with the modifiers held before it, as an X key event carries them. Presses go through the
// compose state first, which takes the keys of a sequence and swallows the key that breaks one,
// as Xlib's input method does.
#include "platform/display/xkb/XkbKeyboard.h"

#include "platform/display/KeyCodes.h"
#include "platform/display/KeysymKeys.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>

namespace display::xkb {

namespace {

// A keymap of every layout a user could have is some hundred KiB: more is no keymap.
constexpr std::uint32_t MaxKeymapSize = 4u << 20;
// evdev's key codes are XKB's less the 8 codes X reserves.
constexpr std::uint32_t EvdevOffset = 8;

std::string utf8Of(std::uint32_t keycode, xkb_state* state) {
    std::string text(16, '\0');
    int length = xkb_state_key_get_utf8(state, keycode, text.data(), text.size());
    if (length >= static_cast<int>(text.size())) {
        text.resize(static_cast<std::size_t>(length) + 1);
        length = xkb_state_key_get_utf8(state, keycode, text.data(), text.size());
    }
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

std::string utf8Of(xkb_compose_state* compose) {
    std::string text(16, '\0');
    int length = xkb_compose_state_get_utf8(compose, text.data(), text.size());
    if (length >= static_cast<int>(text.size())) {
        text.resize(static_cast<std::size_t>(length) + 1);
        length = xkb_compose_state_get_utf8(compose, text.data(), text.size());
    }
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

// The key's own symbol: its first level in the first layout, whatever the modifiers.
xkb_keysym_t firstLevelOf(xkb_keymap* keymap, std::uint32_t keycode) {
    const xkb_keysym_t* symbols = nullptr;
    return xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &symbols) > 0 ? symbols[0]
                                                                                 : XKB_KEY_NoSymbol;
}

} // namespace

XkbKeyboard::XkbKeyboard(std::string locale)
    : m_locale(std::move(locale)), m_context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES)) {}

XkbKeyboard::~XkbKeyboard() {
    xkb_compose_state_unref(m_compose);
    xkb_compose_table_unref(m_composeTable);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::string XkbKeyboard::userLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

bool XkbKeyboard::setKeymap(int fd, std::uint32_t size) {
    struct stat facts {};
    const bool readable = size > 0 && size <= MaxKeymapSize && fstat(fd, &facts) == 0 &&
                          facts.st_size >= static_cast<off_t>(size);
    void* data = readable ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (data == MAP_FAILED)
        return false;
    const char* text = static_cast<const char*>(data);
    const bool taken = setKeymap(std::string_view(text, strnlen(text, size)));
    munmap(data, size);
    return taken;
}

bool XkbKeyboard::setKeymap(std::string_view text) {
    if (!m_context || text.empty())
        return false;
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(m_context, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = keymap ? xkb_state_new(keymap) : nullptr;
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
    m_shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    m_control = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    m_alt = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
    // The old keymap's key codes mean other keys now.
    m_repeat.stop();
    if (m_compose)
        xkb_compose_state_reset(m_compose);
    return true;
}

void XkbKeyboard::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group) {
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

unsigned XkbKeyboard::modifiers() const {
    if (!m_state)
        return 0;
    // An index the keymap does not have (XKB_MOD_INVALID) is never active.
    auto active = [this](unsigned index) {
        return xkb_state_mod_index_is_active(m_state, index, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    return (active(m_shift) ? 1u : 0u) | (active(m_control) ? 2u : 0u) | (active(m_alt) ? 4u : 0u);
}

void XkbKeyboard::openCompose() {
    m_composeOpened = true;
    if (!m_context)
        return;
    m_composeTable = xkb_compose_table_new_from_locale(m_context, m_locale.c_str(),
                                                       XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (m_composeTable)
        m_compose = xkb_compose_state_new(m_composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
}

void XkbKeyboard::enter(SurfaceId surface) {
    // Reading the compose table costs a few milliseconds: not before a surface is typed into.
    if (!m_composeOpened)
        openCompose();
    m_focus = surface;
}

void XkbKeyboard::leave() {
    m_focus = NoSurface;
    m_repeat.stop();
    if (m_compose)
        xkb_compose_state_reset(m_compose);
}

std::optional<Event> XkbKeyboard::key(std::uint32_t time, std::uint32_t evdevCode, bool pressed,
                                      Clock::time_point now) {
    if (!m_state || m_focus == NoSurface)
        return std::nullopt;
    const std::uint32_t keycode = evdevCode + EvdevOffset;
    if (!pressed)
        m_repeat.release(keycode);
    else if (xkb_keymap_key_repeats(m_keymap, keycode))
        m_repeat.start(keycode, time, now);
    return translate(time, keycode, pressed);
}

std::optional<Event> XkbKeyboard::repeat(Clock::time_point now) {
    const std::optional<KeyRepeat::Due> due = m_repeat.due(now);
    if (!due || !m_state || m_focus == NoSurface)
        return std::nullopt;
    std::optional<Event> out = translate(due->time, due->key, true);
    if (out)
        out->repeat = true;
    return out;
}

std::optional<Event> XkbKeyboard::translate(std::uint32_t time, std::uint32_t keycode,
                                            bool pressed) {
    xkb_keysym_t symbol = xkb_state_key_get_one_sym(m_state, keycode);
    std::string text;
    bool composed = false;
    if (pressed && m_compose && symbol != XKB_KEY_NoSymbol &&
        xkb_compose_state_feed(m_compose, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(m_compose)) {
        case XKB_COMPOSE_COMPOSING:
            return std::nullopt;
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(m_compose);
            return std::nullopt;
        case XKB_COMPOSE_COMPOSED:
            symbol = xkb_compose_state_get_one_sym(m_compose);
            text = utf8Of(m_compose);
            composed = true;
            xkb_compose_state_reset(m_compose);
            break;
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    if (pressed && !composed)
        text = utf8Of(keycode, m_state);
    // A composed character is no key's (the X11 input method sends it with none).
    int key = composed ? virtualKeyOfKeysym(symbol)
                       : virtualKeyOfKey(symbol, firstLevelOf(m_keymap, keycode));
    if (!key) {
        if (text.empty())
            return std::nullopt;
        key = vk::Packet; // a composed character, or a symbol of no key of its own
    }
    Event out;
    out.kind = pressed ? EventKind::KeyPress : EventKind::KeyRelease;
    out.surface = m_focus;
    out.key = key;
    out.text = std::move(text);
    out.modifiers = modifiers();
    out.time = time;
    return out;
}

} // namespace display::xkb
