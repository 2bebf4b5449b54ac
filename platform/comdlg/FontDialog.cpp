// Placeholder for the Font dialog.
#include "platform/comdlg/FontDialog.h"

BOOL ChooseFontA(LPCHOOSEFONTA) {
    return FALSE;
}
