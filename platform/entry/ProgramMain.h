// What a program provides the platform's main(): its entry point, called once the display is
// open, and what it needs of the display beyond top-level windows, the pointer, timers and the
// end of the session. The display is chosen to provide all of it (a native Wayland one only
// when it does); a program that does not say is taken to need everything.
#pragma once

#include "platform/kernel/Types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The bits of ProgramDisplayNeeds.
inline constexpr DWORD PDN_KEYBOARD = 0x0001;  // key input and the keyboard focus
inline constexpr DWORD PDN_DIALOGS = 0x0002;   // windows with a caption and frame
inline constexpr DWORD PDN_CLIPBOARD = 0x0004; // the clipboard
inline constexpr DWORD PDN_DROPS = 0x0008;     // files dropped from other programs

DWORD ProgramDisplayNeeds();
