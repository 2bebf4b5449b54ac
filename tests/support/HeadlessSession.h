// A test's whole world: the headless display attached to the window system and a manual clock,
// with helpers to dispatch what is due and to let simulated time pass.
#pragma once

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/Types.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/user/MessageQueue.h"

#include <chrono>
#include <functional>
#include <optional>

namespace testing_support {

// A wall time from its UTC fields (tests run with TZ=UTC).
kernel::Clock::WallTime utc(int year, int month, int day, int hour, int minute, int second);

class HeadlessSession {
public:
    explicit HeadlessSession(kernel::Clock::WallTime start = utc(2026, 12, 20, 12, 34, 0),
                             display::ScreenFacts facts = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    display::HeadlessBackend& screen() { return *m_screen; }

    // Dispatch every message that is due now; time stands still. Returns false once WM_QUIT came.
    bool pump();
    // Let `by` of simulated time pass, dispatching everything due on the way.
    bool advance(std::chrono::milliseconds by);
    // Set the system clock, as a user changing the time would.
    void setTime(kernel::Clock::WallTime wall);

    // Let `filter` look at each message before it is dispatched, as a framework's message loop
    // does (CWinThread::PreTranslateMessage); a true answer keeps it from being dispatched.
    void setPreTranslate(std::function<bool(MSG*)> filter) { m_preTranslate = std::move(filter); }

    std::optional<int> exitCode() const { return m_exitCode; }
    // The surface of a top-level window.
    display::SurfaceId surfaceOf(HWND window) const;

private:
    display::HeadlessBackend* m_screen = nullptr;
    std::optional<int> m_exitCode;
    std::function<bool(MSG*)> m_preTranslate;
};

} // namespace testing_support
