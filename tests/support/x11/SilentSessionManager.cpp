// The silent manager: a listening socket in a directory of its own and one thread that accepts
// on it until the destructor wakes it through an eventfd.
#include "tests/support/x11/SilentSessionManager.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testing_x11 {

SilentSessionManager::SilentSessionManager() {
    // A writable array, because mkdtemp replaces the X's in place.
    char directory[] = "/tmp/hlvry-silent-sm-XXXXXX";
    if (!mkdtemp(directory))
        throw std::runtime_error("silent session manager: no directory");
    m_directory = directory;
    const std::string path = m_directory + "/socket";
    m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is 34 characters, well within sun_path, and the zeroed last byte ends the string.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (m_listenFd < 0 ||
        bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listenFd, 16) != 0) {
        // The destructor does not run when the constructor throws, so the socket and directory are
        // released here.
        if (m_listenFd >= 0)
            close(m_listenFd);
        std::filesystem::remove_all(m_directory);
        throw std::runtime_error("silent session manager: cannot listen");
    }
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    m_address = "local/" + std::string(host) + ":" + path;
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    // Started last, as serve() uses both descriptors. Clients connecting earlier wait in the
    // listen backlog.
    m_serving = std::thread([this] { serve(); });
}

SilentSessionManager::~SilentSessionManager() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_stopFd, &one, sizeof one);
    // The thread fills m_clients without a lock, so the list may be read only after the join.
    m_serving.join();
    for (int fd : m_clients)
        close(fd);
    close(m_listenFd);
    close(m_stopFd);
    std::filesystem::remove_all(m_directory);
}

void SilentSessionManager::serve() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        // A failed wait, such as one interrupted by a signal, is simply tried again.
        if (poll(fds, 2, -1) < 0)
            continue;
        // Checked before accepting, so a stop wins over waiting clients. The eventfd is never read
        // and stays readable.
        if (fds[1].revents)
            return;
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            // Kept open and never read, so the client meets silence rather than a closed
            // connection.
            m_clients.push_back(client);
            ++m_accepted;
        }
    }
}

} // namespace testing_x11
