// The common dialogs' extended error; see internal/ExtendedError.h.
#include "platform/comdlg/internal/ExtendedError.h"

#include "platform/comdlg/FileDialog.h"

namespace comdlg {

namespace {

DWORD lastError = 0;

} // namespace

void setExtendedError(DWORD error) {
    lastError = error;
}

} // namespace comdlg

DWORD CommDlgExtendedError() {
    return comdlg::lastError;
}
