// Child processes for the X11 tests and benchmarks: start one, end one, or run a shell command
// line and keep what it prints.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_x11 {

// Starts `argv` (searched on PATH) with stdout on `outFd` (-1: inherited) and, when `quiet`,
// stderr (and an inherited stdout) to /dev/null. -1 when it cannot be started.
pid_t spawnProcess(const std::vector<std::string>& argv, int outFd, bool quiet);

// Ends a child started by spawnProcess: SIGTERM, then SIGKILL after two seconds. Sets `pid` to -1.
void endProcess(pid_t& pid);

// Runs a shell command line and returns its standard output.
std::string run(const std::string& command);

} // namespace testing_x11
