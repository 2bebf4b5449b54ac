// A program the X11 tests start and watch: its stdout goes to a file that the test reads line by
// line while it runs, and its end is awaited with a time limit. Its stderr is the test's own, or
// kept in a file of its own for a test that checks it says nothing. Ends it (SIGTERM, then
// SIGKILL) if the test has not.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_x11 {

class ChildProgram {
public:
    enum class Errors { Shown, Kept }; // where its stderr goes: the test's stderr, or a file

    // `environment`: extra NAME=VALUE entries on top of this process's environment.
    explicit ChildProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {},
                          Errors errors = Errors::Shown);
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
    // What it has printed on stderr so far, when kept (X errors, sanitizer reports).
    std::string errors() const;

private:
    pid_t m_pid = -1;
    std::string m_output;
    std::string m_errors; // empty when stderr is shown
};

} // namespace testing_x11
