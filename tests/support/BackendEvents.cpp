/*
 * Turns a back end's batches of events into one queue in arrival order, which a test searches from
 * the front for a match or empties in one go.
 */
#include "tests/support/BackendEvents.h"

namespace testing_support {

using display::Event;
using Clock = std::chrono::steady_clock;

std::optional<Event> BackendEvents::waitFor(const std::function<bool(const Event&)>& match,
                                            int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        while (!m_queue.empty()) {
            Event event = m_queue.front();
            m_queue.pop_front();
            if (match(event))
                return event;
        }
        // Checked only after the queue is used up, so an event already kept is found even with
        // `ms` 0.
        if (Clock::now() >= deadline)
            return std::nullopt;
        collect(deadline);
    }
}

std::optional<Event> BackendEvents::waitFor(display::EventKind kind, int ms) {
    return waitFor([kind](const Event& e) { return e.kind == kind; }, ms);
}

std::vector<Event> BackendEvents::pump(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    // A wait can return at its first events, so it is repeated until the time is up.
    while (Clock::now() < deadline)
        collect(deadline);
    std::vector<Event> all(m_queue.begin(), m_queue.end());
    m_queue.clear();
    return all;
}

void BackendEvents::collect(Clock::time_point deadline) {
    for (const Event& event : m_backend.wait(deadline))
        m_queue.push_back(event);
}

} // namespace testing_support
