#include "platform/user/Window.h"

#include "platform/gdi/GdiObject.h"
#include "platform/kernel/Program.h"
#include "platform/user/Desktop.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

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

namespace {

WindowObject* find(HWND h) {
    return Desktop::instance().window(h);
}

display::SurfaceHints hintsFor(const WindowObject& w) {
    display::SurfaceHints hints;
    if (w.exStyle & WS_EX_DLGMODALFRAME)
        hints.role = display::SurfaceRole::Dialog;
    hints.topmost = (w.exStyle & WS_EX_TOPMOST) != 0;
    hints.skipTaskbar =
        (w.exStyle & WS_EX_TOOLWINDOW) || (w.owner && !(w.exStyle & WS_EX_APPWINDOW));
    hints.decorated = (w.style & WS_CAPTION) == WS_CAPTION;
    WindowObject* owner = find(w.owner);
    hints.owner = owner ? owner->surface : display::NoSurface;
    hints.title = w.text;
    hints.className = kernel::programName();
    return hints;
}

display::Box frameOf(const WindowObject& w) {
    return {w.rect.left, w.rect.top, w.rect.right, w.rect.bottom};
}

void resizeBacking(WindowObject& w) {
    const int width = std::max<LONG>(1, w.rect.right - w.rect.left);
    const int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
    if (w.backing && w.backing->width == width && w.backing->height == height)
        return;
    w.backing = gdi::Bitmap::makeDevice(width, height);
}

void invalidateAll(WindowObject& w) {
    RECT client;
    GetClientRect(w.handle, &client);
    w.update = gdi::Region({0, 0, client.right, client.bottom});
    w.eraseNeeded = true;
    for (HWND c : w.children)
        if (WindowObject* child = find(c))
            invalidateAll(*child);
}

void sendDestroy(HWND h) {
    SendMessageA(h, WM_DESTROY, 0, 0);
    if (WindowObject* w = find(h)) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children)
            sendDestroy(c);
    }
}

void finish(HWND h) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = find(h);
    if (!w)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children)
        finish(c);
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    w = find(h);
    if (!w)
        return;
    if (w->region)
        DeleteObject(w->region);
    if (w->surface != display::NoSurface && desktop.backend())
        desktop.backend()->destroySurface(w->surface);
    if (WindowObject* parent = find(w->parent))
        std::erase(parent->children, h);
    desktop.remove(h);
}

} // namespace

} // namespace user

