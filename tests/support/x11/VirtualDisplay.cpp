// Runs scripts/with-xvfb.sh with a command that prints "DISPLAY SERVER-PID" and then reads its
// standard input until end of file. That input is a pipe from this process: closing it (in the
// destructor, or by the kernel when the process dies) ends the command, and the script then ends
// the server and the window manager.
#include "tests/support/x11/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_x11 {

namespace {

constexpr const char* script = HLVRY_SOURCE_DIR "/scripts/with-xvfb.sh";
constexpr const char* waylandScript = HLVRY_SOURCE_DIR "/scripts/with-wayland.sh";
constexpr const char* swayScript = HLVRY_SOURCE_DIR "/scripts/with-sway.sh";
constexpr const char* reportAndHold = "echo \"$DISPLAY $HLVRY_XVFB_PID\"; exec cat >/dev/null";
// A compositor's: also its socket and runtime directory; "-" for no DISPLAY.
constexpr const char* reportWaylandAndHold =
    "echo \"${DISPLAY:--} $HLVRY_XVFB_PID $WAYLAND_DISPLAY $XDG_RUNTIME_DIR\"; exec cat >/dev/null";
constexpr int startTimeoutMs = 30000; // openbox on a loaded machine takes a few seconds
constexpr int endTimeoutMs = 5000;

// Waits up to `ms` for `pid` to end; true when it has.
bool reap(pid_t pid, int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

VirtualDisplay::VirtualDisplay(bool windowManager,
                               const std::vector<std::string>& disabledExtensions,
                               const std::string& size) {
    std::vector<std::string> argv = {script, "--size", size};
    if (windowManager)
        argv.push_back("--wm");
    for (const std::string& extension : disabledExtensions) {
        argv.push_back("--disable");
        argv.push_back(extension);
    }
    start(std::move(argv), false);
}

VirtualDisplay::VirtualDisplay(Compositor compositor) {
    if (compositor == Compositor::Sway)
        start({swayScript}, true);
    else
        start({waylandScript, compositor == Compositor::KWin ? "kwin" : "weston"}, true);
}

void VirtualDisplay::start(std::vector<std::string> argv, bool wayland) {
    for (const char* word : {"--", "sh", "-c", wayland ? reportWaylandAndHold : reportAndHold})
        argv.push_back(word);
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    // Close-on-exec, so that no other child (a program under test) holds the script's input.
    int report[2];
    int hold[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    if (pipe2(hold, O_CLOEXEC) != 0) {
        close(report[0]);
        close(report[1]);
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, hold[0], 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], 1);
    // A process group of its own, so that a stuck script can be ended with all it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&m_script, argv[0].c_str(), &actions, &attributes, args.data(), environ) != 0)
        m_script = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(hold[0]);
    close(report[1]);
    m_hold = hold[1];

    std::string line;
    pollfd fd{report[0], POLLIN, 0};
    while (m_script > 0 && poll(&fd, 1, startTimeoutMs) > 0) {
        char c = 0;
        if (read(report[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    close(report[0]);
    std::istringstream words(line);
    std::string socket;
    std::string runtime;
    words >> m_name >> m_server >> socket >> runtime;
    if (m_name.empty() || m_server <= 0 || (wayland && runtime.empty())) {
        stop();
        throw std::runtime_error("the virtual X server did not start (" + argv[0] + ": " + line +
                                 ")");
    }
    if (m_name == "-")
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", m_name.c_str(), 1);
    // Programs started from here see this display alone, not a Wayland session around the tests.
    if (wayland) {
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
}

VirtualDisplay::~VirtualDisplay() {
    stop();
}

void VirtualDisplay::stop() {
    if (m_hold >= 0)
        close(m_hold);
    m_hold = -1;
    if (m_script > 0 && !reap(m_script, endTimeoutMs)) {
        // The script is stuck: end it and everything it started.
        kill(-m_script, SIGKILL);
        waitpid(m_script, nullptr, 0);
    }
    m_script = -1;
}

void VirtualDisplay::killServer() {
    if (m_server > 0)
        kill(m_server, SIGKILL);
}

} // namespace testing_x11
