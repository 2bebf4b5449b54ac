// The window system's own move of a window by the pointer, for displays that cannot move a
// window themselves: from a caption press until the left button is released, the top-level
// window follows the pointer. The input router hands it every pointer event while it runs.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <optional>

namespace user {

class MoveLoop {
public:
    // Start moving the top-level window of `window` from the press at `screen`, as the default
    // handling of a caption press does: by the display where it can, else by following the
    // pointer. A left button already released makes it a click, and nothing moves.
    void begin(HWND window, POINT screen);
    // Whether a move by the pointer is under way.
    bool running() const { return m_move.has_value(); }
    // Move the window with a pointer event; the left button's release ends the move.
    void follow(const display::Event& e);
    // A window that is gone stops being moved, without WM_EXITSIZEMOVE.
    void forget(HWND window);
    void clear();

private:
    struct Move {
        HWND window = nullptr;
        POINT grab{0, 0};       // pointer position at the press, screen coordinates
        RECT start{0, 0, 0, 0}; // window rectangle at the press
        bool moved = false;
    };
    std::optional<Move> m_move;
};

} // namespace user
