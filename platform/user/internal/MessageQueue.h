// user::MessageQueue: the thread's queue of posted messages and input, the quit request and the
// last message handed out. GetMessageA and PeekMessageA read it through peek.
#pragma once

#include "platform/user/MessageQueue.h"
#include "platform/user/input/internal/Keyboard.h"
#include "platform/user/input/internal/MessageFilter.h"

#include <deque>
#include <string>
#include <vector>

namespace user {

// The thread's queue: posted messages, input from the display, the quit request and the last
// message handed out. Paint and timer messages are not stored: a look at the queue makes them
// from the windows' update regions and the timer table.
class MessageQueue {
public:
    // Add a message after the others of its kind.
    void post(const MSG& m);
    // Input carries the text a key press typed (UTF-8), for TranslateMessage, and the keys held
    // as it is posted, which GetKeyState answers from once it is taken.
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
        Keyboard::State keys{};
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
