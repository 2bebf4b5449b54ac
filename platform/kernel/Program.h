// Facts of the running program: its module handle and file name. How it was started is kept by
// kernel::setProgramPath (internal/Program.h).
#pragma once

#include "platform/kernel/Types.h"

HINSTANCE GetModuleHandleA(LPCSTR name);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
