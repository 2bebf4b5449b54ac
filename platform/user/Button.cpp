// Placeholder for the button control, which registers its class here on first use.
#include "platform/user/internal/SystemClasses.h"

namespace user {

bool ensureButtonClass() {
    return false;
}

} // namespace user
