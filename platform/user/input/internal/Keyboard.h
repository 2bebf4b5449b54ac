// Key events into key messages. routeKey hands a key press or release of the display to the
// window with the keyboard focus (or, with no focus, the active window) as WM_KEYDOWN/WM_KEYUP,
// WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held without Control (AltGr is Control and Alt, so the
// keys typed with it are no system keys); the text the key typed rides along in the queue
// for TranslateMessage, which turns it into WM_CHAR (MessageQueue.cpp). While a popup menu is
// open every key goes to it instead. user::Keyboard is the record of which keys are held: now, as
// the display's events say (GetAsyncKeyState), and as of the input message the program took off
// the queue last (GetKeyState; both are declared in VirtualKeys.h). The two differ while the
// display has delivered several keys at once: a chord typed by a program arrives as one batch,
// and its key messages must still see Control held when they are handled.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <array>
#include <cstdint>

namespace user {

void routeKey(const display::Event& e);

class Keyboard {
public:
    // Each key's state: bit 7 held, bit 0 toggled.
    using State = std::array<std::uint8_t, 256>;

    // Keep up with a key event: the key is held after a press, up after a release; a press of
    // Caps Lock, Num Lock or Scroll Lock flips its toggle. VK_PACKET is never held. AltGr
    // (VK_RMENU) holds Control and Alt as well while it is down, as the asking members answer.
    void track(const display::Event& e);
    bool isDown(int key) const;
    bool isToggled(int key) const;
    const State& now() const { return m_state; }

    // The state as of the input message taken off the queue last: what it was when the
    // display's event that made the message had been tracked.
    void takeMessageState(const State& keys) { m_messageState = keys; }
    bool wasDown(int key) const;
    bool wasToggled(int key) const;

    // The keyboard went to another program: no key is known to be held any more.
    void releaseAll();
    void clear();

private:
    static bool held(const State& state, int key);

    static constexpr std::uint8_t Down = 0x80;
    static constexpr std::uint8_t Toggled = 0x01;
    State m_state{};
    State m_messageState{};
};

} // namespace user
