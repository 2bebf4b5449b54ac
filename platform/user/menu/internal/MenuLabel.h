// user::MenuLabel: an item's text as a menu shows it, with its mnemonic and the part after a tab.
#pragma once

#include <string>

namespace user {

// The text of an item as it is shown ('&' marks removed, "&&" made '&'), the position of the
// mnemonic's byte in it (or npos), and the part after a tab.
struct MenuLabel {
    std::string text;
    std::size_t mnemonic = std::string::npos;
    std::string accelerator;
};
MenuLabel parseMenuLabel(const std::string& text);

} // namespace user
