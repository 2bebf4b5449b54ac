// The repeat of a held key (KeyRepeat.h): one deadline, moved on by an interval at each repeat.
#include "platform/display/xkb/KeyRepeat.h"

#include <algorithm>

namespace display::xkb {

namespace {

constexpr std::int32_t MaxRate = 1000; // a repeat a millisecond

} // namespace

void KeyRepeat::setRate(std::int32_t rate, std::int32_t delayMs) {
    // The interval of 0 makes start() turn new keys away. A key already held has to be dropped
    // here too, as due() looks only at m_key and would find it due at every call.
    if (rate <= 0) {
        m_interval = std::chrono::nanoseconds(0);
        stop();
    } else {
        // In nanoseconds, so that a rate of 30 gives 33333333 ns and not a rounded 33 ms. The cap
        // keeps the interval at 1 ms or more.
        m_interval = std::chrono::nanoseconds(std::chrono::seconds(1)) / std::min(rate, MaxRate);
    }
    m_delay = std::chrono::milliseconds(std::max(delayMs, 0));
}

void KeyRepeat::start(std::uint32_t key, std::uint32_t time, Clock::time_point now) {
    if (m_interval.count() == 0)
        return;
    m_key = key;
    m_time = time;
    m_pressed = now;
    m_next = now + m_delay;
}

void KeyRepeat::release(std::uint32_t key) {
    if (m_key == key)
        stop();
}

void KeyRepeat::stop() {
    m_key.reset();
}

std::optional<KeyRepeat::Clock::time_point> KeyRepeat::deadline() const {
    if (!m_key)
        return std::nullopt;
    return m_next;
}

std::optional<KeyRepeat::Due> KeyRepeat::due(Clock::time_point now) {
    if (!m_key || now < m_next)
        return std::nullopt;
    // Counted to the deadline, not to `now`, so a late wake does not show in the event: pressed at
    // 1000 with a delay of 660, the first repeat says 1660.
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(m_next - m_pressed);
    const Due out{*m_key, m_time + static_cast<std::uint32_t>(since.count())};
    m_next += m_interval;
    if (m_next <= now)
        m_next = now + m_interval;
    return out;
}

} // namespace display::xkb
