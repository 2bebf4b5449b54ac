// user::Monitors: the monitors the display has, and the window system's promise that a shown
// top-level window never lies wholly outside all of them. A window placed there (a position saved
// on a monitor since unplugged, on a larger screen) goes wholly inside the work area of the
// nearest monitor; a window with any part on a monitor stays where it was put. When the display
// says its monitors changed, every top-level window hears WM_DISPLAYCHANGE and those left
// outside are brought back.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <optional>
#include <vector>

namespace user {

class Monitors {
public:
    // The monitors as the display last told them, the primary one first; empty without one.
    const std::vector<display::Monitor>& list();
    // Where a top-level window at `rect` is reachable: `rect` itself when some part of it lies on
    // a monitor (or there is no display), else `rect` moved into the nearest monitor's work area.
    RECT reachable(const RECT& rect);
    // The display's monitors changed: tell the top-level windows, then bring back the shown ones
    // that no monitor shows any more.
    void changed();
    // Ask the display again next time (a new display).
    void forget() { m_list.reset(); }

private:
    std::optional<std::vector<display::Monitor>> m_list;
};

} // namespace user
