// How the program was started (argv[0]): recorded by the program entry, read by the module calls
// and by the window system for default titles.
#pragma once

#include "platform/kernel/Program.h"

#include <string>

namespace kernel {

// Record how the process was started (argv[0]); the program entry calls this first.
void setProgramPath(const std::string& path);
// The program file's name without directory and extension, as started ("HlvryLite").
std::string programName();
// The program's path as started.
const std::string& programPath();

} // namespace kernel
