// The desktop's UI font, and sizes scaled with the display's DPI: what menus and tooltips (and
// the controls to come) draw their text with, so that they all look alike and grow together.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// The DPI the base sizes are given for.
inline constexpr int BaseDpi = 96;

// `pixels` at 96 DPI, at `dpi`, rounded, at least 1.
int scaledToDpi(int pixels, int dpi);
// The em height in pixels of the UI font (9 points) at `dpi`.
int uiFontEm(int dpi);
// The UI font ("sans-serif", as fontconfig resolves it) with an em of `em` pixels,
// anti-aliased; the caller deletes it.
HFONT createUiFont(int em);

// The DPI of the attached display (BaseDpi without one).
int displayDpi();
// The UI font at the display's DPI, made once per DPI and kept for the process: what controls
// draw with until WM_SETFONT gives them another. Nobody deletes it.
HFONT defaultControlFont();

} // namespace user
