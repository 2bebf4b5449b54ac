// Where windows and their client areas lie: frame insets from the styles, client origins,
// window and client rectangles, and conversions between client and screen coordinates.
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"

#include <algorithm>

namespace user {

RECT frameInsets(DWORD style, DWORD exStyle) {
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = 3;
    else if (style & WS_BORDER)
        edge = 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? 19 : 0;
    return {edge, edge + caption, edge, edge};
}

POINT clientOriginInSurface(const WindowObject& w) {
    const RECT in = frameInsets(w.style, w.exStyle);
    if (!w.isChild())
        return {in.left, in.top};
    const WindowObject* parent = Desktop::instance().window(w.parent);
    const POINT base = parent ? clientOriginInSurface(*parent) : POINT{0, 0};
    return {base.x + w.rect.left + in.left, base.y + w.rect.top + in.top};
}

WindowObject* childAt(WindowObject& top, POINT screen) {
    WindowObject* w = &top;
    for (;;) {
        POINT p = screen;
        ScreenToClient(w->handle, &p);
        WindowObject* hit = nullptr;
        for (HWND c : w->children) {
            WindowObject* child = Desktop::instance().window(c);
            if (child && child->visible && p.x >= child->rect.left && p.x < child->rect.right &&
                p.y >= child->rect.top && p.y < child->rect.bottom) {
                hit = child;
                break;
            }
        }
        if (!hit)
            return w;
        w = hit;
    }
}

} // namespace user

using user::Desktop;
using user::WindowObject;

BOOL GetWindowRect(HWND window, LPRECT rect) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w || !rect)
        return FALSE;
    if (!w->isChild()) {
        *rect = w->rect;
        return TRUE;
    }
    POINT topLeft{w->rect.left, w->rect.top};
    ClientToScreen(w->parent, &topLeft);
    *rect = {topLeft.x, topLeft.y, topLeft.x + (w->rect.right - w->rect.left),
             topLeft.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w || !rect)
        return FALSE;
    const RECT in = user::frameInsets(w->style, w->exStyle);
    *rect = {0, 0, std::max<LONG>(0, (w->rect.right - w->rect.left) - in.left - in.right),
             std::max<LONG>(0, (w->rect.bottom - w->rect.top) - in.top - in.bottom)};
    return TRUE;
}

namespace {

// The screen position of a window's client origin.
bool clientOrigin(HWND window, POINT& out) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return false;
    const POINT inSurface = user::clientOriginInSurface(*w);
    WindowObject* top = Desktop::instance().topLevelOf(w);
    out = {top->rect.left + inSurface.x, top->rect.top + inSurface.y};
    return true;
}

} // namespace

BOOL ClientToScreen(HWND window, LPPOINT point) {
    POINT o;
    if (!point || !clientOrigin(window, o))
        return FALSE;
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    POINT o;
    if (!point || !clientOrigin(window, o))
        return FALSE;
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}
