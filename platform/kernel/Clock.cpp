/*
 * Gives wall and monotonic time from the system clocks, or from two stored values once useManual
 * has run. Stored time stands still until moved: set changes the wall time alone, advance moves
 * both by the same amount without calling the listener.
 */
#include "platform/kernel/internal/Clock.h"

namespace kernel {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

Clock::WallTime Clock::now() const {
    return m_manual ? m_wall : std::chrono::system_clock::now();
}

Clock::Monotonic Clock::monotonic() const {
    return m_manual ? m_mono : std::chrono::steady_clock::now();
}

void Clock::useManual(WallTime start) {
    m_manual = true;
    m_wall = start;
    // A manual monotonic clock starts far from zero so that deadlines never underflow.
    m_mono = Monotonic{} + std::chrono::hours(24 * 365);
}

void Clock::useReal() {
    m_manual = false;
}

void Clock::set(WallTime wall) {
    if (m_manual)
        m_wall = wall;
    reportChange();
}

void Clock::advance(std::chrono::nanoseconds by) {
    if (!m_manual || by.count() <= 0)
        return;
    m_mono += by;
    m_wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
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
