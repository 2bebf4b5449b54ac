// Everything besides the X connection that ends a wait: the session manager's connection,
// wake() calls (an eventfd), the session signals SIGTERM, SIGINT and SIGHUP (a handler that
// writes to that eventfd), and changes of the system clock (a CLOCK_REALTIME timerfd with
// TFD_TIMER_CANCEL_ON_SET). Plain POSIX, no X11.
#pragma once

#include <chrono>
#include <csignal>
#include <optional>

namespace display::x11 {

class Wakeups {
public:
    // Installs the signal handlers; the previous ones come back at destruction.
    Wakeups();
    ~Wakeups();
    Wakeups(const Wakeups&) = delete;
    Wakeups& operator=(const Wakeups&) = delete;

    struct Result {
        bool connectionReadable = false;
        bool connectionHungUp = false;
        bool woken = false;
        bool endSession = false;      // a session signal arrived since the last wait
        bool timeChanged = false;     // the system clock was set
        bool sessionReadable = false; // the session manager's connection has something
    };

    // One poll() over `connectionFd` and `sessionFd` (-1: none) and the own descriptors, until
    // one is ready or the deadline passes (none: no limit).
    Result wait(int connectionFd, int sessionFd,
                std::optional<std::chrono::steady_clock::time_point> deadline);

    // Async-signal-safe.
    void wake();

private:
    void armTimeWatch();

    int m_wakeFd = -1;
    int m_timeFd = -1;
    struct sigaction m_previous[3]{};
};

} // namespace display::x11
