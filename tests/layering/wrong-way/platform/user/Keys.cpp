// Xlib outside the X11 back end.
#include "platform/user/Window.h"

#include <X11/Xlib.h>
