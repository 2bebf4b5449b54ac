// Placeholder for the up-down control, which registers its class here on first use.
#include "platform/user/internal/SystemClasses.h"

namespace user {

bool ensureUpDownClass() {
    return false;
}

} // namespace user
