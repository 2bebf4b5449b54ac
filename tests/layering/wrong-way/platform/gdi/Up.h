// GDI reaching up into the window system.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Window.h"
