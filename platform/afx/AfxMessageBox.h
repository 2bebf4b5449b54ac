// The framework's message boxes: the text (given, or a string of the program's string tables)
// in a message box owned by the window that the application's main window last had active,
// with the application's name (AfxGetAppName) as the caption. Returns the button pressed.
#pragma once

#include "platform/afx/CString.h"
#include "platform/user/MessageBox.h"

int AfxMessageBox(LPCSTR text, UINT type = MB_OK);
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK);

// The string `id` of the program's string tables with "%1" replaced by `s1` and "%2" by `s2`;
// empty when there is no such string.
void AfxFormatString2(CString& result, UINT id, LPCSTR s1, LPCSTR s2);
