/*
 * Keeps the table of registered window classes, copying WNDCLASSA records in and out. Names are
 * compared without regard to case, and RegisterClassA refuses a name already present, so a lookup
 * has at most one match. Records are held by shared_ptr, so one got from findClass outlives its
 * removal from the table.
 */
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <memory>
#include <strings.h>
#include <vector>

namespace user {

namespace {

std::vector<std::shared_ptr<WindowClass>>& classes() {
    static std::vector<std::shared_ptr<WindowClass>> all;
    return all;
}

// Atoms of registered classes count up from here, the first atom of a registered name.
constexpr ATOM FirstClassAtom = 0xC000;
// Rises with each successful registration and is not lowered by unregistering: the first class
// gets 0xC000, the second 0xC001.
ATOM nextAtom = FirstClassAtom;

} // namespace

std::shared_ptr<const WindowClass> findClass(const char* name) {
    if (!name)
        return nullptr;
    for (const auto& c : classes())
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c;
    return nullptr;
}

bool registerClassOnce(const char* name, WNDPROC proc, UINT style, int windowExtra) {
    // A name already present counts as success, and its record keeps the procedure and style it
    // has.
    if (findClass(name))
        return true;
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

void unregisterAllClasses() {
    classes().clear();
}

} // namespace user

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || user::findClass(wc->lpszClassName))
        return 0;
    auto c = std::make_shared<user::WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->classExtra = wc->cbClsExtra;
    c->windowExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    c->atom = user::nextAtom++;
    // Read before the move below, which leaves `c` null.
    const ATOM atom = c->atom;
    user::classes().push_back(std::move(c));
    return atom;
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
    auto& all = user::classes();
    const auto c = user::findClass(name);
    if (!c)
        return FALSE;
    std::erase_if(all, [&](const auto& p) { return p == c; });
    return TRUE;
}

// The two name pointers put in `wc` point into the record's own strings, so they last only as long
// as the record.
BOOL GetClassInfoA(HINSTANCE, LPCSTR name, WNDCLASSA* wc) {
    const auto c = user::findClass(name);
    if (!c || !wc)
        return FALSE;
    *wc = {c->style, c->proc,   c->classExtra, c->windowExtra,      c->instance,
           c->icon,  c->cursor, c->background, c->menuName.c_str(), c->name.c_str()};
    return TRUE;
}
