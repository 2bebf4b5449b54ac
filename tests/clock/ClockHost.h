// What the clock's tests share: a headless world with a temporary registry, an application
// object with the clock's registry key, a hidden main window that records the commands the clock
// sends it, and the clock itself, reachable down to its region window's members.
#pragma once

#include "clock/ClockWnd.h"
#include "platform/kernel/internal/Program.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <vector>

namespace clock_test {

// The main window's stand-in: it keeps every WM_COMMAND and WM_CLOSE it gets.
class RecordingFrame : public CWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Received> received;

    BOOL Create() {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 0,
                        0, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND || message == WM_CLOSE) {
            received.push_back({message, wParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The clock with its region window's members in reach.
class ProbeClock : public CClockWnd {
public:
    using CRgnWnd::m_nHeight;
    using CRgnWnd::m_nWidth;
    using CRgnWnd::s_nNextSerial;
};

struct StartedAs {
    explicit StartedAs(const char* path) { kernel::setProgramPath(path); }
};

class ClockHost : public ::testing::Test {
protected:
    explicit ClockHost(kernel::Clock::WallTime start = testing_support::utc(2026, 12, 20, 12, 34,
                                                                            0))
        : session(start) {
        ProbeClock::s_nNextSerial = 4096;
        app.SetRegistryKey("Korvessa Lab");
        crt::setlocale(LC_ALL, "C");
        crt::_putenv("TZ=");
        crt::_tzset();
        EXPECT_TRUE(frame.Create());
        app.m_pMainWnd = &frame;
        clock.LoadSettings();
    }
    ~ClockHost() override {
        app.m_pMainWnd = nullptr;
        if (clock.m_hWnd)
            clock.DestroyWindow();
        frame.DestroyWindow();
        crt::setlocale(LC_ALL, "C");
        crt::_putenv("TZ=");
        crt::_tzset();
    }

    // Creates the clock as the main frame does and lets its first tick run.
    bool start(POINT at = {100, 100}) {
        if (!clock.Create(CRect(0, 0, 100, 100), &frame, TRUE))
            return false;
        clock.ShowWindow(SW_SHOWNOACTIVATE);
        clock.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        session.pump();
        return true;
    }
    // Ends the clock's window and everything Create made, so that the next start() begins as a
    // new clock with the same settings would.
    void restart() {
        clock.DestroyWindow();
        clock.m_font.DeleteObject();
        clock.m_bmpText.DeleteObject();
        clock.m_strText.Empty();
    }
    const display::HeadlessBackend::SurfaceState& surface() {
        return *session.screen().surface(session.surfaceOf(clock.m_hWnd));
    }
    CRect windowRect() {
        CRect r;
        clock.GetWindowRect(&r);
        return r;
    }

    StartedAs program{"/usr/local/bin/Hlvry"};
    testing_support::TemporaryHive hive;
    testing_support::HeadlessSession session;
    CWinApp app;
    RecordingFrame frame;
    ProbeClock clock;
};

} // namespace clock_test
