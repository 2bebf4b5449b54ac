// A display back end's events as a test reads them: in order, waited for one at a time or
// gathered over a while; what a wait took from the back end beyond the awaited event stays for
// the next look.
#pragma once

#include "platform/display/Backend.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

class BackendEvents {
public:
    explicit BackendEvents(display::Backend& backend) : m_backend(backend) {}

    // The first event that satisfies `match` (earlier ones are dropped), or nothing after `ms`.
    std::optional<display::Event> waitFor(const std::function<bool(const display::Event&)>& match,
                                          int ms = 3000);
    std::optional<display::Event> waitFor(display::EventKind kind, int ms = 3000);
    // Everything that arrives within `ms`, with what was kept before.
    std::vector<display::Event> pump(int ms);
    // Runs the back end until `deadline` (or its first events), keeping what it reports.
    void collect(std::chrono::steady_clock::time_point deadline);

private:
    display::Backend& m_backend;
    std::deque<display::Event> m_queue;
};

} // namespace testing_support
