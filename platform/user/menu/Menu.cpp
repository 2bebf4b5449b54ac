// The menu calls and user::MenuTable. Handles are never reused, so a stale one is refused.
#include "platform/user/menu/internal/MenuLabel.h"
#include "platform/user/menu/internal/MenuTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace user {

MenuTable& MenuTable::instance() {
    static MenuTable table;
    return table;
}

// The handle is a counter value, not an address. It moves on by 0x10 for each menu and destroy
// gives none back, so a destroyed menu's handle finds nothing in the map.
HMENU MenuTable::create() {
    const HMENU handle = reinterpret_cast<HMENU>(m_next);
    m_next += 0x10;
    m_menus.emplace(handle, MenuData{});
    return handle;
}

// Null for a handle that names no live menu; the calls below turn that into their own failure
// value.
MenuData* MenuTable::find(HMENU menu) {
    auto it = m_menus.find(menu);
    return it == m_menus.end() ? nullptr : &it->second;
}

// Takes the submenus along. The items are moved out and the entry erased before the recursion, so
// a menu met a second time on the way down is no longer found and the recursion ends there.
bool MenuTable::destroy(HMENU menu) {
    auto it = m_menus.find(menu);
    if (it == m_menus.end())
        return false;
    const std::vector<MenuItem> items = std::move(it->second.items);
    m_menus.erase(it);
    for (const MenuItem& i : items)
        if (i.sub)
            destroy(i.sub);
    return true;
}

// By position only `menu` itself is looked at; by identifier the search goes depth first into
// submenus and the first match wins. With a command 5 and then a popup holding command 7,
// identifier 7 finds the item inside the popup, while position 1 finds the popup's own row.
MenuItem* MenuTable::item(HMENU menu, UINT which, UINT flags) {
    MenuData* data = find(menu);
    if (!data)
        return nullptr;
    if (flags & MF_BYPOSITION)
        return which < data->items.size() ? &data->items[which] : nullptr;
    for (MenuItem& i : data->items) {
        // Popups and separators keep id 0 from AppendMenuA, so without this test a search for
        // command 0 could stop at one of them.
        if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == which)
            return &i;
        if (i.sub)
            if (MenuItem* found = item(i.sub, which, flags))
                return found;
    }
    return nullptr;
}

// Splits at the first tab and takes the ampersands out: "&Save && E&xit\tCtrl+S" gives the text
// "Save & Exit", mnemonic 0 and accelerator "Ctrl+S". An ampersand at the very end has nothing to
// mark and stays as text.
MenuLabel parseMenuLabel(const std::string& text) {
    MenuLabel label;
    const std::size_t tab = text.find('\t');
    const std::string main = text.substr(0, tab);
    if (tab != std::string::npos)
        label.accelerator = text.substr(tab + 1);
    for (std::size_t i = 0; i < main.size(); ++i) {
        if (main[i] == '&' && i + 1 < main.size()) {
            ++i;
            // The character is not appended yet, so the text's present size is the byte offset it
            // will have. Only the first marked character counts.
            if (main[i] != '&' && label.mnemonic == std::string::npos)
                label.mnemonic = label.text.size();
        }
        label.text += main[i];
    }
    return label;
}

} // namespace user

using user::MenuItem;
using user::MenuTable;

HMENU CreatePopupMenu() {
    return MenuTable::instance().create();
}

HMENU CreateMenu() {
    return MenuTable::instance().create();
}

// `item` is a submenu's handle with MF_POPUP and a command identifier otherwise. MF_BYPOSITION
// tells how to look an item up, so it is not stored with the item's state.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
    MenuTable& table = MenuTable::instance();
    user::MenuData* data = table.find(menu);
    if (!data)
        return FALSE;
    MenuItem i;
    i.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        const HMENU sub = reinterpret_cast<HMENU>(item);
        // A menu cannot hold itself, and the submenu must be live. Once attached it is destroyed
        // with its parent.
        if (sub == menu || !table.find(sub))
            return FALSE;
        i.sub = sub;
    } else if (!(flags & MF_SEPARATOR)) {
        i.id = static_cast<UINT>(item);
    }
    if (!(flags & MF_SEPARATOR) && text)
        i.text = text;
    data->items.push_back(std::move(i));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    return MenuTable::instance().destroy(menu) ? TRUE : FALSE;
}

BOOL IsMenu(HMENU menu) {
    return MenuTable::instance().find(menu) ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) {
    const user::MenuData* data = MenuTable::instance().find(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

// A row that opens a submenu answers -1, as a missing row does; a separator answers 0.
UINT GetMenuItemID(HMENU menu, int position) {
    const MenuItem* i =
        position < 0 ? nullptr
                     : MenuTable::instance().item(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!i || i->sub)
        return static_cast<UINT>(-1);
    return i->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    const MenuItem* i =
        position < 0 ? nullptr
                     : MenuTable::instance().item(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return i ? i->sub : nullptr;
}

// Gives the raw text, ampersands and tab included. `size` counts the terminator: "Open" into 3
// bytes gives "Op" and returns 2. Without a buffer the full length is returned.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    const MenuItem* i = MenuTable::instance().item(menu, item, flags);
    if (!i)
        return 0;
    const int length = static_cast<int>(i->text.size());
    if (!buffer || size <= 0)
        return length;
    const int copied = std::min(length, size - 1);
    std::memcpy(buffer, i->text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

// For a popup the item count goes above the low byte of flags: a plain popup (0x10) with three
// items gives 0x310.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItem* i = MenuTable::instance().item(menu, item, flags);
    if (!i)
        return static_cast<UINT>(-1);
    if (i->sub)
        return (static_cast<UINT>(GetMenuItemCount(i->sub)) << 8) | (i->flags & 0xFF);
    return i->flags;
}

// `enable` carries both the way to look the item up and the new state, hence the masks. Zero in
// both state bits enables the item; the old bits are returned, or -1 for no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* i = MenuTable::instance().item(menu, item, enable);
    if (!i)
        return -1;
    const UINT previous = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* i = MenuTable::instance().item(menu, item, check);
    if (!i)
        return static_cast<DWORD>(-1);
    const DWORD previous = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}
