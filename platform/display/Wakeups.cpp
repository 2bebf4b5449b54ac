// The non-X sources of a wait. The session signals are caught by EndSignals.h, whose handler
// writes to the eventfd; wait() turns what it kept into endSession. The caller's watches join
// the epoll set for the one wait they are given to, and leave it before it returns.
#include "platform/display/Wakeups.h"

#include "platform/display/EndSignals.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

namespace display {

namespace {

int timeoutMs(std::optional<std::chrono::steady_clock::time_point> deadline) {
    if (!deadline)
        return -1;
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return 0;
    return left.count() > INT_MAX ? INT_MAX : static_cast<int>(left.count());
}

} // namespace

Wakeups::Wakeups() {
    m_epollFd = epoll_create1(EPOLL_CLOEXEC);
    int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    int timeFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    track(m_wakeFd, wakeFd, Wake);
    track(m_timeFd, timeFd, Time);
    armTimeWatch();
    // A signal caught before (main() catches them from its start) is kept, and wakes the wait.
    catchEndSignals(&m_previous);
    setEndSignalWake(m_wakeFd);
}

Wakeups::~Wakeups() {
    setEndSignalWake(-1);
    restoreEndSignals(m_previous);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    if (m_timeFd >= 0)
        close(m_timeFd);
    if (m_epollFd >= 0)
        close(m_epollFd);
}

void Wakeups::track(int& slot, int fd, Source source) {
    if (slot == fd)
        return;
    // One closed meanwhile has left the set by itself, and taking it out again fails harmlessly.
    if (slot >= 0)
        epoll_ctl(m_epollFd, EPOLL_CTL_DEL, slot, nullptr);
    slot = fd;
    if (fd < 0 || m_epollFd < 0)
        return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u32 = source;
    if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) < 0 && errno == EEXIST)
        epoll_ctl(m_epollFd, EPOLL_CTL_MOD, fd, &event);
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

unsigned Wakeups::addWatches(std::span<DescriptorWatch> watches) {
    // poll(2)'s bits are epoll's: a watch's events go to the set, and come back, as they are.
    static_assert(EPOLLIN == POLLIN && EPOLLOUT == POLLOUT && EPOLLPRI == POLLPRI &&
                  EPOLLERR == POLLERR && EPOLLHUP == POLLHUP);
    unsigned added = 0;
    for (std::size_t i = 0; i < watches.size(); ++i) {
        DescriptorWatch& watch = watches[i];
        watch.ready = 0;
        if (m_epollFd < 0 || watch.fd < 0)
            continue; // pollAll looks at it; -1 is none
        epoll_event event{};
        event.events = static_cast<std::uint16_t>(watch.events);
        event.data.u32 = static_cast<std::uint32_t>(Watch + i);
        if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, watch.fd, &event) == 0) {
            added |= 1u << i;
            continue;
        }
        // What poll(2) would answer: a regular file is always ready; anything else that epoll
        // refuses is no descriptor to wait on.
        watch.ready = errno == EPERM ? static_cast<short>(watch.events & (POLLIN | POLLOUT))
                                     : static_cast<short>(POLLNVAL);
    }
    return added;
}

void Wakeups::removeWatches(std::span<const DescriptorWatch> watches, unsigned added) {
    for (std::size_t i = 0; i < watches.size(); ++i)
        if (added & (1u << i))
            epoll_ctl(m_epollFd, EPOLL_CTL_DEL, watches[i].fd, nullptr);
}

int Wakeups::pollAll(epoll_event* ready, int timeout,
                     std::span<const DescriptorWatch> watches) const {
    const int own[Watch] = {m_connectionFd, m_wakeFd, m_timeFd, m_sessionFd};
    pollfd polled[Watch + MaxWatches];
    nfds_t count = 0;
    for (int fd : own)
        polled[count++] = {fd, POLLIN, 0};
    for (const DescriptorWatch& watch : watches)
        polled[count++] = {watch.fd, watch.events, 0};
    int n = poll(polled, count, timeout);
    if (n <= 0)
        return n;
    n = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const short revents = polled[i].revents;
        if (!revents)
            continue;
        // The caller's watches get poll's own answer; the own descriptors epoll's.
        ready[n].events = i >= Watch ? static_cast<std::uint16_t>(revents)
                                     : ((revents & POLLIN) ? EPOLLIN : 0u) |
                                           ((revents & POLLHUP) ? EPOLLHUP : 0u) |
                                           ((revents & (POLLERR | POLLNVAL)) ? EPOLLERR : 0u);
        ready[n++].data.u32 = i; // the order of Source
    }
    return n;
}

Wakeups::Result Wakeups::wait(int connectionFd, int sessionFd,
                              std::optional<std::chrono::steady_clock::time_point> deadline,
                              std::span<DescriptorWatch> watches) {
    Result result;
    track(m_connectionFd, connectionFd, Connection);
    track(m_sessionFd, sessionFd, Session);
    assert(watches.size() <= MaxWatches);
    watches = watches.first(std::min(watches.size(), MaxWatches));
    const unsigned added = addWatches(watches);
    const bool toldAlready = std::any_of(watches.begin(), watches.end(),
                                         [](const DescriptorWatch& w) { return w.ready != 0; });
    epoll_event ready[Watch + MaxWatches];
    int n = 0;
    int error = 0;
    bool ended = takeEndSignal();
    if (!ended) {
        const int timeout = toldAlready ? 0 : timeoutMs(deadline);
        n = m_epollFd >= 0 ? epoll_wait(m_epollFd, ready, Watch + MaxWatches, timeout)
                           : pollAll(ready, timeout, watches);
        error = n < 0 ? errno : 0;
    }
    removeWatches(watches, added);
    if (n < 0 && error != EINTR)
        return result;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t events = ready[i].events;
        switch (ready[i].data.u32) {
        case Connection:
            result.connectionReadable = (events & EPOLLIN) != 0;
            result.connectionHungUp = (events & (EPOLLHUP | EPOLLERR)) != 0;
            break;
        case Wake: {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t r = read(m_wakeFd, &count, sizeof count);
            result.woken = true;
            break;
        }
        case Time: {
            std::uint64_t expirations = 0;
            if (read(m_timeFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
                result.timeChanged = true;
                armTimeWatch();
            }
            break;
        }
        case Session:
            result.sessionReadable = true;
            break;
        default: // one of the caller's
            watches[ready[i].data.u32 - Watch].ready = static_cast<short>(events);
            break;
        }
    }
    result.endSession = ended || takeEndSignal();
    return result;
}

} // namespace display
