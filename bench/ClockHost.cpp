/*
 * Stands in for the application around a clock window, so that ticks can be produced on demand.
 * The constructor sets up the process-wide clock and desktop before any window exists, and the
 * destructor gives both back. Because that state is shared, hosts should not overlap in one
 * process.
 */
#include "bench/ClockHost.h"

#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"

#include <ctime>

namespace bench_support {

ClockHost::ClockHost(std::unique_ptr<display::Backend> backend, const Setup& setup) {
    kernel::setProgramPath("Hlvry");
    // The registry text must be in place before LoadSettings reads it.
    if (!setup.hive.empty())
        m_hive.write(setup.hive);
    // This value is a multiple of 60, so time starts on a full minute: with ticks of 2 seconds,
    // the 30th is the first to cross into a new one.
    kernel::Clock::instance().useManual(kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
    user::Desktop::instance().attach(std::move(backend));
    m_app.SetRegistryKey("Korvessa Lab");
    m_frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 0, 0,
                     nullptr, nullptr);
    m_app.m_pMainWnd = &m_frame;
    m_clock.LoadSettings();
    if (setup.adjust)
        setup.adjust(m_clock);
    m_clock.Create(CRect(0, 0, 100, 100), &m_frame, TRUE);
    m_clock.ShowWindow(SW_SHOWNOACTIVATE);
    dispatchPending();
}

ClockHost::~ClockHost() {
    m_app.m_pMainWnd = nullptr;
    m_clock.DestroyWindow();
    m_frame.DestroyWindow();
    // The region window's class stays registered: it is registered once a process.
    user::Desktop::instance().detach();
    kernel::Clock::instance().useReal();
}

void ClockHost::tick(std::chrono::milliseconds by) {
    kernel::Clock::instance().advance(by);
    m_clock.SendMessage(WM_TIMER, m_clock.m_nTimerID, 0);
    dispatchPending();
    // What the display sent meanwhile (a present's completion) is read as the program would.
    user::Desktop::instance().pumpArrived();
}

// Compares whole minutes by integer division, without moving the clock.
bool ClockHost::crossesMinute(std::chrono::milliseconds by) {
    const auto now = kernel::Clock::instance().now();
    const std::time_t before = std::chrono::system_clock::to_time_t(now);
    const std::time_t after = std::chrono::system_clock::to_time_t(now + by);
    return before / 60 != after / 60;
}

void ClockHost::dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

} // namespace bench_support
