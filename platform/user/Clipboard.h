// The clipboard, for text (CF_TEXT, UTF-8 as every 8-bit text here). The calls; user::Clipboard
// (internal/Clipboard.h) keeps who has it open, who owns it and the block of text it holds.
//
// A program opens it, empties it (becoming its owner), hands it a GlobalAlloc block and closes
// it; the clipboard then owns the block and frees it when it is replaced or emptied. Closing
// hands the text to the display, which serves it to other programs (on X11 the CLIPBOARD
// selection) and reads theirs back for GetClipboardData.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT CF_TEXT = 1;

BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
