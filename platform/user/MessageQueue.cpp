#include "platform/user/MessageQueue.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/LocalTime.h"
#include "platform/user/Desktop.h"
#include "platform/user/Messages.h"

#include <cstdio>
#include <cstdlib>

using user::Desktop;

namespace {

void stamp(MSG& m) {
    Desktop& desktop = Desktop::instance();
    if (m.time == 0)
        m.time = GetTickCount();
    m.pt = desktop.cursor;
}

} // namespace

BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
    Desktop& desktop = Desktop::instance();
    desktop.pumpDisplay(kernel::Clock::instance().isManual()
                            ? std::optional(std::chrono::steady_clock::time_point{})
                            : std::optional(std::chrono::steady_clock::now()));
    MSG m{};
    if (!desktop.takeMessage(m, window, first, last, (remove & PM_REMOVE) != 0))
        return FALSE;
    stamp(m);
    if (msg)
        *msg = m;
    desktop.lastMessage = m;
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last) {
    Desktop& desktop = Desktop::instance();
    kernel::Clock& clock = kernel::Clock::instance();
    for (;;) {
        if (PeekMessageA(msg, window, first, last, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        const auto deadline = desktop.nextDeadline();
        if (clock.isManual()) {
            // Simulated time: nothing happens between deadlines, so jump to the next one.
            if (!deadline) {
                std::fputs("GetMessageA: the clock is manual and nothing can arrive\n", stderr);
                std::abort();
            }
            clock.advanceTo(*deadline);
            continue;
        }
        desktop.pumpDisplay(deadline);
    }
}

BOOL TranslateMessage(const MSG* msg) {
    // Keyboard input arrives already translated, so there is nothing to add here.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<void (*)(HWND, UINT, UINT_PTR, DWORD)>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    const LRESULT result = SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A window that does not paint still has to be validated, or WM_PAINT would never stop.
    if (msg->message == WM_PAINT)
        if (user::WindowObject* w = Desktop::instance().window(msg->hwnd)) {
            w->update.clear();
            w->eraseNeeded = false;
        }
    return result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::instance();
    if (window && !desktop.window(window))
        return FALSE;
    MSG m{window, message, wParam, lParam, GetTickCount(), desktop.cursor};
    desktop.posted.push_back(m);
    if (desktop.backend())
        desktop.backend()->wake();
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    user::WindowObject* w = Desktop::instance().window(window);
    if (!w || !w->proc)
        return 0;
    return w->proc(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM), HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    Desktop& desktop = Desktop::instance();
    desktop.quitPosted = true;
    desktop.quitCode = exitCode;
    if (desktop.backend())
        desktop.backend()->wake();
}

DWORD GetMessageTime() {
    return Desktop::instance().lastMessage.time;
}

DWORD GetMessagePos() {
    const POINT p = Desktop::instance().lastMessage.pt;
    return static_cast<DWORD>(MAKELPARAM(p.x, p.y));
}
