// A build tool: any of the tree's headers, but no Xlib.
#include "platform/user/internal/Desktop.h"

#include <X11/Xlib.h>
