/*
 * Runs a real clock window inside the test process and drives it by hand. The constructor prepares
 * settings, manual time and the display back end before it creates any window, then makes a tick
 * of zero length so the clock has run its timer once. The kernel's clock and the desktop are
 * shared by the whole process, so the destructor gives both back.
 */
#include "tests/support/x11/InProcessClock.h"

#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"

#include <stdexcept>

namespace testing_x11 {

namespace {

void dispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

} // namespace

InProcessClock::InProcessClock(const std::string& settings, kernel::Clock::WallTime start)
    : m_server(false, {}, "1920x1080x24") {
    if (!settings.empty())
        m_hive.write(settings);
    kernel::setProgramPath("Hlvry");
    kernel::Clock::instance().useManual(start);
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot);
    if (!backend)
        throw std::runtime_error("no X11 back end: " + whyNot);
    user::Desktop::instance().attach(std::move(backend));
    m_app.SetRegistryKey("Korvessa Lab");
    m_frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 0, 0,
                     nullptr, nullptr);
    m_app.m_pMainWnd = &m_frame;
    m_clock.LoadSettings();
    m_clock.Create(CRect(0, 0, 100, 100), &m_frame, TRUE);
    m_clock.ShowWindow(SW_SHOWNOACTIVATE);
    tick(std::chrono::milliseconds(0));
}

InProcessClock::~InProcessClock() {
    // The windows go while the desktop still has its back end. The private server, as the first
    // member, is destroyed last of all.
    m_app.m_pMainWnd = nullptr;
    m_clock.DestroyWindow();
    m_frame.DestroyWindow();
    user::Desktop::instance().detach();
    kernel::Clock::instance().useReal();
}

void InProcessClock::tick(std::chrono::milliseconds by) {
    kernel::Clock::instance().advance(by);
    // Sent, not posted, so the timer's handler has finished before the queue is drained.
    m_clock.SendMessage(WM_TIMER, m_clock.m_nTimerID, 0);
    dispatchPending();
    display::x11::sync(backend());
    // Painting can bring events back from the server; this second round handles them, and the last
    // sync covers what they caused to be sent.
    user::Desktop::instance().pumpArrived();
    dispatchPending();
    display::x11::sync(backend());
}

display::Backend& InProcessClock::backend() {
    return *user::Desktop::instance().backend();
}

display::SurfaceId InProcessClock::surface() const {
    const user::WindowObject* w = user::Desktop::instance().window(m_clock.m_hWnd);
    return w ? w->surface : display::NoSurface;
}

std::uint32_t InProcessClock::window() {
    return display::x11::nativeWindow(backend(), surface());
}

std::uint64_t InProcessClock::presentedPixels() {
    return display::x11::presentedPixels(backend(), surface());
}

} // namespace testing_x11
