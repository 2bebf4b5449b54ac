// A session manager that never answers, for the tests of a start-up under one: it listens on a
// UNIX socket that address() names as SESSION_MANAGER does, accepts every connection in the
// background and then says nothing, neither the ICE handshake nor anything after it. A client
// whose join waits for the answer waits for ever; the connections are closed when the manager
// goes.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_x11 {

class SilentSessionManager {
public:
    // Throws std::runtime_error when it cannot listen.
    SilentSessionManager();
    ~SilentSessionManager();
    SilentSessionManager(const SilentSessionManager&) = delete;
    SilentSessionManager& operator=(const SilentSessionManager&) = delete;

    // The value for SESSION_MANAGER.
    const std::string& address() const { return m_address; }
    // Connections accepted so far.
    int accepted() const { return m_accepted.load(); }

private:
    void serve();

    std::string m_directory;
    std::string m_address;
    int m_listenFd = -1;
    int m_stopFd = -1;
    std::atomic<int> m_accepted = 0;
    std::vector<int> m_clients; // the serving thread's
    std::thread m_serving;
};

} // namespace testing_x11
