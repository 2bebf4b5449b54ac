// The dialog manager's record of each dialog; see internal/DialogState.h.
#include "platform/user/dialog/internal/DialogState.h"

#include "platform/gdi/GdiObject.h"

#include <unordered_map>

namespace user {

namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
std::unordered_map<HWND, DialogState>& states() {
    static std::unordered_map<HWND, DialogState> table;
    return table;
}

} // namespace

// The pointer stays valid while other dialogs come and go, until this one is dropped.
DialogState* dialogState(HWND dialog) {
    auto it = states().find(dialog);
    return it == states().end() ? nullptr : &it->second;
}

DialogState& addDialogState(HWND dialog) {
    return states()[dialog];
}

void dropDialogState(HWND dialog) {
    auto it = states().find(dialog);
    if (it == states().end())
        return;
    // The record owns this font, so it goes before the erase loses its handle.
    if (it->second.ownedFont)
        DeleteObject(it->second.ownedFont);
    states().erase(it);
}

} // namespace user
