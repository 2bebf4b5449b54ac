// Placeholder for the File dialog.
#include "platform/comdlg/FileDialog.h"

BOOL GetOpenFileNameA(LPOPENFILENAMEA) {
    return FALSE;
}
DWORD CommDlgExtendedError() {
    return 0;
}
