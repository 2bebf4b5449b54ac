// Key events into key messages (routeKey), the record of held keys (user::Keyboard) and
// GetKeyState/GetAsyncKeyState over it.
#include "platform/user/input/internal/Keyboard.h"

#include "platform/kernel/LocalTime.h"
#include "platform/user/Messages.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/Desktop.h"

namespace user {

namespace {

// Bits of a key message's lParam besides the repeat count.
constexpr LPARAM Extended = LPARAM{1} << 24; // a key of the right-hand block (right Alt)
constexpr LPARAM ContextAlt = LPARAM{1} << 29;
constexpr LPARAM PreviouslyDown = LPARAM{1} << 30;
constexpr LPARAM Releasing = LPARAM{1} << 31;

bool inRange(int key) {
    return key > 0 && key < 256;
}

} // namespace

void Keyboard::track(const display::Event& e) {
    // Text of no key of its own (VK_PACKET) has a press and no release: it is never held.
    if (!inRange(e.key) || e.key == VK_PACKET)
        return;
    std::uint8_t& s = m_state[static_cast<std::size_t>(e.key)];
    if (e.kind == display::EventKind::KeyPress) {
        const bool locks = e.key == VK_CAPITAL || e.key == VK_NUMLOCK || e.key == VK_SCROLL;
        if (locks && !(s & Down))
            s ^= Toggled;
        s |= Down;
    } else if (e.kind == display::EventKind::KeyRelease) {
        s &= static_cast<std::uint8_t>(~Down);
    }
}

bool Keyboard::held(const State& state, int key) {
    auto down = [&state](int k) { return (state[static_cast<std::size_t>(k)] & Down) != 0; };
    if (key == VK_CONTROL || key == VK_MENU)
        return down(key) || down(VK_RMENU);
    return inRange(key) && down(key);
}

bool Keyboard::isDown(int key) const {
    return held(m_state, key);
}

bool Keyboard::isToggled(int key) const {
    return inRange(key) && (m_state[static_cast<std::size_t>(key)] & Toggled);
}

bool Keyboard::wasDown(int key) const {
    return held(m_messageState, key);
}

bool Keyboard::wasToggled(int key) const {
    return inRange(key) && (m_messageState[static_cast<std::size_t>(key)] & Toggled);
}

void Keyboard::releaseAll() {
    for (State* state : {&m_state, &m_messageState})
        for (std::uint8_t& s : *state)
            s &= static_cast<std::uint8_t>(~Down);
}

void Keyboard::clear() {
    m_state.fill(0);
    m_messageState.fill(0);
}

void routeKey(const display::Event& e) {
    Desktop& desktop = Desktop::instance();
    Keyboard& keyboard = desktop.keyboard();
    const bool press = e.kind == display::EventKind::KeyPress;
    // A key held before, or one the display repeats (VK_PACKET, which is never held, too).
    const bool wasDown = keyboard.isDown(e.key) || (e.repeat && press);
    const bool controlWasDown = keyboard.isDown(VK_CONTROL);
    keyboard.track(e);
    if (desktop.openMenu().isOpen()) {
        desktop.openMenu().onKey(e);
        return;
    }
    HWND target = desktop.activation().focus();
    if (!desktop.window(target))
        target = desktop.activation().active();
    if (!desktop.window(target) || !inRange(e.key))
        return;
    auto post = [&](UINT message, int key, LPARAM lParam) {
        if (!press)
            lParam |= PreviouslyDown | Releasing;
        desktop.queue().postInput(
            {target, message, static_cast<WPARAM>(key), lParam, GetTickCount(), POINT{e.x, e.y}},
            press ? e.text : std::string());
    };
    if (e.key == VK_RMENU) {
        // AltGr is Control with the right Alt: Control goes down before it and up after it
        // (unless a Control key of its own is held), and neither is a system key, so that the
        // keys typed meanwhile come as WM_KEYDOWN and WM_CHAR.
        if (press && !controlWasDown)
            post(WM_KEYDOWN, VK_CONTROL, 1);
        post(press ? WM_KEYDOWN : WM_KEYUP, VK_MENU,
             1 | Extended | (press ? ContextAlt : 0) | (wasDown ? PreviouslyDown : 0));
        if (!press && !keyboard.isDown(VK_CONTROL))
            post(WM_KEYUP, VK_CONTROL, 1);
        return;
    }
    // Alt makes a system key, unless Control is held too (AltGr is Control+Alt); F10 and Alt
    // itself are system keys always.
    const bool alt = keyboard.isDown(VK_MENU) || (press && e.key == VK_MENU);
    const bool system =
        (alt && !keyboard.isDown(VK_CONTROL)) || e.key == VK_F10 || e.key == VK_MENU;
    const UINT message =
        press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    post(message, e.key, 1 | (alt ? ContextAlt : 0) | (wasDown ? PreviouslyDown : 0));
}

} // namespace user

namespace {

// A key's state as GetKeyState answers it: held, the high bit (a negative value); toggled, the
// low bit. `asOfMessage`: the state of the last input message taken, else the state now.
SHORT keyState(int key, bool asOfMessage) {
    user::Desktop& desktop = user::Desktop::instance();
    const user::Keyboard& keyboard = desktop.keyboard();
    auto down = [&](int k) { return asOfMessage ? keyboard.wasDown(k) : keyboard.isDown(k); };
    bool held = false;
    bool toggled = false;
    switch (key) {
    case VK_LBUTTON:
        held = desktop.pointer().isHeld(1);
        break;
    case VK_MBUTTON:
        held = desktop.pointer().isHeld(2);
        break;
    case VK_RBUTTON:
        held = desktop.pointer().isHeld(3);
        break;
    case VK_LSHIFT:
    case VK_RSHIFT:
        held = down(VK_SHIFT);
        break;
    case VK_LCONTROL:
    case VK_RCONTROL:
        held = down(VK_CONTROL);
        break;
    case VK_LMENU:
    case VK_RMENU:
        held = down(VK_MENU);
        break;
    default:
        held = down(key);
        toggled = asOfMessage ? keyboard.wasToggled(key) : keyboard.isToggled(key);
    }
    constexpr SHORT HeldBits = static_cast<SHORT>(-128); // 0xFF80
    return static_cast<SHORT>((held ? HeldBits : 0) | (toggled ? 1 : 0));
}

} // namespace

SHORT GetKeyState(int key) {
    return keyState(key, true);
}

SHORT GetAsyncKeyState(int key) {
    return keyState(key, false);
}
