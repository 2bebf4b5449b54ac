/*
 * Installs a manual clock and a headless display in the process-wide Clock and Desktop, so two
 * sessions must not overlap. Time moves only through advance() and setTime(); advance() steps from
 * one timer deadline to the next and lets pump() dispatch at each stop.
 */
#include "tests/support/HeadlessSession.h"

#include "platform/user/Messages.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/WindowClass.h"

#include <ctime>

namespace testing_support {

kernel::Clock::WallTime utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return kernel::Clock::WallTime(std::chrono::seconds(timegm(&tm)));
}

HeadlessSession::HeadlessSession(kernel::Clock::WallTime start, display::ScreenFacts facts) {
    kernel::Clock::instance().useManual(start);
    auto backend = std::make_unique<display::HeadlessBackend>(facts);
    // Taken before the move, which leaves `backend` empty.
    m_screen = backend.get();
    user::Desktop::instance().attach(std::move(backend));
}

HeadlessSession::~HeadlessSession() {
    user::Desktop::instance().detach();
    user::unregisterAllClasses();
    kernel::Clock::instance().useReal();
}

bool HeadlessSession::pump() {
    // The exit code stays set, so after WM_QUIT later calls dispatch nothing.
    if (m_exitCode)
        return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m_exitCode = static_cast<int>(msg.wParam);
            return false;
        }
        if (m_preTranslate && m_preTranslate(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

bool HeadlessSession::advance(std::chrono::milliseconds by) {
    kernel::Clock& clock = kernel::Clock::instance();
    const auto target = clock.monotonic() + by;
    for (;;) {
        if (!pump())
            return false;
        const auto next = user::Desktop::instance().timers().nextDeadline();
        // A deadline equal to the target still gets its own step. With timers due at 30 and 60 ms,
        // advance(50) stops at 30, then at 50.
        if (!next || *next > target) {
            clock.advanceTo(target);
            return pump();
        }
        clock.advanceTo(*next);
    }
}

void HeadlessSession::setTime(kernel::Clock::WallTime wall) {
    kernel::Clock::instance().set(wall);
}

display::SurfaceId HeadlessSession::surfaceOf(HWND window) const {
    const user::WindowObject* w = user::Desktop::instance().window(window);
    return w ? w->surface : display::NoSurface;
}

} // namespace testing_support
