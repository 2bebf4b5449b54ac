#include "platform/kernel/internal/Clock.h"

#include <time.h>

#include <algorithm>
#include <limits>

namespace kernel {

namespace {

constexpr std::chrono::nanoseconds DeadlineRoom = std::chrono::hours(24 * 365);

// The system's wall clock, read without the nanoseconds in 64 bits that would overflow it.
Clock::WallTime systemNow() {
    using std::chrono::milliseconds;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr auto kLimit = std::numeric_limits<milliseconds::rep>::max() / 1000 - 1;
    const milliseconds::rep seconds = now.tv_sec > kLimit    ? kLimit
                                      : now.tv_sec < -kLimit ? -kLimit
                                                             : now.tv_sec;
    return Clock::WallTime(milliseconds(seconds * 1000 + now.tv_nsec / 1'000'000));
}

} // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

Clock::WallTime Clock::now() const {
    if (!m_manual)
        return systemNow();
    return m_wall + std::chrono::floor<std::chrono::milliseconds>(m_mono - m_wallSetAt);
}

Clock::Monotonic Clock::monotonic() const {
    return m_manual ? m_mono : std::chrono::steady_clock::now();
}

void Clock::useManual(WallTime start) {
    m_manual = true;
    // A manual monotonic clock starts far from zero so that deadlines never underflow.
    m_mono = Monotonic{} + std::chrono::hours(24 * 365);
    m_wall = start;
    m_wallSetAt = m_mono;
}

void Clock::useReal() {
    m_manual = false;
}

void Clock::set(WallTime wall) {
    if (m_manual) {
        m_wall = wall;
        m_wallSetAt = m_mono;
    }
    reportChange();
}

void Clock::advance(std::chrono::nanoseconds by) {
    if (!m_manual || by.count() <= 0)
        return;
    // The manual monotonic time stops a year short of its end, so that no deadline set from it
    // (a timer's period is at most 24.8 days) overflows.
    const std::chrono::nanoseconds room = Monotonic::max() - m_mono - DeadlineRoom;
    m_mono += std::min(by, room);
}

// A moment at or before the present one is ignored.
void Clock::advanceTo(Monotonic when) {
    if (m_manual && when > m_mono)
        advance(when - m_mono);
}

void Clock::reportChange() const {
    if (m_listener)
        m_listener();
}

} // namespace kernel
