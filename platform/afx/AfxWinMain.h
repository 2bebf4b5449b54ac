// The framework's start: a program's WinMain returns AfxWinMain(its four arguments). It runs the
// one application object: start-up facts and names, InitApplication, InitInstance, and when
// that succeeds the message loop, whose quit code it returns. A failed start (no application
// object, InitApplication or InitInstance FALSE) runs ExitInstance and returns 1, so that it
// never looks like a clean end.
#pragma once

#include "platform/kernel/Types.h"

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
