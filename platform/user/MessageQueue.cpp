// The message queue: user::MessageQueue, which keeps posted messages, input and the quit
// request, and the Windows-style calls over it. Start at MessageQueue::next for the order.
#include "platform/user/internal/MessageQueue.h"

#include <cstdint>
#include <utility>

#include "platform/kernel/LocalTime.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>

namespace user {

void MessageQueue::post(const MSG& m) {
    m_posted.push_back({m, {}});
}

void MessageQueue::postInput(const MSG& m, std::string text) {
    m_input.push_back({m, std::move(text), true, Desktop::instance().keyboard().now()});
}

void MessageQueue::postKey(const MSG& m, std::string text) {
    Entry e{m, std::move(text), true, Desktop::instance().keyboard().now()};
    e.toFocus = true;
    m_input.push_back(std::move(e));
}

void MessageQueue::addressKeys() {
    Desktop& desktop = Desktop::instance();
    HWND target = desktop.activation().focus();
    if (!desktop.window(target))
        target = desktop.activation().active();
    if (!desktop.window(target))
        target = nullptr;
    std::erase_if(m_input, [&](Entry& e) {
        if (!e.toFocus)
            return false;
        e.msg.hwnd = target;
        return target == nullptr;
    });
}

void MessageQueue::postFirst(const std::vector<MSG>& messages) {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        m_posted.push_front({*it, {}});
}

void MessageQueue::postQuit(int exitCode) {
    m_quitPosted = true;
    m_quitCode = exitCode;
}

bool MessageQueue::peek(MSG& out, const MessageFilter& filter, bool remove) {
    Entry e{};
    if (!next(e, filter, remove))
        return false;
    MSG& m = e.msg;
    // The pointer's input keeps its screen point; a client-area mouse message says where that
    // lies in the window as it is when the message is taken, so that a window moved in between
    // (by a move its own drag does not know of) does not see the pointer's way twice.
    if (e.input && m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK && m.hwnd) {
        POINT client = m.pt;
        ScreenToClient(m.hwnd, &client);
        m.lParam = MAKELPARAM(client.x, client.y);
    }
    if (m.time == 0)
        m.time = GetTickCount();
    m.pt = Desktop::instance().pointer().position();
    out = m;
    m_lastMessage = m;
    m_lastText = std::move(e.text);
    if (e.input && remove)
        Desktop::instance().keyboard().takeMessageState(e.keys);
    return true;
}

bool MessageQueue::next(Entry& entry, const MessageFilter& filter, bool remove) {
    MSG& out = entry.msg;
    Desktop& desktop = Desktop::instance();
    const POINT cursor = desktop.pointer().position();
    for (std::deque<Entry>* queue : {&m_posted, &m_input}) {
        if (queue == &m_input && m_quitPosted && !filter.window) {
            out = {nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, 0, cursor};
            if (remove)
                m_quitPosted = false;
            return true;
        }
        if (queue == &m_input)
            addressKeys();
        auto it = std::find_if(queue->begin(), queue->end(),
                               [&](const Entry& e) { return filter.matches(e.msg); });
        if (it != queue->end()) {
            entry = *it;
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
        if (w->paint.pending()) {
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
    std::erase_if(m_posted, [&](const Entry& e) { return e.msg.hwnd == window; });
    std::erase_if(m_input, [&](const Entry& e) { return e.msg.hwnd == window; });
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
    for (;;) {
        if (PeekMessageA(msg, window, first, last, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        Desktop::instance().waitForWork();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    // The text a key press typed travels with its WM_KEYDOWN in the queue. Text is UTF-8, as
    // every 8-bit string of this layer is, and each byte becomes a WM_CHAR (WM_SYSCHAR with Alt)
    // of its own, the 8-bit convention: a program that appends the characters it gets to a
    // string ends up with the typed UTF-8. The characters come before any other message.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    user::MessageQueue& queue = Desktop::instance().queue();
    const MSG& last = queue.lastMessage();
    if (last.hwnd != msg->hwnd || last.message != msg->message || last.wParam != msg->wParam ||
        last.lParam != msg->lParam || last.time != msg->time)
        return TRUE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    std::vector<MSG> chars;
    for (unsigned char byte : queue.lastText())
        chars.push_back({msg->hwnd, charMessage, byte, msg->lParam, msg->time, msg->pt});
    queue.postFirst(chars);
    return TRUE;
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
    if (msg->message != WM_PAINT)
        return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    user::WindowObject* w = Desktop::instance().window(msg->hwnd);
    const std::uint64_t begun = w ? w->paint.paintsBegun() : 0;
    const LRESULT result = SendMessageA(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    if ((w = Desktop::instance().window(msg->hwnd)))
        w->paint.afterPaintMessage(begun);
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
