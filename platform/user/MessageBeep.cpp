// MessageBeep: the display's bell for a simple beep, MB_OK and the warning kinds (stop and
// exclamation). Information and questions stay silent: they tell, they do not warn.
#include "platform/user/MessageBox.h"

#include "platform/user/internal/Desktop.h"

namespace {

constexpr UINT SimpleBeep = 0xFFFFFFFF;

bool rings(UINT type) {
    if (type == SimpleBeep)
        return true;
    switch (type & MB_ICONMASK) {
    case 0: // MB_OK
    case MB_ICONHAND:
    case MB_ICONEXCLAMATION:
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL MessageBeep(UINT type) {
    display::Backend* backend = user::Desktop::instance().backend();
    if (backend && rings(type))
        backend->bell();
    return TRUE;
}
