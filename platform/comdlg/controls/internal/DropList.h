// The drop-down list of the common dialogs (window class "HlvryComdlgDropList", private to
// comdlg): a field showing the chosen item with an arrow; Up and Down change the choice in
// place, a click, Alt+Down, F4 or Space opens the list below the field (a popup that takes no
// activation, so the dialog keeps it), where a click or Enter chooses and Escape or a click
// elsewhere closes it unchanged. It takes the list control's messages (LM_ADD, LM_SETSEL...)
// and tells its parent LN_SELCHANGE when the user changed the choice. The list helpers of
// ListControl.h work on it too.
#pragma once

#include "platform/kernel/Types.h"

namespace comdlg {

inline constexpr char DropListClassName[] = "HlvryComdlgDropList";

// Whether the list of `dropList` is open.
bool dropListOpen(HWND dropList);

bool ensureDropListClass();

} // namespace comdlg
