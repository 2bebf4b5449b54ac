// The thread's message queue. GetMessageA hands out, in this order: posted messages, the quit
// message, input, WM_PAINT for a window with something to repaint, then due timers; when there
// is nothing it waits for the display or the next timer deadline. The calls come first; below
// them, user::MessageQueue is the window system's own record that they read and write.
#pragma once

#include "platform/kernel/Types.h"

#include <deque>
#include <string>
#include <vector>

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM), HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();
DWORD GetMessagePos();

namespace user {

// Which messages a look at the queue accepts: those of one window (null: any) with a number in
// [first, last] (0 and 0: any).
struct MessageFilter {
    HWND window = nullptr;
    UINT first = 0;
    UINT last = 0;

    bool matches(const MSG& m) const {
        if (window && m.hwnd != window)
            return false;
        return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
    }
};

// The thread's queue: posted messages, input from the display, the quit request and the last
// message handed out. Paint and timer messages are not stored: a look at the queue makes them
// from the windows' update regions and the timer table.
class MessageQueue {
public:
    // Add a message after the others of its kind.
    void post(const MSG& m);
    // Input carries the text a key press typed (UTF-8), for TranslateMessage.
    void postInput(const MSG& m, std::string text = {});
    // Put messages before every other posted one, in their order (the characters of a key).
    void postFirst(const std::vector<MSG>& messages);
    // Ask the loop to end with this code once the posted messages are gone.
    void postQuit(int exitCode);

    // The next message the filter accepts, by the queue's priorities, without waiting; it
    // becomes the last message. `remove` takes it off the queue (a timer is re-armed).
    bool peek(MSG& out, const MessageFilter& filter, bool remove);
    const MSG& lastMessage() const { return m_lastMessage; }
    // The text of the last message taken off the queue: what its key press typed.
    const std::string& lastText() const { return m_lastText; }

    // Drop what is queued for a window that is gone.
    void forget(HWND window);
    // Drop every queued message and the quit request.
    void clear();

private:
    struct Entry {
        MSG msg;
        std::string text;
        bool input = false; // from the display, its point on the screen in msg.pt
    };
    bool next(Entry& out, const MessageFilter& filter, bool remove);

    std::deque<Entry> m_posted;
    std::deque<Entry> m_input;
    bool m_quitPosted = false;
    int m_quitCode = 0;
    MSG m_lastMessage{};
    std::string m_lastText;
};

} // namespace user
