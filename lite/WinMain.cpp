// HlvryLite's entry point: start the light clock and run its message loop.
#include "lite/LightClock.h"

// The light clock shows its window and follows the pointer: no keys, dialogs, clipboard or drops.
DWORD ProgramDisplayNeeds() {
    return 0;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    if (!InitLightClock(hInstance, nCmdShow))
        return 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
