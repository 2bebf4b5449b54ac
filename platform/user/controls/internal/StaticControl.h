// user::StaticControl: one window of the "STATIC" class (Static.cpp registers the class and
// keeps one of these per window): a label, an icon, a rectangle or a frame. It paints in the
// colours its parent gives through WM_CTLCOLORSTATIC and, unless SS_NOTIFY, lets the pointer
// through to what lies below.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

class StaticControl {
public:
    explicit StaticControl(HWND window) : m_window(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const;
    DWORD kind() const;
    void paint(HDC dc);
    void paintText(HDC dc, const RECT& area);
    void paintIcon(HDC dc, const RECT& client);
    // SS_ICON: the icon the text names ("#128" or a name) from the window's instance; the
    // control takes the icon's size.
    void loadIcon(LPCSTR name);
    HICON setIcon(HICON icon);
    void notify(WORD code);

    HWND m_window;
    HICON m_icon = nullptr; // not owned: LoadIconA's are shared, STM_SETICON's the caller's
    HFONT m_font = nullptr; // given with WM_SETFONT, not owned
};

} // namespace user
