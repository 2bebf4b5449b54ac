// Sources include their layer's internals and the public headers below them.
#include "platform/gdi/internal/Thing.h"
#include "platform/kernel/Types.h"
