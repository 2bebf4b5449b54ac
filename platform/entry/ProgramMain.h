// The entry point a program provides; the platform's main() calls it once the display is open.
#pragma once

#include "platform/kernel/Types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
