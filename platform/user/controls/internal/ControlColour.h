// How a control gets its colours: it asks its parent with WM_CTLCOLORBTN, WM_CTLCOLORSTATIC
// (or another WM_CTLCOLOR message), handing it the DC it is about to paint with; the parent sets
// the DC's text and background colours and returns the brush for the background. A parent that
// answers 0 (or no parent) gets the defaults of DefWindowProcA.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// The brush to fill the control's background with; the DC's colours are set on return.
HBRUSH controlColour(HWND control, HDC dc, UINT message);

// The colour a solid brush paints with (the button face for any other brush).
COLORREF brushColour(HBRUSH brush);

} // namespace user
