// The dialog's font and its dialog units. A template with DS_SETFONT names a face, a size in
// points, a weight and italic; the font is made at the display's DPI (a face that is not
// installed falls back through fontconfig, as every font does). Without DS_SETFONT the dialog
// uses the UI font. The base units are the font's average character width (of the 52 Latin
// letters) and its height: a dialog unit is a quarter of the width across and an eighth of the
// height down, so a layout in dialog units grows with the font and the DPI.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/dialog/internal/DialogTemplate.h"

namespace user {

// The font the template asks for, which the caller deletes; null without DS_SETFONT.
HFONT createDialogFont(const DialogTemplate& t, int dpi);

// The base units of `font`: average character width and height in pixels.
SIZE dialogBaseUnits(HFONT font);

// A rectangle in dialog units of `baseUnits` in pixels.
RECT dialogUnitsToPixels(const RECT& units, SIZE baseUnits);

} // namespace user
