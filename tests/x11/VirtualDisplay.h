// A private X server for a test: Xvfb on a free display number (it picks one itself and tells us
// through -displayfd), optionally openbox on it, both ended when the object goes. Also small
// helpers to run the X command-line tools against it. Start at VirtualDisplay's constructor.
#pragma once

#include "platform/display/x11/X11Backend.h"
#include "platform/display/x11/X11Inspector.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_x11 {

// Starts `argv` with stdout on `outFd` (-1: inherited) and, when `quiet`, stderr (and an
// inherited stdout) to /dev/null.
inline pid_t spawnProcess(const std::vector<std::string>& argv, int outFd, bool quiet) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (outFd < 0)
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline void endProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Runs a shell command line and returns its standard output.
inline std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class VirtualDisplay {
public:
    // `disabledExtensions`: e.g. "MIT-SHM"; `size`: width x height x depth.
    explicit VirtualDisplay(bool windowManager = false,
                            const std::vector<std::string>& disabledExtensions = {},
                            const std::string& size = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv = {"Xvfb", "-displayfd", "1",   "-screen", "0",
                                         size,   "-nolisten",  "tcp", "-noreset"};
        for (const std::string& extension : disabledExtensions) {
            argv.push_back("-extension");
            argv.push_back(extension);
        }
        m_server = spawnProcess(argv, fds[1], true);
        close(fds[1]);
        std::string number;
        pollfd fd{fds[0], POLLIN, 0};
        while (poll(&fd, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        m_name = ":" + number;
        setenv("DISPLAY", m_name.c_str(), 1);
        if (windowManager)
            startWindowManager();
    }

    ~VirtualDisplay() {
        endProcess(m_windowManager);
        endProcess(m_server);
    }

    const std::string& name() const { return m_name; }
    pid_t serverPid() const { return m_server; }
    // Ends the server at once, as a crash or a logout would.
    void killServer() { endProcess(m_server); }

private:
    void startWindowManager() {
        m_windowManager = spawnProcess({"openbox", "--sm-disable"}, -1, true);
        // openbox names its check window on the root early in its start-up, before its event
        // loop runs; a window mapped then can wait unmanaged until some later event wakes the
        // manager. It is ready once it manages (reparents) a probe window; a probe it ignores
        // is destroyed, which wakes it, and the next one is tried.
        for (int i = 0; i < 500; ++i) {
            if (run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string whyNot;
        auto probe = display::openX11Backend(m_name.c_str(), whyNot);
        display::x11::Inspector inspector(m_name.c_str());
        if (!probe || !inspector.connected())
            throw std::runtime_error("cannot connect to the virtual display");
        display::SurfaceHints hints;
        hints.title = "window manager probe";
        const display::Box frame{0, 0, 1, 1};
        for (int attempt = 0; attempt < 10; ++attempt) {
            display::SurfaceId id = probe->createSurface(hints, frame);
            probe->configure(id, frame, true, false);
            const std::uint32_t window = display::x11::nativeWindow(*probe, id);
            bool managed = false;
            for (int i = 0; i < 50 && !managed; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                managed = inspector.topLevelOf(window) != window;
            }
            probe->destroySurface(id);
            display::x11::sync(*probe);
            if (managed)
                return;
        }
        throw std::runtime_error("openbox does not manage windows");
    }

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
};

} // namespace testing_x11
