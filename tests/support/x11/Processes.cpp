// The child-process helpers of Processes.h, on posix_spawn and popen.
#include "tests/support/x11/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace testing_x11 {

pid_t spawnProcess(const std::vector<std::string>& argv, int outFd, bool quiet) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The array must end with a null pointer. Its entries borrow the strings in `argv`, which
    // outlive the spawn call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Stdout is silenced only without an `outFd`; otherwise this would replace the descriptor
        // just duplicated onto it.
        if (outFd < 0)
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // A failed spawn may leave `pid` unspecified, so it is set back to -1.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void endProcess(pid_t& pid) {
    // This guard matters: kill() with 0 signals the caller's whole process group, and with -1
    // every process it may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // 200 polls of 10 ms make the two seconds; waitpid also reaps the child.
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

// The command's exit status is dropped, and a failed popen gives an empty string.
std::string run(const std::string& command) {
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

} // namespace testing_x11
