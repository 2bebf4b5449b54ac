// Files dropped on a window from other programs: registering a window for them and reading the
// drop handle that WM_DROPFILES brings (wParam). The window system routes the drop
// (platform/user/Drops.h); these calls are the program's side of it.
//
// Names are UTF-8. DragQueryFileA cuts a name that does not fit the buffer on a character
// boundary, so a cut name is still valid UTF-8 and may use fewer than size - 1 bytes.
#pragma once

#include "platform/kernel/Types.h"

// The index that asks DragQueryFileA for the number of files.
inline constexpr UINT DRAG_QUERY_COUNT = 0xFFFFFFFF;

// Register the window for dropped files (WS_EX_ACCEPTFILES), or take it back.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise, for an existing index: with a null buffer
// the length of the name in bytes without the terminating zero; with a buffer of `size` bytes
// (size > 0) the name, cut to at most size - 1 bytes, zero-terminated, and the number of bytes
// copied. 0 for an index out of range, a zero size, or a handle that is not open.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the drop was, in the client coordinates of the window it was posted to; TRUE when that
// point lies in the client area. FALSE, and the point untouched, for a handle that is not open.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
// Free the drop handle. A handle already finished or never made is ignored.
void DragFinish(HDROP drop);
