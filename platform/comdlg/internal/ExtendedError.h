// Why the last common dialog call failed, as CommDlgExtendedError reports it: each call sets it
// (0 when it succeeded or the user cancelled).
#pragma once

#include "platform/kernel/Types.h"

namespace comdlg {

void setExtendedError(DWORD error);

} // namespace comdlg
