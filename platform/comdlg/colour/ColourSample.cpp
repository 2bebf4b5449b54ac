// The sample: the colour over the whole client area inside a one-border frame.
#include "platform/comdlg/colour/internal/ColourSample.h"

#include "platform/user/Painting.h"
#include "platform/user/controls/internal/ControlLook.h"

namespace comdlg {

void ColourSample::setColour(COLORREF colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT ColourSample::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    return answerCommon(m_window, message, wParam, lParam, [this](HDC dc) {
        RECT client{};
        GetClientRect(m_window, &client);
        user::look::fillColour(dc, client, m_colour);
        user::look::frame(dc, client, GetSysColor(COLOR_BTNSHADOW), borderWidth());
    });
}

} // namespace comdlg
