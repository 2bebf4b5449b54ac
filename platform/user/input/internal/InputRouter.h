// Turns the display's pointer events into mouse messages: capture, the window system's own
// move, hit testing with WM_NCHITTEST, client and non-client messages, and double-clicks; where
// an event makes none, the tooltip controls look where the pointer went (TTM_CHECKPOINTER).
// user::Pointer is the router's record of where the pointer is and which buttons are held.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

namespace user {

void routePointer(const display::Event& e);

class Pointer {
public:
    // Keep up with a pointer event: its position and the buttons it leaves held.
    void track(const display::Event& e);
    // Where the pointer was last seen, screen coordinates.
    POINT position() const { return m_position; }
    // Whether a button (1 left, 2 middle, 3 right) is held now.
    bool isHeld(int button) const { return (m_buttons >> (button - 1)) & 1u; }

    // The pointer's way since the left button was last pressed: where it was pressed, where the
    // pointer is now or was when the button came up, and whether it has. A move that starts
    // after the display has already delivered the whole drag reads it from here.
    struct LeftDrag {
        POINT press{0, 0};
        POINT last{0, 0};
        bool released = true;
    };
    const LeftDrag& leftDrag() const { return m_leftDrag; }

private:
    POINT m_position{0, 0};
    unsigned m_buttons = 0; // bit 0 left, bit 1 middle, bit 2 right
    LeftDrag m_leftDrag;
};

} // namespace user
