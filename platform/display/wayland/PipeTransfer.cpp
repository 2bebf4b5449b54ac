// Capped, bounded reads and writes of a pipe (PipeTransfer.h): non-blocking descriptors and
// poll, so that the time left is counted however slowly the other side goes.
#include "platform/display/wayland/PipeTransfer.h"

#include "platform/display/wayland/TextTypes.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace display::wayland {

namespace {

// Waits for `events` on `fd` until the deadline; false when it passed or polling failed.
bool ready(int fd, short events, TransferDeadline deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, events, 0};
        // Rounded up, so that a wait never ends just short of the deadline and spins.
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60000)));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

void setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

std::optional<std::string> readPipe(int fd, std::size_t maxBytes, TransferDeadline deadline) {
    setNonBlocking(fd);
    std::string bytes;
    char buffer[64 * 1024];
    bool complete = false;
    while (!complete) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (static_cast<std::size_t>(n) > maxBytes - bytes.size())
                break; // too much: given up, whatever still comes
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            complete = true;
        } else if (errno == EAGAIN) {
            if (!ready(fd, POLLIN, deadline))
                break;
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fd);
    if (!complete)
        return std::nullopt; // the string frees what came so far
    return bytes;
}

bool writePipe(int fd, std::string_view bytes, TransferDeadline deadline) {
    setNonBlocking(fd);
    // A reader that closed its end raises SIGPIPE on the write, which would end the program:
    // held back here, and taken back if it was raised, so the write only fails.
    sigset_t pipeOnly;
    sigset_t before;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
    bool written = true;
    bool broken = false;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno == EAGAIN) {
            if (!ready(fd, POLLOUT, deadline)) {
                written = false;
                break;
            }
        } else if (errno != EINTR) {
            broken = errno == EPIPE;
            written = false;
            break;
        }
    }
    close(fd);
    if (broken && !alreadyPending) {
        const timespec now{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

std::optional<std::string>
receiveOfferedText(std::span<const std::string> types,
                   const std::function<void(const char*, int)>& receive) {
    const std::optional<std::string> type = textTypeToRead(types);
    int fds[2];
    if (!type || pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    receive(type->c_str(), fds[1]);
    close(fds[1]);
    std::optional<std::string> bytes =
        readPipe(fds[0], MaxTransferBytes, std::chrono::steady_clock::now() + PasteDeadline);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return textFrom(*type, *bytes);
}

} // namespace display::wayland