using user::Desktop;
using user::WindowObject;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    Desktop& desktop = Desktop::instance();
    auto cls = user::findClass(className);
    if (!cls)
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !user::find(parent))
        return nullptr;
    if (!child && !(style & WS_POPUP))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 100;
        y = child ? 0 : 100;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    auto w = std::make_unique<WindowObject>();
    w->windowClass = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    w->instance = instance;
    w->menuOrId = menu;
    w->extraBytes.assign(static_cast<std::size_t>(cls->windowExtra), 0);
    w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    if (child) {
        w->parent = parent;
    } else if (WindowObject* o = user::find(parent)) {
        // An owner is always a top-level window.
        w->owner = desktop.topLevelOf(o)->handle;
    }
    WindowObject* raw = w.get();
    const HWND handle = desktop.add(std::move(w));
    if (child) {
        WindowObject* p = user::find(parent);
        p->children.insert(p->children.begin(), handle);
    } else {
        user::resizeBacking(*raw);
        if (desktop.backend())
            raw->surface =
                desktop.backend()->createSurface(user::hintsFor(*raw), user::frameOf(*raw));
    }

    CREATESTRUCTA cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!user::find(handle))
        return nullptr;
    RECT client;
    GetClientRect(handle, &client);
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(raw->rect.left, raw->rect.top));
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    // Owned windows go first, as they cannot outlive their owner.
    const std::vector<HWND> tops = desktop.topLevels();
    for (HWND h : tops)
        if (WindowObject* o = user::find(h); o && o->owner == window)
            DestroyWindow(h);
    if (w->visible)
        ShowWindow(window, SW_HIDE);
    if (desktop.capture == window)
        desktop.capture = nullptr;
    user::sendDestroy(window);
    user::finish(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return user::find(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    for (WindowObject* w = user::find(window); w; w = user::find(w->parent)) {
        if (!w->visible)
            return FALSE;
        if (!w->isChild())
            return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowObject* w = user::find(window);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowObject* w = user::find(window);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    if (w->enabled != (enable != 0)) {
        w->enabled = enable != 0;
        w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL ShowWindow(HWND window, int command) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w)
        return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show == w->visible)
        return wasVisible;
    SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = user::find(window)))
        return wasVisible;
    w->visible = show;
    w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    if (show)
        user::invalidateAll(*w);
    if (w->isChild()) {
        if (WindowObject* parent = user::find(w->parent)) {
            RECT r = w->rect;
            InvalidateRect(parent->handle, &r, TRUE);
        }
    } else if (desktop.backend()) {
        desktop.backend()->configure(w->surface, user::frameOf(*w), show, show);
    }
    const bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE && !w->isChild() &&
                          !(w->exStyle & WS_EX_NOACTIVATE);
    if (activate)
        SetActiveWindow(window);
    if (!show && desktop.active == window)
        desktop.active = nullptr;
    return wasVisible;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE))
        r = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, width);
        r.bottom = r.top + std::max(0, height);
    }
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    const bool raise =
        !(flags & SWP_NOZORDER) && insertAfter != HWND_BOTTOM && insertAfter != HWND_NOTOPMOST;
    if (!(flags & SWP_NOZORDER) && !w->isChild()) {
        const bool topmost = insertAfter == HWND_TOPMOST ||
                             (insertAfter != HWND_NOTOPMOST && (w->exStyle & WS_EX_TOPMOST));
        if (topmost != ((w->exStyle & WS_EX_TOPMOST) != 0)) {
            w->exStyle = topmost ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
            if (desktop.backend())
                desktop.backend()->setTopmost(w->surface, topmost);
        }
    }
    if (w->isChild() && (moved || sized)) {
        if (WindowObject* parent = user::find(w->parent)) {
            RECT old = w->rect;
            InvalidateRect(parent->handle, &old, TRUE);
        }
    }
    w->rect = r;
    if (!w->isChild()) {
        if (sized) {
            user::resizeBacking(*w);
            user::invalidateAll(*w);
        }
        if (desktop.backend() && (moved || sized || raise))
            desktop.backend()->configure(w->surface, user::frameOf(*w), w->visible,
                                         raise && w->visible);
    } else if ((moved || sized) && !(flags & SWP_NOREDRAW)) {
        user::invalidateAll(*w);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    if (moved || sized) {
        WINDOWPOS pos{window,           insertAfter,      r.left, r.top,
                      r.right - r.left, r.bottom - r.top, flags};
        SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        if (moved)
            SendMessageA(window, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
        if (sized && user::find(window)) {
            RECT client;
            GetClientRect(window, &client);
            SendMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        }
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    WindowObject* w = user::find(window);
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
    WindowObject* w = user::find(window);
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
    WindowObject* w = user::find(window);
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

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!user::find(window))
        return FALSE;
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                           : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || !user::find(window))
        return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    return user::find(window) ? static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

HWND GetParent(HWND window) {
    WindowObject* w = user::find(window);
    if (!w)
        return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
    WindowObject* w = user::find(window);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_OWNER:
        return w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDNEXT:
        if (WindowObject* parent = user::find(w->parent)) {
            auto it = std::find(parent->children.begin(), parent->children.end(), window);
            if (it != parent->children.end() && ++it != parent->children.end())
                return *it;
        }
        return nullptr;
    case GW_HWNDFIRST:
        if (WindowObject* parent = user::find(w->parent))
            return parent->children.front();
        return window;
    default:
        return nullptr;
    }
}

HWND GetDesktopWindow() {
    return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND h : Desktop::instance().topLevels()) {
        WindowObject* w = user::find(h);
        if (!w || w->destroying)
            continue;
        if (className && strcasecmp(w->windowClass->name.c_str(), className) != 0)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    WindowObject* w = user::find(window);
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
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
        return w->userData;
    default:
        if (index >= 0 &&
            static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extraBytes.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extraBytes.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    WindowObject* w = user::find(window);
    if (!w)
        return 0;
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
    WindowObject* w = user::find(window);
    if (!w || !buffer || size <= 0)
        return 0;
    const std::string& name = w->windowClass->name;
    const int n = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

HWND GetActiveWindow() {
    return Desktop::instance().active;
}

HWND SetActiveWindow(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w)
        return nullptr;
    w = desktop.topLevelOf(w);
    const HWND previous = desktop.active;
    if (previous == w->handle)
        return previous;
    if (user::find(previous))
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w->handle));
    desktop.active = w->handle;
    SendMessageA(w->handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return previous;
}

BOOL SetForegroundWindow(HWND window) {
    return SetActiveWindow(window) || user::find(window) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return Desktop::instance().active;
}

HWND GetFocus() {
    return Desktop::instance().focus;
}

HWND SetFocus(HWND window) {
    Desktop& desktop = Desktop::instance();
    const HWND previous = desktop.focus;
    if (window && !user::find(window))
        return nullptr;
    if (previous == window)
        return previous;
    if (user::find(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    desktop.focus = window;
    if (window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}
