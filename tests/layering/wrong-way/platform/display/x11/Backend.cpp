// The X11 back end: Xlib, yes; the Windows-style types, no.
#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <X11/Xlib.h>
