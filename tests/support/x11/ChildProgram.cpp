// ChildProgram: posix_spawn with stdout (and a kept stderr) on temporary files, polled for lines.
#include "tests/support/x11/ChildProgram.h"

#include "tests/support/x11/Processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Starts a program with its output going to files, and answers questions about it by reading those
// files again from the start. waitForLine() polls lines(), while exitStatus() polls the process
// itself. Both depend on what the constructor set up: the file paths, and m_pid, which is -1 once
// the spawn has failed or the child has been reaped.
extern char** environ;

namespace testing_x11 {

namespace {

constexpr auto pollStep = std::chrono::milliseconds(10);
// Tells apart the children of one process, as the pid in the file name tells apart processes
// running at the same time.
int g_serial = 0;

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, Errors errors) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string stem = std::string(tmp ? tmp : "/tmp") + "/hlvry-child-" +
                             std::to_string(getpid()) + "-" + std::to_string(++g_serial);
    m_output = stem + ".out";
    // Created before the spawn, so lines() can read it even before the child has written anything.
    const int fd = open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int errorFd = -1;
    if (errors == Errors::Kept) {
        m_errors = stem + ".err";
        errorFd = open(m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The '=' stays in the name, so an override of PATH does not also drop PATHS.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& mine) { return mine.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    // These arrays point into the strings of argv and env, which must stay unchanged until the
    // spawn. argv needs at least the program's name, as args[0] is what gets run.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    // Without a kept file, the child shares this process's stderr.
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of the descriptors; this side reads by path.
    close(fd);
    if (errorFd >= 0)
        close(errorFd);
}

ChildProgram::~ChildProgram() {
    endProcess(m_pid);
    unlink(m_output.c_str());
    if (!m_errors.empty())
        unlink(m_errors.c_str());
}

std::string ChildProgram::errors() const {
    return m_errors.empty() ? "" : readAll(m_errors);
}

std::vector<std::string> ChildProgram::lines() const {
    const std::string text = readAll(m_output);
    std::vector<std::string> out;
    std::size_t start = 0;
    // Text after the last newline is left out: "set\nsen" gives just "set", so a half-written line
    // is never matched.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

bool ChildProgram::waitForLine(const std::string& line, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks at least once, even with a timeout of 0, and also finds a line printed before the
    // call.
    do {
        const std::vector<std::string> now = lines();
        if (std::find(now.begin(), now.end(), line) != now.end())
            return true;
        std::this_thread::sleep_for(pollStep);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

int ChildProgram::exitStatus(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Once reaped, the pid may be given to another process, so it is forgotten. The status
            // is therefore handed out once; a second call returns -1.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // On a timeout m_pid is kept, so the caller may ask again. The same -1 also stands for a
        // child ended by a signal.
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(pollStep);
    }
    return -1;
}

} // namespace testing_x11
