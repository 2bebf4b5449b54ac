/*
 * Builds a live menu from the binary menu template in a program's resources. LoadMenuA finds the
 * bytes, menuFromTemplate checks the header, and appendItems adds one level, calling itself for
 * each popup. All levels share one Reader, whose position runs on through the nested items and
 * whose `ok` stays false once the data has run out. The result is a whole menu or null: what was
 * built before a failure is destroyed.
 */
#include "platform/user/MenuResource.h"
#include "platform/user/menu/internal/MenuResource.h"

#include "platform/kernel/Resources.h"
#include "platform/kernel/internal/Utf16.h"
#include "platform/user/Menu.h"

#include <string>

namespace {

constexpr WORD ItemIsLast = 0x0080;
// The state bits an item takes over from the template; the end mark must not reach the menu.
constexpr WORD KeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;
// Bounds the recursion whatever the data says; the top level is depth 0.
constexpr int MaxDepth = 8;

struct Reader {
    const BYTE* p;
    const BYTE* end;
    bool ok = true;

    // Low byte first, read bytewise so that alignment does not matter. Past the end it gives 0,
    // which also stops text().
    WORD word() {
        if (end - p < 2) {
            ok = false;
            return 0;
        }
        const auto v = static_cast<WORD>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    std::string text() {
        std::u16string units;
        for (WORD c = word(); ok && c != 0; c = word())
            units.push_back(static_cast<char16_t>(c));
        return kernel::utf16ToUtf8(units);
    }
};

// Appends the items of one level to `menu`; false when the template is malformed.
bool appendItems(Reader& in, HMENU menu, int depth) {
    if (depth > MaxDepth)
        return false;
    for (;;) {
        const WORD flags = in.word();
        if (flags & MF_POPUP) {
            const std::string text = in.text();
            HMENU sub = CreatePopupMenu();
            // The submenu is filled before it is attached, so on failure nothing else owns it and
            // it is destroyed here.
            if (!in.ok || !sub || !appendItems(in, sub, depth + 1) ||
                !AppendMenuA(menu, MF_POPUP | (flags & KeptFlags), reinterpret_cast<UINT_PTR>(sub),
                             text.c_str())) {
                if (sub)
                    DestroyMenu(sub);
                return false;
            }
        } else {
            const WORD id = in.word();
            const std::string text = in.text();
            if (!in.ok)
                return false;
            const bool separator = (flags & MF_SEPARATOR) || (id == 0 && text.empty());
            const BOOL added =
                separator ? AppendMenuA(menu, MF_SEPARATOR, 0, nullptr)
                          : AppendMenuA(menu, MF_STRING | (flags & KeptFlags), id, text.c_str());
            if (!added)
                return false;
        }
        // Tested after a popup's own items, which lie between its flags and the next item of this
        // level.
        if (flags & ItemIsLast)
            return true;
    }
}

} // namespace

namespace user {

HMENU menuFromTemplate(const BYTE* data, std::size_t size) {
    if (!data)
        return nullptr;
    Reader in{data, data + size};
    const WORD version = in.word();
    const WORD offset = in.word();
    // The offset counts from the end of the 4-byte header. `ok` is tested first: it proves that
    // size is at least 4, so the subtraction cannot wrap.
    if (!in.ok || version != 0 || offset > size - 4)
        return nullptr;
    in.p += offset;
    HMENU menu = CreateMenu();
    if (menu && !appendItems(in, menu, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace user

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResourceA(instance, name, RT_MENU);
    if (!resource)
        return nullptr;
    return user::menuFromTemplate(
        static_cast<const BYTE*>(LockResource(LoadResource(instance, resource))),
        SizeofResource(instance, resource));
}
