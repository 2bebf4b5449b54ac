// A window's name for the desktop's dialogs; see internal/DesktopHandle.h.
#include "platform/user/internal/DesktopHandle.h"

#include "platform/user/internal/Desktop.h"

namespace user {

std::optional<std::string> desktopParentHandle(HWND window) {
    Desktop& desktop = Desktop::instance();
    display::Backend* backend = desktop.backend();
    if (!backend)
        return std::nullopt;
    // The display's answer for no surface says whether it is a desktop's at all.
    WindowObject* w = desktop.window(window);
    WindowObject* top = w ? desktop.topLevelOf(w) : nullptr;
    std::optional<std::string> handle =
        backend->desktopParentHandle(top ? top->surface : display::NoSurface);
    return handle;
}

} // namespace user
