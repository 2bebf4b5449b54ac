// What the window system tells every tooltip control at once, beside what the tools' owners relay
// to each: an opening menu puts every tip away (TTM_POP, menu/OpenMenu.cpp), and the pointer
// going where no owner hears of it has each control look where it is now (TTM_CHECKPOINTER,
// input/InputRouter.cpp).
#pragma once

#include "platform/user/ToolTip.h"

namespace user {

// The window system's own message to a tooltip control: the pointer went where no mouse message
// follows it (off our surfaces, into a hole of a shaped window, onto a window that takes no mouse
// messages such as the tip itself, into an open menu). A control whose tool the pointer is no
// longer on lets go of it, as a relayed move off the tool would.
inline constexpr UINT TTM_CHECKPOINTER = WM_USER + 0x80;

// Sends `message` (no parameters) to every tooltip control's window.
void sendToToolTips(UINT message);

} // namespace user
