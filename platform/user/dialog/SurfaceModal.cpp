// A top-level window's modal mark, handed to its surface.
#include "platform/user/dialog/internal/SurfaceModal.h"

#include "platform/user/internal/Desktop.h"

namespace user {

bool setSurfaceModal(HWND window, bool modal) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    if (!w || w->isChild())
        return false;
    if (desktop.backend() && w->surface != display::NoSurface)
        desktop.backend()->setModal(w->surface, modal);
    return true;
}

} // namespace user
