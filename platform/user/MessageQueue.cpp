// The message queue: user::MessageQueue, which keeps posted messages, input and the quit
// request, and the Windows-style calls over it. Start at MessageQueue::next for the order.
#include "platform/user/MessageQueue.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/LocalTime.h"
#include "platform/user/Desktop.h"
#include "platform/user/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace user {

void MessageQueue::post(const MSG& m) {
    m_posted.push_back(m);
}

void MessageQueue::postInput(const MSG& m) {
    m_input.push_back(m);
}

void MessageQueue::postQuit(int exitCode) {
    m_quitPosted = true;
    m_quitCode = exitCode;
}

bool MessageQueue::peek(MSG& out, const MessageFilter& filter, bool remove) {
    MSG m{};
    if (!next(m, filter, remove))
        return false;
    if (m.time == 0)
        m.time = GetTickCount();
    m.pt = Desktop::instance().pointer().position();
    out = m;
    m_lastMessage = m;
    return true;
}

bool MessageQueue::next(MSG& out, const MessageFilter& filter, bool remove) {
    Desktop& desktop = Desktop::instance();
    const POINT cursor = desktop.pointer().position();
    for (std::deque<MSG>* queue : {&m_posted, &m_input}) {
        if (queue == &m_input && m_quitPosted && !filter.window) {
            out = {nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, 0, cursor};
            if (remove)
                m_quitPosted = false;
            return true;
        }
        auto it = std::find_if(queue->begin(), queue->end(),
                               [&](const MSG& m) { return filter.matches(m); });
        if (it != queue->end()) {
            out = *it;
            if (remove)
                queue->erase(it);
            return true;
        }
    }
    // Paint: the first visible window, a parent before its children, with something to repaint.
    // This runs on every look at the queue, so it walks the tree without allocating.
    auto needsPaint = [&](auto& self, HWND h) -> bool {
        WindowObject* w = desktop.window(h);
        if (!w || !w->visible)
            return false;
        if (!w->update.empty() || w->eraseNeeded) {
            MSG m{h, WM_PAINT, 0, 0, 0, cursor};
            if (filter.matches(m)) {
                out = m;
                return true;
            }
        }
        for (HWND child : w->children)
            if (self(self, child))
                return true;
        return false;
    };
    for (HWND top : desktop.topLevels())
        if (needsPaint(needsPaint, top))
            return true;
    return desktop.timers().takeDue(out, filter, cursor, remove);
}

void MessageQueue::forget(HWND window) {
    std::erase_if(m_posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(m_input, [&](const MSG& m) { return m.hwnd == window; });
}

void MessageQueue::clear() {
    m_posted.clear();
    m_input.clear();
    m_quitPosted = false;
    m_quitCode = 0;
}

} // namespace user

using user::Desktop;

BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
    Desktop& desktop = Desktop::instance();
    desktop.pumpArrived();
    MSG m{};
    if (!desktop.queue().peek(m, {window, first, last}, (remove & PM_REMOVE) != 0))
        return FALSE;
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last) {
    Desktop& desktop = Desktop::instance();
    kernel::Clock& clock = kernel::Clock::instance();
    for (;;) {
        if (PeekMessageA(msg, window, first, last, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        const auto deadline = desktop.timers().nextDeadline();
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
    desktop.queue().post(
        {window, message, wParam, lParam, GetTickCount(), desktop.pointer().position()});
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
    desktop.queue().postQuit(exitCode);
    if (desktop.backend())
        desktop.backend()->wake();
}

DWORD GetMessageTime() {
    return Desktop::instance().queue().lastMessage().time;
}

DWORD GetMessagePos() {
    const POINT p = Desktop::instance().queue().lastMessage().pt;
    return static_cast<DWORD>(MAKELPARAM(p.x, p.y));
}
