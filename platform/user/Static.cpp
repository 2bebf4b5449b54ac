// Placeholder for the static control, which registers its class here on first use.
#include "platform/user/internal/SystemClasses.h"

namespace user {

bool ensureStaticClass() {
    return false;
}

} // namespace user
