/*
 * Turns a set of class attributes into a name and registers a window class the first time that
 * name is asked for; later calls find the class and just return the name.
 */
#include "platform/afx/AfxRegisterWndClass.h"

#include "platform/afx/CWnd.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/WindowClass.h"

#include <cstdio>
#include <set>
#include <string>

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // With 64-bit handles the longest name is 80 characters (4 + 4 * 16 + 8 + 4 colons), so it is
    // never cut short.
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%lx:%x:%lx:%lx:%lx",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(instance)), classStyle,
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(cursor)),
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(background)),
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(icon)));
    // Names handed out stay in this set, so the pointers returned never dangle.
    static auto* names = new std::set<std::string>;
    // For a repeated name insert gives the element already there, and set nodes do not move as
    // others are added.
    const std::string& kept = *names->insert(name).first;

    WNDCLASSA existing{};
    if (::GetClassInfoA(instance, kept.c_str(), &existing))
        return kept.c_str();
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = kept.c_str();
    return ::RegisterClassA(&wc) ? kept.c_str() : nullptr;
}
