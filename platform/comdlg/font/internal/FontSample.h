// The font dialog's sample (window class "HlvryComdlgFontSample", private to comdlg): a framed
// field showing a line of text in the chosen font, anti-aliased, in the chosen colour, centred
// and clipped to the field. The dialog hands it the font description with FSM_SETFONT.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

namespace comdlg {

inline constexpr char FontSampleClassName[] = "HlvryComdlgFontSample";

// wParam: the text colour; lParam: const LOGFONTA* (copied; the sample makes its own font).
inline constexpr UINT FSM_SETFONT = WM_USER + 0x60;

bool ensureFontSampleClass();

} // namespace comdlg
