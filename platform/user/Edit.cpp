// Placeholder for the edit control, which registers its class here on first use.
#include "platform/user/internal/SystemClasses.h"

namespace user {

bool ensureEditClass() {
    return false;
}

} // namespace user
