// The font engine's lock; see FontEngineLock.h.
#include "platform/gdi/internal/FontEngineLock.h"

namespace gdi {

std::recursive_mutex& fontEngineLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace gdi
