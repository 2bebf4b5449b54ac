// The icon a top-level window shows on the display (in the task bar, the window manager's frame
// and its window switcher): its class's icon, else its owner's, as images of the sizes displays
// ask for.
#pragma once

#include "platform/display/Backend.h"
#include "platform/user/internal/WindowObject.h"

#include <vector>

namespace user {

inline constexpr int LargeSurfaceIcon = 32;
inline constexpr int SmallSurfaceIcon = 16;

// The icon `w` shows: its class's, else that of the nearest owner whose class has one; null
// when none has.
HICON surfaceIconOf(const WindowObject& w);
// The icon as ARGB images, 32 x 32 then 16 x 16 (scaled from the icon's own image), with the
// pixels its mask lets through opaque and the others transparent. Empty for no icon.
std::vector<display::IconImage> surfaceIconImages(HICON icon);
// Hand the display the icon of the top-level window `w`, when it has one.
void giveSurfaceIcon(WindowObject& w);

} // namespace user
