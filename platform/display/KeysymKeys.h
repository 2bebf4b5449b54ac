// The table from key symbols to the virtual-key codes of KeyCodes.h, for every back end: X11's
// KeySyms and xkbcommon's keysyms are the same numbers (the X protocol's encoding), so the X11
// back end and the xkbcommon keyboard (xkb/XkbKeyboard.h) look their symbols up here alike.
#pragma once

#include <cstdint>

namespace display {

// The virtual-key code of a key symbol, 0 for one the table does not know (the back end then
// sends the key as vk::Packet if it typed text, else not at all).
int virtualKeyOfKeysym(std::uint32_t keysym);

} // namespace display
