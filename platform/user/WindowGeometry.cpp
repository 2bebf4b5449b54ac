// Where windows and their client areas lie: frame insets from the styles, client origins,
// window and client rectangles, and conversions between client and screen coordinates.
//
// A top-level window with a caption is framed by the display (a window manager): its surface is
// its client area alone, and its window rectangle is that plus the frame the display reports
// (or, until it does, the frame this window system would draw). Every other window's surface
// or place in its parent is its whole window rectangle, frame included.
#include "platform/user/Dialog.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"

#include <algorithm>

namespace user {

RECT frameInsets(DWORD style, DWORD exStyle) {
    // A top-level window with a caption gets the display's frame: the one it gives such windows,
    // once it has told.
    if (!(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION)
        if (display::Backend* backend = Desktop::instance().backend())
            if (auto frame = backend->frameExtents(display::NoSurface))
                return {frame->left, frame->top, frame->right, frame->bottom};
    // The low word of a child's style is its class's own: DS_MODALFRAME is a dialog's bit only.
    const bool modalFrame =
        (exStyle & WS_EX_DLGMODALFRAME) || (!(style & WS_CHILD) && (style & DS_MODALFRAME));
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = 4;
    else if ((style & WS_DLGFRAME) || modalFrame)
        edge = 3;
    else if (style & WS_BORDER)
        edge = 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? 19 : 0;
    return {edge, edge + caption, edge, edge};
}

bool framedByDisplay(const WindowObject& w) {
    return !w.isChild() && (w.style & WS_CAPTION) == WS_CAPTION;
}

RECT nonClientInsets(const WindowObject& w) {
    if (framedByDisplay(w) && w.displayFrame)
        return *w.displayFrame;
    return frameInsets(w.style, w.exStyle);
}

display::Box surfaceBox(const WindowObject& w) {
    const RECT in = framedByDisplay(w) ? nonClientInsets(w) : RECT{0, 0, 0, 0};
    const LONG right = std::max(w.rect.left + in.left, w.rect.right - in.right);
    const LONG bottom = std::max(w.rect.top + in.top, w.rect.bottom - in.bottom);
    return {w.rect.left + in.left, w.rect.top + in.top, right, bottom};
}

POINT windowOriginInSurface(const WindowObject& top) {
    if (!framedByDisplay(top))
        return {0, 0};
    const RECT in = nonClientInsets(top);
    return {-in.left, -in.top};
}

void placeAtSurface(WindowObject& top, const display::Box& surface) {
    const RECT in = framedByDisplay(top) ? nonClientInsets(top) : RECT{0, 0, 0, 0};
    const LONG width = top.rect.right - top.rect.left;
    const LONG height = top.rect.bottom - top.rect.top;
    top.rect.left = surface.left - in.left;
    top.rect.top = surface.top - in.top;
    top.rect.right = top.rect.left + width;
    top.rect.bottom = top.rect.top + height;
}

void setDisplayFrame(WindowObject& top, const RECT& insets) {
    // The client area stays where it is on the screen; the window rectangle grows around it.
    const display::Box client = surfaceBox(top);
    top.displayFrame = insets;
    if (!framedByDisplay(top))
        return;
    top.rect = {client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

POINT clientOriginInSurface(const WindowObject& w) {
    const RECT in = frameInsets(w.style, w.exStyle);
    if (!w.isChild())
        return framedByDisplay(w) ? POINT{0, 0} : POINT{in.left, in.top};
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
    const RECT in = user::nonClientInsets(*w);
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
    const display::Box surface = user::surfaceBox(*Desktop::instance().topLevelOf(w));
    out = {surface.left + inSurface.x, surface.top + inSurface.y};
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
