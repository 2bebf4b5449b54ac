// ClockX11Host: the main clock on the real display, for the X11 tests of the clock
// (ClockX11Test.cpp). It stands in for the application object that is still to come: the
// registry key and the program name the settings live under, the run time's locale and zone, a
// hidden main window that owns the clock, and the clock shown at its saved position without
// being activated. The main window prints every command it receives on stdout ("command 5000")
// and, on WM_CLOSE, destroys the clock and ends the message loop with exit code 0.
// The settings come from the per-user registry under XDG_CONFIG_HOME, which the test points at
// a hive of its own; the display is the one DISPLAY names (platform/entry/ProgramMain.cpp).
#include "clock/ClockWnd.h"
#include "platform/entry/ProgramMain.h"
#include "platform/kernel/internal/Program.h"

#include <cstdio>

namespace {

class HostFrame : public CWnd {
public:
    CClockWnd* m_pClock = nullptr;

    BOOL Create() {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 0,
                        0, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            std::printf("command %u\n", static_cast<unsigned>(LOWORD(wParam)));
            std::fflush(stdout);
            return 0;
        }
        if (message == WM_CLOSE) {
            std::printf("close\n");
            std::fflush(stdout);
            if (m_pClock && m_pClock->m_hWnd)
                m_pClock->DestroyWindow();
            PostQuitMessage(0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The clock's settings are the program Hlvry's, whatever this host's file is called.
    kernel::setProgramPath("Hlvry");
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    crt::setlocale(LC_ALL, "Japanese");
    crt::_putenv("TZ=JST-9");
    crt::_tzset();

    HostFrame frame;
    if (!frame.Create())
        return 1;
    app.m_pMainWnd = &frame;
    CClockWnd clock;
    frame.m_pClock = &clock;
    clock.LoadSettings();
    int code = 1;
    if (clock.Create(CRect(0, 0, 100, 100), &frame, TRUE)) {
        clock.ShowWindow(SW_SHOWNOACTIVATE);
        clock.SetWindowPos(nullptr, clock.m_nPosX, clock.m_nPosY, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    app.m_pMainWnd = nullptr;
    if (clock.m_hWnd)
        clock.DestroyWindow();
    frame.DestroyWindow();
    return code;
}
