// A program the X11 tests start and watch: its stdout goes to a file that the test reads line by
// line while it runs, and its end is awaited with a time limit. Ends it (SIGTERM, then SIGKILL)
// if the test has not.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_x11 {

class ChildProgram {
public:
    // `environment`: extra NAME=VALUE entries on top of this process's environment.
    explicit ChildProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t pid() const { return m_pid; }
    // The lines printed so far (the last one only once it is complete).
    std::vector<std::string> lines() const;
    // Waits until `line` has been printed; false after `timeoutMs`.
    bool waitForLine(const std::string& line, int timeoutMs = 5000) const;
    // The exit code; -1 when it has not ended within `timeoutMs` or died of a signal.
    int exitStatus(int timeoutMs = 5000);

private:
    pid_t m_pid = -1;
    std::string m_output;
};

} // namespace testing_x11
