// The window system of this process: every window, the message queue, timers, capture and
// the display back end underneath. Start reading here; the calls of Window.h, MessageQueue.h,
// Timer.h and Painting.h are thin fronts over this state.
#pragma once

#include "platform/display/Backend.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowObject.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace user {

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    void (*proc)(HWND, UINT, UINT_PTR, DWORD) = nullptr;
    std::chrono::steady_clock::time_point deadline;
};

// A move of a window by the pointer that the window system does itself.
struct MoveLoop {
    HWND window = nullptr;
    POINT grab{0, 0};       // pointer position at the press, screen coordinates
    RECT start{0, 0, 0, 0}; // window rectangle at the press
    bool moved = false;
};

class Desktop {
public:
    static Desktop& instance();

    // Run on this display; the window system owns it from then on. Replacing or detaching the
    // display destroys every window first.
    void attach(std::unique_ptr<display::Backend> backend);
    void detach();
    display::Backend* backend() const { return m_backend.get(); }

    WindowObject* window(HWND handle) const;
    HWND add(std::unique_ptr<WindowObject> window);
    void remove(HWND handle);
    const std::vector<HWND>& topLevels() const { return m_topLevels; }
    WindowObject* topLevelOf(WindowObject* w) const;
    WindowObject* bySurface(display::SurfaceId id) const;
    std::size_t windowCount() const { return m_windows.size(); }

    // Queue.
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPosted = false;
    int quitCode = 0;
    MSG lastMessage{};

    // Timers, in the order they were set.
    std::vector<Timer> timers;
    std::optional<std::chrono::steady_clock::time_point> nextDeadline() const;

    HWND capture = nullptr;
    HWND active = nullptr;
    HWND focus = nullptr;
    std::optional<MoveLoop> move;
    POINT cursor{0, 0};
    unsigned buttons = 0; // held now: bit 0 left, bit 1 middle, bit 2 right

    // Take what the display has for us, waiting no longer than `deadline` (none: forever).
    void pumpDisplay(std::optional<std::chrono::steady_clock::time_point> deadline);
    // The next message by the queue's priorities, or nothing without waiting.
    bool takeMessage(MSG& out, HWND filter, UINT first, UINT last, bool remove);
    // Send WM_TIMECHANGE to every top-level window.
    void broadcastTimeChange();
    // End of session: ask, tell, then quit with code 0.
    void endSession();

    // Show a top-level window's backing pixels within `box` (surface coordinates).
    void present(WindowObject& top, const gdi::RegionBox& box);

private:
    Desktop();
    void handleEvent(const display::Event& e);

    std::unique_ptr<display::Backend> m_backend;
    std::map<HWND, std::unique_ptr<WindowObject>> m_windows;
    std::vector<HWND> m_topLevels;
    std::uintptr_t m_nextHandle = 0x20000;
};

// The window that mouse input at this screen point reaches first below any capture: the
// deepest visible, enabled child of the top-level window on the surface.
WindowObject* childAt(WindowObject& top, POINT screen);
// Where the client area of a window lies in its top-level surface.
POINT clientOriginInSurface(const WindowObject& w);
// The non-client insets (left, top, right, bottom) a window's styles give it.
RECT frameInsets(DWORD style, DWORD exStyle);

} // namespace user
