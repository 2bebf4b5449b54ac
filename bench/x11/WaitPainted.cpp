// Waits until a window is painted and prints the moment it found it so, in microseconds of the
// wall clock (the unit of bash's EPOCHREALTIME without its dot), for the scripts in bench/x11
// that time the running program from outside. It connects first and then reads the window's id
// (decimal or 0x hexadecimal) from its standard input, so that a script can start it before it
// acts and hand it the window the moment the window shows (from xev's MapNotify). Painted means
// that the window's pixels on the screen are not one colour and that the next look finds them
// unchanged: the time printed is that of the first of those two looks. Exits with 1 when that
// does not happen within the time given.
//
//   echo 0x600011 | WaitPainted [TIMEOUT_MS]      (on $DISPLAY; default 10000)
// With WAIT_PAINTED_TRACE set it tells on standard error what each look found.
#include "tests/support/x11/Inspector.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int DefaultTimeoutMs = 10000;
constexpr auto PollEvery = std::chrono::microseconds(500);

long long wallMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    const int timeoutMs = argc > 1 ? std::atoi(argv[1]) : DefaultTimeoutMs;
    const bool trace = std::getenv("WAIT_PAINTED_TRACE") != nullptr;
    testing_x11::Inspector inspector;
    if (!inspector.connected())
        return 1;
    char line[64] = "";
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    const auto window = static_cast<std::uint32_t>(std::strtoul(line, nullptr, 0));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint32_t> last;
    long long lastAt = 0;
    while (std::chrono::steady_clock::now() < giveUp) {
        const auto at = inspector.placement(window);
        if (at && at->width() > 0 && at->height() > 0 && inspector.viewable(window)) {
            const long long now = wallMicroseconds();
            std::vector<std::uint32_t> pixels = inspector.pixels(*at);
            const bool oneColour = std::all_of(
                pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == pixels.front(); });
            if (trace) {
                std::size_t changed = 0;
                for (std::size_t i = 0; i < pixels.size() && i < last.size(); ++i)
                    changed += pixels[i] != last[i];
                std::fprintf(stderr, "look at %lld us: one colour %d, %zu pixels changed\n", now,
                             oneColour ? 1 : 0, changed);
            }
            if (!oneColour && pixels == last) {
                std::printf("%lld\n", lastAt);
                return 0;
            }
            last = std::move(pixels);
            lastAt = now;
        }
        std::this_thread::sleep_for(PollEvery);
    }
    return 1;
}
