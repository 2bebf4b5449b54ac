// The dialog window class "#32770", whose window procedure is DefDlgProcA, and the hand-over of
// the dialog procedure to the window being created: the dialog manager names the procedure
// before it creates the dialog window, so that the procedure sees the window's first messages.
#pragma once

#include "platform/user/Dialog.h"

namespace user {

// The dialog window created next (by this thread) gets `proc` as its dialog procedure.
void prepareDialogWindow(DLGPROC proc);

} // namespace user
