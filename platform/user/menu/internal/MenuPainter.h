// How an open popup menu looks: its metrics (scaled from 96 DPI to the display's), the rows it
// lays its items out in, and the painting of it through GDI into the menu window. Flat: one
// border line, the system colours of menus (COLOR_MENU, COLOR_MENUTEXT, COLOR_HIGHLIGHT,
// COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT, COLOR_BTNSHADOW), check marks and submenu arrows drawn
// here, the text anti-aliased in the desktop's UI font, fontconfig's "sans-serif".
#pragma once

#include "platform/kernel/Types.h"

#include <vector>

namespace user {

struct MenuMetrics {
    int dpi = 96;
    int border = 1;
    int fontEm = 12;    // the text's em height in pixels
    int rowHeight = 22; // a string item
    int separatorHeight = 9;
    int checkColumn = 26; // left of the text: the check mark's place
    int arrowColumn = 22; // right of the text: the submenu arrow's place
    int acceleratorGap = 24;
    int minimumWidth = 120;

    static MenuMetrics forDpi(int dpi);
};

// The menu window's size and each item's row, in client coordinates.
struct MenuLayout {
    SIZE size{0, 0};
    std::vector<RECT> rows;
};

HFONT createMenuFont(const MenuMetrics& metrics);
MenuLayout layoutMenu(HMENU menu, const MenuMetrics& metrics, HFONT font);
// Paint the whole menu; `highlighted` is the row drawn in the highlight colours (-1: none).
void paintMenu(HDC dc, HMENU menu, const MenuLayout& layout, const MenuMetrics& metrics, HFONT font,
               int highlighted);

} // namespace user
