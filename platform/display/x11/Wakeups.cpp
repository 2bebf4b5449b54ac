// The non-X sources of a wait. The signal handler only sets a flag and writes to the eventfd, both
// async-signal-safe; wait() turns the flag into endSession.
#include "platform/display/x11/Wakeups.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

namespace display::x11 {

namespace {

constexpr int sessionSignals[3] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_sessionSignal = 0;
// Holds the eventfd of the live Wakeups, or -1 when there is none; it is process-wide because a
// signal handler gets no object pointer.
volatile sig_atomic_t g_signalWakeFd = -1;

extern "C" void onSessionSignal(int) {
    // The write below may change errno under the code the signal interrupted, so its value is put
    // back at the end.
    int saved = errno;
    // Set before the write, so a wait woken by the eventfd already finds the flag.
    g_sessionSignal = 1;
    if (g_signalWakeFd >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(g_signalWakeFd, &one, sizeof one);
    }
    errno = saved;
}

int timeoutMs(std::optional<std::chrono::steady_clock::time_point> deadline) {
    if (!deadline)
        return -1;
    // Rounded up: with 0.4 ms left, poll gets 1, not a 0 that would return before the deadline.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return 0;
    return left.count() > INT_MAX ? INT_MAX : static_cast<int>(left.count());
}

} // namespace

Wakeups::Wakeups() {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_timeFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    armTimeWatch();
    g_sessionSignal = 0;
    // Set before the handlers go in, so that the first signal already has a descriptor to write
    // to.
    g_signalWakeFd = m_wakeFd;
    struct sigaction action {};
    action.sa_handler = onSessionSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(sessionSignals[i], &action, &m_previous[i]);
}

Wakeups::~Wakeups() {
    // The old handlers return before the descriptor is closed; otherwise a late signal could write
    // to a closed or reused number.
    for (int i = 0; i < 3; ++i)
        sigaction(sessionSignals[i], &m_previous[i], nullptr);
    g_signalWakeFd = -1;
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    if (m_timeFd >= 0)
        close(m_timeFd);
}

void Wakeups::armTimeWatch() {
    if (m_timeFd < 0)
        return;
    // An absolute expiry far away: the timer never fires, but setting the clock cancels it.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    spec.it_value.tv_sec = now.tv_sec + 10L * 365 * 24 * 3600;
    timerfd_settime(m_timeFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void Wakeups::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

Wakeups::Result Wakeups::wait(int connectionFd, int sessionFd,
                              std::optional<std::chrono::steady_clock::time_point> deadline) {
    Result result;
    pollfd fds[4] = {{connectionFd, POLLIN, 0},
                     {m_wakeFd, POLLIN, 0},
                     {m_timeFd, POLLIN, 0},
                     {sessionFd, POLLIN, 0}};
    // A signal that came before this check skips the poll. One that lands between the check and
    // poll() has written to the eventfd, so poll returns at once.
    if (!g_sessionSignal) {
        int n = poll(fds, 4, timeoutMs(deadline));
        // EINTR goes on to the flag check below, with every revents still 0.
        if (n < 0 && errno != EINTR)
            return result;
    }
    if (fds[0].revents & POLLIN)
        result.connectionReadable = true;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        result.connectionHungUp = connectionFd >= 0;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        // One read resets the counter: three wake() calls before it give a single woken result.
        [[maybe_unused]] ssize_t n = read(m_wakeFd, &count, sizeof count);
        result.woken = true;
    }
    if (fds[2].revents & POLLIN) {
        std::uint64_t expirations = 0;
        // A clock change shows as a read failing with ECANCELED; arming again puts the expiry ten
        // years past the new time.
        if (read(m_timeFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
            result.timeChanged = true;
            armTimeWatch();
        }
    }
    // A hangup or error counts as readable too, so the caller gets to notice it.
    if (fds[3].revents & (POLLIN | POLLHUP | POLLERR))
        result.sessionReadable = sessionFd >= 0;
    if (g_sessionSignal) {
        g_sessionSignal = 0;
        result.endSession = true;
    }
    return result;
}

} // namespace display::x11
