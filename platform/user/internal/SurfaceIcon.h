// The icon a top-level window shows on the display (in the task bar, the window manager's frame
// and its window switcher). A program that carries its desktop icon (kernel::ProgramInfo: the
// PNG sizes its package installs, 16 to 256 pixels) shows that on all its windows, as the desktop
// shows the program itself; the class icons stay what windows draw (the options dialog's icon).
// Otherwise it is the class's icon, else the owner's, scaled to the sizes displays ask for.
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
// The program's desktop icon, decoded, smallest first; empty when it carries none.
std::vector<display::IconImage> programIconImages();
// Hand the display the icon of the top-level window `w` (none for menus and tooltips), when it
// has one; once per window, when it is first shown, so that windows never shown cost nothing.
void giveSurfaceIcon(WindowObject& w);

} // namespace user
