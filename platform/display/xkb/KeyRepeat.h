// When a held key repeats, for a display that leaves key repeat to its clients (Wayland: the
// compositor sends the rate and the delay, wl_keyboard.repeat_info, and only the press). The
// last key pressed that repeats is the one that repeats, from `delay` after its press, `rate`
// times a second, until it is released or another repeating key is pressed. The back end's
// single wait sleeps at most to deadline(); due() then names the key to repeat. XkbKeyboard
// (XkbKeyboard.h) owns one and makes the repeat events.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace display::xkb {

class KeyRepeat {
public:
    using Clock = std::chrono::steady_clock;

    // Repeats a second (0 or less: keys do not repeat; more than 1000 counts as 1000) and the
    // delay before the first in milliseconds (less than 0 counts as 0). A key repeating now goes
    // on at the new rate from its next repeat; a rate of 0 stops it. Until then, the X server's
    // own: 25 a second after 660 ms (a compositor too old to send its own).
    void setRate(std::int32_t rate, std::int32_t delayMs);
    // `key` went down at `now` (`time` its time on the display's clock, in milliseconds) and
    // repeats: it repeats from now on, in place of the key repeating until now.
    void start(std::uint32_t key, std::uint32_t time, Clock::time_point now);
    // `key` went up: its repeat ends (another key's goes on).
    void release(std::uint32_t key);
    // No key repeats any longer (the keyboard left the surface, the keymap changed).
    void stop();

    // When the next repeat is due; none while no key repeats.
    std::optional<Clock::time_point> deadline() const;

    struct Due {
        std::uint32_t key;
        std::uint32_t time; // the repeat's time on the display's clock, in milliseconds
    };
    // The repeat due at `now`, if one is, and the next one scheduled: one a call. A wait that
    // overslept by more than a repeat's interval drops the repeats it missed rather than sending
    // them in a burst, so the next is one interval from `now`.
    std::optional<Due> due(Clock::time_point now);

private:
    std::chrono::nanoseconds m_interval{std::chrono::milliseconds(40)}; // 0: no repeat
    std::chrono::milliseconds m_delay{660};
    std::optional<std::uint32_t> m_key;
    std::uint32_t m_time = 0;    // the press's time on the display's clock
    Clock::time_point m_pressed; // and on ours
    Clock::time_point m_next;
};

} // namespace display::xkb
