// The Wayland back end: the programs' shaped popups as layer-shell surfaces on a compositor that
// offers the layer shell (wlroots compositors such as sway, KWin). Programs reach it only through
// openWaylandBackend, declared here without Wayland types; the back end itself is
// WaylandBackend.h.
//
//   [X] Shaped popups: zwlr_layer_surface_v1 on the top layer, positioned by margins; the shape
//       is transparent pixels outside the region plus the region as the input region
//   [X] Placement at an edge: a surface whose right or bottom edge is at the screen's is
//       anchored to that edge, so the compositor keeps it clear of panels there
//   [X] Pixels: two wl_shm buffers in turn, never written while the compositor holds one;
//       damage_buffer for what changed only (the X11 presenter's ChangeFinder)
//   [X] Scale: the output's integer scale, or fractional-scale-v1's preferred scale through
//       viewporter; windows, regions and input stay in the window's own pixels
//   [X] Pointer: moves, buttons and the wheel in screen coordinates (the surface's position as
//       the compositor applied it, plus the position on the surface); libwayland-cursor's
//       arrow from XCURSOR_THEME and XCURSOR_SIZE
//   [X] Menus and tooltips: xdg_popups of the layer surface under them, menus with a grab
//       (the compositor's popup_done closes them as a click outside would)
//   [X] Decorated windows: xdg_toplevels with their title, app id, parent (the owner's
//       toplevel) and a dialog's fixed size, placed by the compositor, framed by it where it
//       offers xdg-decoration; its close is CloseRequest
//   [X] End of session: SIGTERM, SIGINT, SIGHUP and a lost compositor as EndSession
//   [X] Clock changes as TimeChanged (the single wait shared with the X11 back end)
//   [X] Keyboard: wl_keyboard through XkbKeyboard (the compositor's keymap and modifiers,
//       compose sequences of the user's locale, repeat at the compositor's rate); the keyboard
//       on a toplevel is its focus; an input method's text through text-input-v3
//   [X] Clipboard and primary selection: wl_data_device and primary-selection-unstable-v1
//       (DataDevice.h, PrimarySelection.h), read through PipeTransfer.h's capped, bounded read
//   [X] Dropped files: text/uri-list drag and drop offers on drop-target surfaces
//   [ ] Moves by the compositor (a layer surface cannot be moved by it: the window system moves)
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/Features.h"

#include <memory>
#include <string>

namespace display {

// What the Wayland back end provides beyond what every back end does.
Features waylandFeatures();

// Connects to the compositor `socketName` (nullptr: WAYLAND_DISPLAY); nullptr with the reason
// when that fails or when the compositor offers no layer shell (`noLayerShell` then true).
std::unique_ptr<Backend> openWaylandBackend(const char* socketName, std::string& whyNot,
                                            bool& noLayerShell);

} // namespace display
