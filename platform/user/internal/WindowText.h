// user::windowText: a window's whole text as a std::string, for code inside the layer that needs
// it whole (a control painting its label, a dialog reading a field or looking for a mnemonic).
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Window.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace user {

// The window's text; empty for a window with none (or no window).
inline std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

} // namespace user
