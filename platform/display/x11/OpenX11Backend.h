// The X11 back end: one X window per top-level surface, on any X server (also XWayland).
// Programs reach it only through openX11Backend, declared here; tests and benchmarks also
// through TestHooks.h. Neither header has X11 types. The back end itself is X11Backend.h.
//
//   [X] Shape: bounding and input shape from the region (SHAPE, checked at run time; without it
//       windows are rectangular); large shapes in chunks or as a mask
//   [X] Pixels: MIT-SHM where the server can attach a segment, else XPutImage; of the dirty
//       boxes only what changed (a wide one in parts apart by unchanged columns) and what the
//       window lost (an Expose's area, the area a new shape adds)
//   [X] Blending while a compositing manager holds _NET_WM_CM_S<screen> (XFIXES tells when it
//       comes and goes): a blended surface moves to a 32-bit ARGB window, premultiplied pixels,
//       its bounding shape the region plus the smooth fringe, its input shape the region
//       (Compositing.cpp)
//   [X] Window-manager hints: _NET_WM_STATE above / skip taskbar / skip pager / modal,
//       _MOTIF_WM_HINTS without decorations, _NET_WM_WINDOW_TYPE, WM_CLASS, WM_NAME +
//       _NET_WM_NAME, WM_TRANSIENT_FOR, _NET_WM_ICON; the manager's _NET_FRAME_EXTENTS read back
//   [X] Topmost and modal changed on a live window: _NET_WM_STATE client messages to the manager
//       for a mapped window, the property for an unmapped one (restacked by us with no manager)
//   [X] Menus and tooltips as override-redirect windows
//   [X] Input: pointer motion and buttons in screen coordinates; motion compressed per wait;
//       an input grab of pointer and keyboard for an open menu
//   [X] Keyboard: keys through the input method (XIM, compose sequences), as virtual-key codes
//       with the typed UTF-8 text; repeats of a held key marked (KeyInput.h)
//   [X] System move: _NET_WM_MOVERESIZE when the window manager supports it
//   [X] Moves by the window manager reported as Moved (ConfigureNotify, real or synthetic)
//   [X] WM_DELETE_WINDOW as CloseRequest
//   [X] End of session: SIGTERM, SIGINT, SIGHUP and a lost connection as EndSession
//   [X] Session manager (XSMP, libSM) when SESSION_MANAGER is set, joined in the background (a
//       manager that never answers delays nothing): its save of an ending
//       session as SessionSave, a cancelled shutdown as SessionCancelled, its Die as the end
//   [X] Clock changes (timerfd TFD_TIMER_CANCEL_ON_SET) as TimeChanged
//   [X] Screen: _NET_WORKAREA within the RandR primary monitor; DPI from Xft.dpi, else 96
//   [X] Clipboard: CLIPBOARD owner (UTF8_STRING, text/plain;charset=utf-8, STRING, TEXT,
//       TARGETS, TIMESTAMP, MULTIPLE; large texts by INCR), hand-off to a clipboard manager
//       (SAVE_TARGETS) when the back end closes; another owner's CLIPBOARD and PRIMARY read
//       by one SelectionReader (INCR included, at most 16 MiB, within a deadline)
//   [X] Drag and drop (XDND version 5) as a target of text/uri-list, read by the same reader
//   [X] Parent handle for the desktop's dialogs (portals): "x11:" and the window id in hex
//
// Window types: Normal surfaces are _NET_WM_WINDOW_TYPE_NORMAL, except undecorated ones that skip
// the task bar (tool popups such as a desktop clock), which are UTILITY so that window managers
// neither decorate nor list them; dialogs are DIALOG; menus POPUP_MENU and tooltips TOOLTIP
// (both override-redirect, so the manager leaves them alone).
#pragma once

#include "platform/display/Backend.h"

#include <memory>
#include <string>

namespace display {

// Connects to `displayName`; nullptr with the reason when that fails.
std::unique_ptr<Backend> openX11Backend(const char* displayName, std::string& whyNot);

} // namespace display
