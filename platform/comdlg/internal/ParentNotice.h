// comdlg::notifyParent: how this layer's own controls tell their parent of what the user did,
// as the system's controls do: WM_COMMAND with the control's id and a notification code, lParam
// the control.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

namespace comdlg {

// WM_COMMAND's wParam: the control's id in the low word, the notification in the high one.
constexpr WPARAM commandParam(int id, WORD code) {
    return static_cast<WPARAM>(static_cast<WORD>(id)) | (static_cast<WPARAM>(code) << 16);
}

// Tells the parent (if any) with WM_COMMAND(id, code).
inline void notifyParent(HWND window, WORD code) {
    HWND parent = GetParent(window);
    if (!parent)
        return;
    const auto id = static_cast<int>(GetWindowLongPtrA(window, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, commandParam(id, code), reinterpret_cast<LPARAM>(window));
}

} // namespace comdlg
