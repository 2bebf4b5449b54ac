// The move of a window by its caption, as the default handling of a caption press starts it.
// Three ways lead to the same end:
// - the whole drag has already arrived with the press (a quick flick, automation, a loaded
//   machine): the window moves at once by the distance from the press to the release;
// - the display moves the window itself (X11 with a window manager): the move ends with the
//   first pointer event that shows the left button up; a release that comes to the window system
//   instead (the button came up before the display took the pointer) calls the display's move
//   off, and the window moves at once by the distance from the press to the release; so does
//   a move the display ends after part of the pointer's way came to the window system instead;
// - otherwise the window system follows the pointer until the left button is released.
// However it ends, a window holding the mouse capture then gets the WM_LBUTTONUP the move took,
// so that a drag of its own ends where the button came up.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <optional>

namespace user {

class MoveLoop {
public:
    // Start moving the top-level window of `window` from the press at `screen`. A left button
    // already released at the same place makes it a click, and nothing moves.
    void begin(HWND window, POINT screen);
    // Whether the pointer's events belong to a move: one the window system follows, or one the
    // display runs whose end has not been seen yet.
    bool running() const { return m_move.has_value(); }
    // Take a pointer event during a move: follow it, or see in it the end of the move. False
    // when the event is not the move's and goes on to the windows as usual.
    bool follow(const display::Event& e);
    // A window that is gone stops being moved, without WM_EXITSIZEMOVE.
    void forget(HWND window);
    void clear();

private:
    struct Move {
        HWND window = nullptr;
        POINT grab{0, 0};       // pointer position at the press, screen coordinates
        RECT start{0, 0, 0, 0}; // window rectangle at the press
        bool byDisplay = false; // the display moves the window; we only wait for the end
        bool wayMissed = false; // pointer moves of the drag came to us, not to the display
    };
    // Place the window where the pointer's way from the grab takes it.
    static void moveBy(const Move& m, POINT to);
    // The move of `window` ended with the release at `release` (screen coordinates); `exit`
    // sends WM_EXITSIZEMOVE.
    static void finish(HWND window, bool exit, POINT release);
    std::optional<Move> m_move;
};

} // namespace user
