// The values kept with each window that GetWindowLongPtrA and SetWindowLongPtrA reach: the
// procedure, styles, identifier, user data and the class's extra bytes; and the class name.
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"

#include <algorithm>
#include <cstring>

using user::Desktop;
using user::WindowObject;

// Reads and writes a window's stored values by index, and copies out its class name. Each call
// first looks the handle up in the Desktop and returns 0 for an unknown window. Negative indexes
// pick named fields, while indexes from zero up are byte offsets into the window's extra bytes.
// The two LONG calls go through the LONG_PTR ones and narrow the result.
LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWLP_ID:
        return reinterpret_cast<LONG_PTR>(w->menuOrId);
    case GWL_STYLE:
        // Going through the signed LONG sign-extends the style where LONG_PTR is wider, so one
        // with WS_POPUP (0x80000000) comes back negative.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
        return w->userData;
    default:
        // The sign test must come first: -4 converted to size_t plus 8 wraps round to 4 and would
        // pass the size test. With 16 extra bytes and an 8-byte LONG_PTR, offsets 0 to 8 are
        // accepted.
        if (index >= 0 &&
            static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extraBytes.size()) {
            LONG_PTR v;
            // The offset need not be aligned for a LONG_PTR, so the bytes are copied instead of
            // read through a cast pointer.
            std::memcpy(&v, w->extraBytes.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return 0;
    // Read before the switch overwrites the value. A previous value of 0 looks the same as failure
    // to the caller.
    const LONG_PTR previous = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        w->menuOrId = reinterpret_cast<HMENU>(value);
        break;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        // refresh() is given no window or style, so the new exStyle has to be stored before it
        // runs.
        Desktop::instance().drops().refresh();
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (index >= 0 &&
            static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extraBytes.size())
            std::memcpy(w->extraBytes.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return previous;
}

LONG GetWindowLongA(HWND window, int index) {
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w || !buffer || size <= 0)
        return 0;
    const std::string& name = w->windowClass->name;
    // One byte is kept for the terminator: "BUTTON" with size 4 gives "BUT" and returns 3; size 1
    // gives an empty string and returns 0.
    const int n = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
