// Placeholder for the message box.
#include "platform/user/MessageBox.h"

int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return 0;
}
BOOL MessageBeep(UINT) {
    return FALSE;
}
