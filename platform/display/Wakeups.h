// Everything besides the display connection that ends a wait: the session manager's connection,
// wake() calls (an eventfd), the session signals SIGTERM, SIGINT and SIGHUP (the handler of
// display/EndSignals.h writes to that eventfd), and changes of the system clock (a CLOCK_REALTIME
// timerfd with TFD_TIMER_CANCEL_ON_SET), and the caller's descriptors of one wait (Backend's
// DescriptorWatch). Plain Linux, shared by the X11 and Wayland back ends: one epoll set holds them
// all, so a wait that finds nothing costs the kernel no look at each descriptor.
#pragma once

#include "platform/display/Backend.h"

#include <sys/epoll.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace display {

class Wakeups {
public:
    // Installs the signal handlers (keeping a signal caught before); the previous ones come back
    // at destruction.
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

    // One wait over `connectionFd` and `sessionFd` (-1: none), the own descriptors and the
    // caller's `watches` (at most MaxWatches, in the set for this wait only), until one is ready
    // or the deadline passes (none: no limit).
    Result wait(int connectionFd, int sessionFd,
                std::optional<std::chrono::steady_clock::time_point> deadline,
                std::span<DescriptorWatch> watches);

    // Async-signal-safe.
    void wake();

private:
    // Tokens of the descriptors in the epoll set; the caller's watch i is Watch + i.
    enum Source : std::uint32_t { Connection, Wake, Time, Session, Watch };

    void armTimeWatch();
    // Keeps `slot` (the descriptor registered as `source`) at `fd`, -1 for none.
    void track(int& slot, int fd, Source source);
    // Puts the caller's watches into the epoll set for one wait (the bits of those added, by
    // index), and takes them out again; a watch that cannot be waited on is told so at once, and
    // the wait then only looks.
    unsigned addWatches(std::span<DescriptorWatch> watches);
    void removeWatches(std::span<const DescriptorWatch> watches, unsigned added);
    // The wait without an epoll set (none could be made): poll() over the same descriptors,
    // answered as epoll_wait would.
    int pollAll(epoll_event* ready, int timeout, std::span<const DescriptorWatch> watches) const;

    int m_epollFd = -1;
    int m_connectionFd = -1; // as registered
    int m_sessionFd = -1;
    int m_wakeFd = -1;
    int m_timeFd = -1;
    struct sigaction m_previous[3]{};
};

// What a wait's wake-ups tell the window system, the same for every back end: the clock was
// set, and the session ends (a session signal, or the connection lost: told once). `make` makes
// an event of a kind as the back end fills them (the pointer's place and the time).
template <class MakeEvent>
void addWakeupEvents(const Wakeups::Result& result, bool lost, bool& lostReported,
                     std::vector<Event>& events, MakeEvent make) {
    if (result.timeChanged)
        events.push_back(make(EventKind::TimeChanged));
    if (result.endSession || (lost && !lostReported)) {
        lostReported = lost;
        events.push_back(make(EventKind::EndSession));
    }
}

} // namespace display
