// TestSessionBus: dbus-daemon on a configuration written to a folder of its own.
#include "tests/support/x11/TestSessionBus.h"

#include "tests/support/x11/Eventually.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace testing_x11 {

TestSessionBus::TestSessionBus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hlvry-bus-XXXXXX").string();
    // On failure the folder and address stay empty and there is no daemon, which the destructor
    // allows for.
    if (!mkdtemp(pattern.data()))
        return;
    m_folder = pattern;
    const std::string config = m_folder + "/bus.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the daemon starts. With unix:dir the daemon picks the socket's name itself, so the address
    // is known only once it prints it.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/"
                             "busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir="
                          << m_folder
                          << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    // With --nofork the daemon stays the very process started here, rather than leaving a detached
    // one behind.
    m_daemon = std::make_unique<ChildProgram>(
        std::vector<std::string>{"dbus-daemon", "--config-file=" + config, "--nofork",
                                 "--print-address=1"},
        std::vector<std::string>{}, ChildProgram::Errors::Kept); // its notes on fd limits
    // The first line printed is taken as the address. If none comes, m_address stays empty.
    eventually([&] {
        const std::vector<std::string> lines = m_daemon->lines();
        if (!lines.empty())
            m_address = lines.front();
        return !m_address.empty();
    });
}

TestSessionBus::~TestSessionBus() {
    if (m_used) {
        // A variable that was set but empty is restored as empty, and one that was not set is
        // removed again.
        if (m_hadSaved)
            setenv("DBUS_SESSION_BUS_ADDRESS", m_saved.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // Explicit, because the member would otherwise outlive this body, and the daemon's socket and
    // configuration are in the folder removed next.
    m_daemon.reset();
    if (!m_folder.empty()) {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void TestSessionBus::use() {
    // Only the first call saves the old value; a second would save this bus's own address over it.
    if (!m_used) {
        if (const char* saved = getenv("DBUS_SESSION_BUS_ADDRESS")) {
            m_saved = saved;
            m_hadSaved = true;
        }
        m_used = true;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

} // namespace testing_x11
