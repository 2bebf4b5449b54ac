// Facts of the running program: its name as it was started, and its instance handle.
#pragma once

#include "platform/kernel/Types.h"

#include <string>

namespace kernel {

// Record how the process was started (argv[0]); the program entry calls this first.
void setProgramPath(const std::string& path);
// The program file's name without directory and extension, as started ("HlvryLite").
std::string programName();
// The program's path as started.
const std::string& programPath();

} // namespace kernel

HINSTANCE GetModuleHandleA(LPCSTR name);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
