// A minimal X session manager for the X11 tests, on libSM's manager side: it listens where
// SESSION_MANAGER (address()) says, accepts one client, registers it and, as real managers do,
// sends it a first checkpoint SaveYourself. The test then sends the requests of a log-out
// (saveYourself, shutdownCancelled, die) and watches the answers. Nothing runs in the
// background: pumpUntil() serves the connection while the test waits for something.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_x11 {

class TestSessionManager {
public:
    // Throws std::runtime_error when it cannot listen.
    TestSessionManager();
    ~TestSessionManager();
    TestSessionManager(const TestSessionManager&) = delete;
    TestSessionManager& operator=(const TestSessionManager&) = delete;

    // The value for SESSION_MANAGER.
    const std::string& address() const;

    // Serves the manager's connections until `done` holds; false after `timeoutMs`.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

    bool registered() const; // a client registered
    bool closed() const;     // it closed its connection
    int savesDone() const;   // SaveYourselfDone answers so far
    int savesFailed() const; // those of them that said it failed
    // The properties the client set: name to values.
    const std::map<std::string, std::vector<std::string>>& properties() const;

    void saveYourself(bool shutdown);
    void shutdownCancelled();
    void die();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace testing_x11
