// The desktop's file chooser run inside the window system; see internal/DesktopChooser.h.
//
// The wait: while the chooser is open this loop dispatches the thread's messages as a modal loop
// does, and then sleeps in the window system's one wait (user::Desktop::waitForWork) with the bus
// descriptor handed to it for that wait: it ends for a message of the display, the next timer,
// the bus (readable, or writable while sd-bus has something to send) or the chooser's own next
// deadline (sd-bus's timeout for a call, the bound on the portal's reply), whichever comes
// first. The chooser is stepped when its wait said the bus was ready or its deadline has come,
// so the portal's answer is taken as it arrives, and a user who browses for minutes costs no
// wake-up but the program's own timers and input.
#include "platform/comdlg/file/internal/DesktopChooser.h"

#include "platform/comdlg/file/internal/PortalChooser.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/DesktopHandle.h"

#include <chrono>
#include <span>

namespace comdlg {

namespace {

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
    // The bus as the last wait found it: the constructor stepped the chooser once already.
    display::DescriptorWatch bus;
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
        const auto next = chooser.nextStep();
        if (bus.ready || (next && std::chrono::steady_clock::now() >= *next))
            chooser.step();
        if (chooser.finished())
            break;
        bus = {chooser.descriptor(), chooser.events()};
        desktop.waitForWork(std::span(&bus, 1), chooser.nextStep());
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
