// user::MenuTable: every menu by handle, each a list of items (strings, separators, submenus)
// with their MF_ flags. The menu calls (Menu.cpp) read and write it.
#pragma once

#include "platform/user/Menu.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace user {

struct MenuItem {
    UINT flags = 0;      // MF_ flags, MF_POPUP for a submenu
    UINT id = 0;         // the command, 0 for separators and submenus
    HMENU sub = nullptr; // the owned submenu
    std::string text;    // as given, '&' included
};

struct MenuData {
    std::vector<MenuItem> items;
};

class MenuTable {
public:
    static MenuTable& instance();
    HMENU create();
    // The menu, or null for a handle that is not (or no longer) one.
    MenuData* find(HMENU menu);
    // Destroy the menu and its submenus; false when it is not a menu.
    bool destroy(HMENU menu);
    // The item meant by `item` under MF_BYPOSITION or MF_BYCOMMAND (searched through submenus).
    MenuItem* item(HMENU menu, UINT item, UINT flags);
    std::size_t count() const { return m_menus.size(); }

private:
    std::map<HMENU, MenuData> m_menus;
    std::uintptr_t m_next = 0x40000;
};

} // namespace user
