// Placeholder for the Color dialog.
#include "platform/comdlg/ColorDialog.h"

BOOL ChooseColorA(LPCHOOSECOLORA) {
    return FALSE;
}
