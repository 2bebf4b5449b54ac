// The WinMain of a framework program: the framework's start, AfxWinMain. A program on the
// framework links this in place of a WinMain of its own.
#include "platform/afx/AfxWinMain.h"
#include "platform/entry/ProgramMain.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
