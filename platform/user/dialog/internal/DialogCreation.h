// Making a dialog from its template: the dialog window at its place and size, its font, its
// controls, WM_INITDIALOG and the first focus. CreateDialog... and DialogBox... both come here.
#pragma once

#include "platform/user/Dialog.h"
#include "platform/user/dialog/internal/DialogState.h"

#include <cstddef>

namespace user {

// The dialog of the template (classic or extended) at `data`, `size` bytes long; `modal` is
// the run of the modal loop that will run it, null for a modeless dialog. Null on failure.
HWND createDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC proc,
                  LPARAM initParam, ModalRun* modal);

// An indirect template carries no size: it is read up to what its own fields say.
inline constexpr std::size_t IndirectTemplateBound = std::size_t{1} << 24;

// The bytes of the RT_DIALOG resource `name` of `instance`; null when there is none.
const void* findDialogResource(HINSTANCE instance, LPCSTR name, std::size_t& size);

} // namespace user
