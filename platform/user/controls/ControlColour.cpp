// Asking the parent for a control's colours, with the defaults behind it.
#include "platform/user/controls/internal/ControlColour.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"

namespace user {

// Asks the parent window for the brush behind a control and falls back to the default window
// procedure when there is no parent or it answers zero.
HBRUSH controlColour(HWND control, HDC dc, UINT message) {
    const auto wp = reinterpret_cast<WPARAM>(dc);
    const auto lp = reinterpret_cast<LPARAM>(control);
    HWND parent = GetParent(control);
    LRESULT brush = parent ? SendMessageA(parent, message, wp, lp) : 0;
    if (!brush)
        brush = DefWindowProcA(control, message, wp, lp);
    return reinterpret_cast<HBRUSH>(brush);
}

// A null brush, a GetObjectA read of the wrong size or a style other than BS_SOLID gives the
// button-face colour.
COLORREF brushColour(HBRUSH brush) {
    LOGBRUSH lb{};
    if (brush && GetObjectA(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID)
        return lb.lbColor;
    return GetSysColor(COLOR_BTNFACE);
}

} // namespace user
