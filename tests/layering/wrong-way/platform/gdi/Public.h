// A public header giving away its layer's internals.
#pragma once

#include "platform/gdi/internal/Thing.h"
