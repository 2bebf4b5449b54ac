// Waiting in the X11 tests for what another program or the server does in its own time.
#pragma once

#include <chrono>
#include <thread>

namespace testing_x11 {

// Polls `done` every 10 ms until it holds or `limit` has passed; whether it held.
template <typename Done>
bool eventually(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace testing_x11
