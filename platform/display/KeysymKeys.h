// The table from key symbols to the virtual-key codes of KeyCodes.h, for every back end: X11's
// KeySyms and xkbcommon's keysyms are the same numbers (the X protocol's encoding), so the X11
// back end and the xkbcommon keyboard (xkb/XkbKeyboard.h) look their symbols up here alike.
#pragma once

#include <cstdint>

namespace display {

// The virtual-key code of a key symbol, 0 for one the table does not know (the back end then
// sends the key as vk::Packet if it typed text, else not at all).
int virtualKeyOfKeysym(std::uint32_t keysym);

// The virtual-key code of a key that gave `keysym` with the modifiers held, where `firstLevel`
// is the key's own symbol (its first level in the first group): a key is one key whatever it
// types, so a symbol of no code (Shift+1's exclam, Shift+['s braceleft, AltGr's letters) takes
// the code of the key's first symbol. 0 when neither has one.
int virtualKeyOfKey(std::uint32_t keysym, std::uint32_t firstLevel);

} // namespace display
