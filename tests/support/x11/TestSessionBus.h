// A session bus of the test's own: a dbus-daemon with a configuration of ours (no service
// activation, so nothing of the desktop's is started on it), ended with the object. A program
// gets it through `environment()` (DBUS_SESSION_BUS_ADDRESS); the test process itself through
// `use()`, which sets that variable here until the bus goes.
#pragma once

#include "tests/support/x11/ChildProgram.h"

#include <memory>
#include <string>

namespace testing_x11 {

class TestSessionBus {
public:
    TestSessionBus();
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    // Empty when the daemon did not start.
    const std::string& address() const { return m_address; }
    std::string environment() const { return "DBUS_SESSION_BUS_ADDRESS=" + m_address; }
    void use();

private:
    std::string m_folder;
    std::string m_address;
    std::string m_saved;
    bool m_used = false;
    bool m_hadSaved = false;
    std::unique_ptr<ChildProgram> m_daemon;
};

} // namespace testing_x11
