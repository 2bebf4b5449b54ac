// Names for the event kinds that Xlib's macros hide: <X11/X.h> defines ButtonPress, Expose,
// FocusIn... as numbers, so after it `EventKind::Expose` no longer compiles. Include this before
// any X11 header (X11Backend.h does) and use these names in the X11 files.
#pragma once

#include "platform/display/Backend.h"

namespace display::x11 {

inline constexpr EventKind KindButtonPress = EventKind::ButtonPress;
inline constexpr EventKind KindButtonRelease = EventKind::ButtonRelease;
inline constexpr EventKind KindExpose = EventKind::Expose;
inline constexpr EventKind KindFocusIn = EventKind::FocusIn;
inline constexpr EventKind KindFocusOut = EventKind::FocusOut;
inline constexpr EventKind KindKeyPress = EventKind::KeyPress;
inline constexpr EventKind KindKeyRelease = EventKind::KeyRelease;

// An event of `kind` about `surface`, the other fields zero.
inline Event makeEvent(EventKind kind, SurfaceId surface = NoSurface) {
    Event event;
    event.kind = kind;
    event.surface = surface;
    return event;
}

} // namespace display::x11
