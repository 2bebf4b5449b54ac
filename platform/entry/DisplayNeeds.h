// What a program uses of the display beyond shaped top-level windows, the pointer, timers and
// the end of the session. Each program defines programDisplayNeeds() beside its WinMain; the
// platform's main() opens a native back end only when that back end provides all of it. A
// program that defines none is taken to need everything a display can do.
#pragma once

#include "platform/display/Features.h"

display::Features programDisplayNeeds();
