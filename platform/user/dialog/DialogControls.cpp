// The dialog order of a dialog's controls; see internal/DialogControls.h.
#include "platform/user/dialog/internal/DialogControls.h"

#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>

namespace user {

// Copies the handles of the direct children, in the reverse of the order the window object keeps;
// a handle without a window gives an empty list.
std::vector<HWND> dialogControls(HWND dialog) {
    WindowObject* w = Desktop::instance().window(dialog);
    if (!w)
        return {};
    return {w->children.rbegin(), w->children.rend()};
}

bool isNavigable(HWND control) {
    WindowObject* w = Desktop::instance().window(control);
    return w && w->visible && w->enabled;
}

HWND dialogChildOf(HWND dialog, HWND window) {
    Desktop& desktop = Desktop::instance();
    // Climbs from `window` until the parent is the dialog, so a window nested deeper yields the
    // direct child holding it; the dialog itself yields null.
    for (WindowObject* w = desktop.window(window); w && w->isChild(); w = desktop.window(w->parent))
        if (w->parent == dialog)
            return w->handle;
    return nullptr;
}

} // namespace user
