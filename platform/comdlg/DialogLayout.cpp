// The common dialogs' layouts written into templates; see internal/DialogLayout.h.
#include "platform/comdlg/internal/DialogLayout.h"

#include "platform/user/WindowStyles.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"

namespace comdlg {

// Blocks until proc ends the dialog, then hands back the value given to EndDialog; param reaches
// proc with WM_INITDIALOG.
INT_PTR runDialog(HWND owner, const DialogLayout& layout, DLGPROC proc, LPARAM param) {
    user::DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                            DS_CENTER,
                                        0, 0, 0, layout.cx, layout.cy, layout.caption);
    // Positions and sizes are in dialog units, which scale with this font, so another font resizes
    // the whole layout.
    builder.font(DialogFontPoints, DialogFontFace);
    // The order of layout.items becomes the controls' tab order.
    for (const DialogItem& item : layout.items)
        builder.item(item.className, item.text, static_cast<DWORD>(item.id), item.style, item.x,
                     item.y, item.cx, item.cy);
    return DialogBoxIndirectParamA(nullptr, builder.get(), owner, proc, param);
}

} // namespace comdlg
