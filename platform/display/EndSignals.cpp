// The handler only sets a flag and writes to the wake descriptor, both async-signal-safe. It is
// installed with SA_RESTART, so that reads and writes elsewhere never see EINTR: the wait, which
// a signal must end, watches the wake descriptor instead.
#include "platform/display/EndSignals.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace display {

namespace {

constexpr int endSignals[3] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_endSignal = 0;
volatile sig_atomic_t g_wakeFd = -1;

extern "C" void onEndSignal(int) {
    const int saved = errno;
    g_endSignal = 1;
    if (g_wakeFd >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(g_wakeFd, &one, sizeof one);
    }
    errno = saved;
}

} // namespace

void catchEndSignals(struct sigaction (*previous)[3]) {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(endSignals[i], &action, previous ? &(*previous)[i] : nullptr);
}

void restoreEndSignals(const struct sigaction (&previous)[3]) {
    for (int i = 0; i < 3; ++i)
        sigaction(endSignals[i], &previous[i], nullptr);
}

bool takeEndSignal() {
    if (!g_endSignal)
        return false;
    g_endSignal = 0;
    return true;
}

void setEndSignalWake(int fd) {
    g_wakeFd = fd;
}

} // namespace display
