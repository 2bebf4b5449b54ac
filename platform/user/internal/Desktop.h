// The window system of this process: every window, and the display back end underneath. Start
// reading here. Each other concern keeps its own state in the file named after it and is reached
// through the accessors below: the message queue (MessageQueue.cpp), timers (Timer.cpp), capture
// (Capture.cpp), activation and focus (Activation.cpp), the move loop (MoveLoop.cpp), the
// pointer (InputRouter.cpp), the held keys (Keyboard.cpp), the open popup menu (OpenMenu.cpp),
// dropped files (Drops.cpp), the clipboard (Clipboard.cpp) and the monitors (Monitors.cpp); tooltip
// controls keep theirs with their windows (ToolTip.cpp). The Windows-style calls are thin fronts
// over these.
#pragma once

#include "platform/display/Backend.h"
#include "platform/user/clipboard/internal/Clipboard.h"
#include "platform/user/input/internal/Activation.h"
#include "platform/user/input/internal/Capture.h"
#include "platform/user/input/internal/Drops.h"
#include "platform/user/input/internal/InputRouter.h"
#include "platform/user/input/internal/Keyboard.h"
#include "platform/user/input/internal/MoveLoop.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/Monitors.h"
#include "platform/user/internal/TimerTable.h"
#include "platform/user/internal/WindowObject.h"
#include "platform/user/menu/internal/OpenMenu.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace user {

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

    MessageQueue& queue() { return m_queue; }
    TimerTable& timers() { return m_timerTable; }
    Capture& capture() { return m_capture; }
    Activation& activation() { return m_activation; }
    MoveLoop& moveLoop() { return m_moveLoop; }
    Pointer& pointer() { return m_pointer; }
    Keyboard& keyboard() { return m_keyboard; }
    OpenMenu& openMenu() { return m_openMenu; }
    Drops& drops() { return m_drops; }
    Clipboard& clipboard() { return m_clipboard; }
    Monitors& monitors() { return m_monitors; }

    // Take what the display has for us, waiting no longer than `deadline` (none: forever) for it
    // or for one of `watches` (see display::DescriptorWatch) to become ready.
    void pumpDisplay(std::optional<std::chrono::steady_clock::time_point> deadline,
                     std::span<display::DescriptorWatch> watches = {});
    // Take what the display has for us already, without waiting.
    void pumpArrived();
    // The one wait of every message loop (GetMessageA's, the open menu's) when nothing is left
    // to take: for the display's events until the earliest timer's deadline. With the manual
    // clock nothing can happen between deadlines, so the clock jumps to the next one instead.
    // The first real wait ends the start-up (see endStartUp).
    //
    // A loop that also serves a descriptor of its own (the desktop's file chooser, its bus)
    // hands it over in `watches`, and its own deadline for it in `until` (real time): the wait
    // ends too when one is ready, each watch's `ready` telling what it became, or at `until`.
    // With the manual clock the descriptors, which are real, are looked at but never waited
    // for: the clock then jumps to the next timer if one is set, and the caller comes back.
    void waitForWork(std::span<display::DescriptorWatch> watches = {},
                     std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);
    // Send WM_TIMECHANGE to every top-level window.
    void broadcastTimeChange();
    // End of session: ask, tell, then quit with code 0.
    void endSession();
    // WM_QUERYENDSESSION, then WM_ENDSESSION with `ending`, to every top-level window.
    void tellSessionEnds(bool ending);

    // Show a top-level window's backing pixels within `box`, or within each of `boxes`
    // (surface coordinates).
    void present(WindowObject& top, const gdi::RegionBox& box);
    void present(WindowObject& top, std::span<const display::Box> boxes);
    // Put a shown top-level window's surface on the display once it is painted, so that the
    // first frame seen there has the window's shape, place and pixels.
    void reveal(WindowObject& top);
    // The display lost what the surface showed within `area` (uncovered): the windows there
    // paint it again, as they are now.
    void expose(WindowObject& top, const display::Box& area);

private:
    Desktop();
    void handleEvent(const display::Event& e);
    // Once a program first waits its start-up is over: the font configuration it chose its
    // fonts with is let go (a later choice loads it again), and what it allocated and freed on
    // the way goes back to the system. Runs again after the display is attached anew.
    void endStartUp();

    std::unique_ptr<display::Backend> m_backend;
    std::map<HWND, std::unique_ptr<WindowObject>> m_windows;
    std::vector<HWND> m_topLevels;
    std::uintptr_t m_nextHandle = 0x20000;
    MessageQueue m_queue;
    TimerTable m_timerTable;
    Capture m_capture;
    Activation m_activation;
    MoveLoop m_moveLoop;
    Pointer m_pointer;
    Keyboard m_keyboard;
    OpenMenu m_openMenu;
    Drops m_drops;
    Clipboard m_clipboard;
    bool m_startUpOver = false;
    Monitors m_monitors;
};

// The window that mouse input at this screen point reaches first below any capture: the
// deepest visible, enabled child of the top-level window on the surface.
WindowObject* childAt(WindowObject& top, POINT screen);
// Where the client area of a window lies in its top-level surface.
POINT clientOriginInSurface(const WindowObject& w);
// The non-client insets (left, top, right, bottom) a window of these styles gets: the frame this
// window system draws for a child; for a top-level window with a caption, which the display
// frames, the frame the display gives such windows, or until it has told, the one we would draw.
RECT frameInsets(DWORD style, DWORD exStyle);
// Whether the display draws the window's frame and caption (a top-level window with a caption):
// its surface is then its client area alone.
bool framedByDisplay(const WindowObject& w);
// The widths of a window's frame: the display's for a window it frames, else frameInsets.
RECT nonClientInsets(const WindowObject& w);
// Give a top-level window its backing pixels, of its surface's size, if it has none of that
// size yet (made on the first paint: a window never painted has none).
void ensureBacking(WindowObject& top);
// Where a top-level window's surface lies on the screen.
display::Box surfaceBox(const WindowObject& top);
// Where the window rectangle's top-left corner lies in the top-level window's surface.
POINT windowOriginInSurface(const WindowObject& top);
// The display put the surface at `surface` (screen coordinates): the window follows it.
void placeAtSurface(WindowObject& top, const display::Box& surface);
// The display's frame around a window it frames became `insets`; its client area stays put.
void setDisplayFrame(WindowObject& top, const RECT& insets);

} // namespace user
