// DragAcceptFiles, DragQueryFileA, DragQueryPoint and DragFinish over the window system's open
// drops (user::Drops).
#include "platform/shell/DroppedFiles.h"

#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

#include <cstring>

namespace {

bool isContinuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them
    // alone; a lead byte such as 0xC3 leaves 0xC0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of `name` of at most `limit` bytes that ends on a character boundary.
std::size_t cutLength(const std::string& name, std::size_t limit) {
    if (name.size() <= limit)
        return name.size();
    std::size_t n = limit;
    // name[n] is the first byte left out, and exists because the name is longer than the limit. If
    // it continues a character, the cut moves back to that character's lead byte. The bytes 61 C3
    // A9 with limit 2 step from A9 to C3 and keep one byte.
    while (n > 0 && isContinuationByte(name[n]))
        --n;
    return n;
}

} // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
    if (!IsWindow(window))
        return;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    const DWORD wanted = accept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~WS_EX_ACCEPTFILES);
    if (wanted != exStyle)
        SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(wanted));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    const user::DroppedFiles* files = user::Desktop::instance().drops().find(drop);
    if (!files)
        return 0;
    // Must come before the range test, which would answer 0 for this index.
    if (index == DRAG_QUERY_COUNT)
        return static_cast<UINT>(files->paths.size());
    if (index >= files->paths.size())
        return 0;
    const std::string& name = files->paths[index];
    if (!buffer)
        return static_cast<UINT>(name.size());
    // Size is unsigned, so size - 1 below would wrap round to a huge limit for zero.
    if (size == 0)
        return 0;
    const std::size_t n = cutLength(name, size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
    const user::DroppedFiles* files = user::Desktop::instance().drops().find(drop);
    if (!files || !point)
        return FALSE;
    *point = files->point;
    // The point is filled in even when the answer is FALSE because the drop missed the client
    // area.
    return files->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) {
    user::Desktop::instance().drops().finish(drop);
}
