// The common dialogs' layouts: a caption, a size and the items of a dialog in dialog units of
// the UI font, written into a dialog template in memory and run modal to an owner. Both
// dialogs describe themselves as such a table and let the dialog manager make the windows.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Dialog.h"

#include <string>
#include <vector>

namespace comdlg {

struct DialogItem {
    const char* className; // "BUTTON", "STATIC", "EDIT" or one of comdlg's own classes
    std::string text;
    int id;
    DWORD style; // WS_CHILD | WS_VISIBLE are added
    short x, y, cx, cy;
};

struct DialogLayout {
    std::string caption;
    short cx, cy;
    std::vector<DialogItem> items;
};

// The face and size (points) of the dialogs' font: the desktop's UI font.
inline constexpr char DialogFontFace[] = "sans-serif";
inline constexpr int DialogFontPoints = 9;

// Build the template and run it modal to `owner`: DialogBoxIndirectParamA's result.
INT_PTR runDialog(HWND owner, const DialogLayout& layout, DLGPROC proc, LPARAM param);

} // namespace comdlg
