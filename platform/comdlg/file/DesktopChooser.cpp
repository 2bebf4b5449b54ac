// The desktop's file chooser run inside the window system; see internal/DesktopChooser.h.
//
// The wait: the window system has one wait, the display's (user::Desktop::pumpDisplay), which
// knows no descriptors but its own. While the chooser is open this loop dispatches the thread's
// messages as a modal loop does, steps the chooser whenever the bus descriptor is readable, and
// otherwise waits in the display's wait until the next timer, the chooser's own next deadline
// (the bound on the portal's reply), or at most PollInterval, after which it looks at the bus
// again. A reply is thus taken at most PollInterval late, and the cost is that many wake-ups a
// second, only while a chooser is open; everything else runs as in any modal loop.
#include "platform/comdlg/file/internal/DesktopChooser.h"

#include "platform/comdlg/file/internal/PortalChooser.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/DesktopHandle.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace comdlg {

namespace {

constexpr std::chrono::milliseconds PollInterval{40};

// Disables the enabled windows of the chain from `window` up through its owners, and enables
// them again when it goes.
class ChainLock {
public:
    explicit ChainLock(HWND window) : m_focus(GetFocus()) {
        for (HWND w = window; w; w = GetWindow(w, GW_OWNER))
            if (IsWindowEnabled(w)) {
                EnableWindow(w, FALSE);
                m_disabled.push_back(w);
            }
    }
    // The windows come back enabled, and the keyboard focus where it was (disabling its window
    // took it away), as after a modal dialog.
    ~ChainLock() {
        for (auto it = m_disabled.rbegin(); it != m_disabled.rend(); ++it)
            if (IsWindow(*it))
                EnableWindow(*it, TRUE);
        if (m_focus && IsWindow(m_focus) && GetFocus() != m_focus)
            SetFocus(m_focus);
    }
    ChainLock(const ChainLock&) = delete;
    ChainLock& operator=(const ChainLock&) = delete;

private:
    HWND m_focus;
    std::vector<HWND> m_disabled;
};

bool readable(const PortalChooser& chooser) {
    pollfd p{chooser.descriptor(), chooser.events(), 0};
    return p.fd >= 0 && poll(&p, 1, 0) > 0;
}

} // namespace

DesktopChoice chooseOnDesktop(HWND owner, const std::string& title,
                              const std::vector<FileFilter>& filters, std::size_t currentFilter) {
    DesktopChoice choice;
    std::optional<std::string> parent = user::desktopParentHandle(owner);
    if (!parent)
        return choice;
    PortalChooser chooser({*parent, title, filters, currentFilter});
    ChainLock lock(owner);
    user::Desktop& desktop = user::Desktop::instance();
    while (!chooser.finished()) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The program ends: the chooser goes with `chooser`, the loop outside quits.
                PostQuitMessage(static_cast<int>(msg.wParam));
                choice.outcome = DesktopChoice::Outcome::Cancelled;
                return choice;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (chooser.step() != PortalChooser::State::Asking &&
            chooser.state() != PortalChooser::State::Choosing)
            break;
        if (readable(chooser))
            continue;
        auto deadline = std::chrono::steady_clock::now() + PollInterval;
        if (const auto next = chooser.nextStep())
            deadline = std::min(deadline, *next);
        if (const auto timer = desktop.timers().nextDeadline())
            deadline = std::min(deadline, *timer);
        desktop.pumpDisplay(deadline);
    }
    switch (chooser.state()) {
    case PortalChooser::State::Chosen:
        choice.outcome = DesktopChoice::Outcome::Chosen;
        choice.path = chooser.path();
        choice.filter = chooser.chosenFilter();
        break;
    case PortalChooser::State::Cancelled:
        choice.outcome = DesktopChoice::Outcome::Cancelled;
        break;
    default:
        break;
    }
    return choice;
}

} // namespace comdlg
