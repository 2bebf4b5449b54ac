// Placeholder for the dialog class and the dialog manager, which registers its class here on first
// use.
#include "platform/user/internal/SystemClasses.h"

namespace user {

bool ensureDialogClass() {
    return false;
}

} // namespace user
