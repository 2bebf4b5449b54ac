// Creating and destroying windows, showing, placing and naming them, and their relations.
#include "platform/user/Window.h"

#include "platform/gdi/internal/ObjectTable.h"
#include "platform/kernel/internal/Program.h"
#include "platform/kernel/internal/ProgramInfo.h"
#include "platform/user/Dialog.h"
#include "platform/user/Menu.h"
#include "platform/user/Painting.h"
#include "platform/user/ToolTip.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/SystemClasses.h"
#include "platform/user/menu/internal/OpenMenu.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace user {

namespace {

// Looks the handle up afresh. Message handlers may destroy windows, so code here calls it again
// after sending rather than keep an earlier pointer.
WindowObject* find(HWND h) {
    return Desktop::instance().window(h);
}

// Gathers what the display must know to create the surface. The role tests run from general to
// specific and a later one overrides: a menu or tooltip window that also passes the dialog test
// still ends up as Menu or Tooltip.
display::SurfaceHints hintsFor(const WindowObject& w) {
    display::SurfaceHints hints;
    hints.decorated = framedByDisplay(w);
    // A dialog: an owned window with a caption, or one with a dialog's modal frame.
    if ((hints.decorated && w.owner) || (w.exStyle & WS_EX_DLGMODALFRAME) ||
        (hints.decorated && (w.style & DS_MODALFRAME)))
        hints.role = display::SurfaceRole::Dialog;
    if (strcasecmp(w.windowClass->name.c_str(), MenuWindowClass) == 0)
        hints.role = display::SurfaceRole::Menu;
    const bool toolTip = strcasecmp(w.windowClass->name.c_str(), TOOLTIPS_CLASSA) == 0;
    if (toolTip)
        hints.role = display::SurfaceRole::Tooltip;
    hints.topmost = toolTip || (w.exStyle & WS_EX_TOPMOST) != 0;
    // A tool window stays off the taskbar even with WS_EX_APPWINDOW; that style only brings back a
    // window left out for having an owner.
    hints.skipTaskbar =
        (w.exStyle & WS_EX_TOOLWINDOW) || (w.owner && !(w.exStyle & WS_EX_APPWINDOW));
    hints.takesFocus = hints.decorated;
    const RECT in = nonClientInsets(w);
    hints.frameInsets = {in.left, in.top, in.right, in.bottom};
    WindowObject* owner = find(w.owner);
    hints.owner = owner ? owner->surface : display::NoSurface;
    hints.title = w.text;
    hints.className = kernel::programName();
    if (const kernel::ProgramInfo* info = kernel::programInfo())
        hints.appId = info->appId;
    return hints;
}

display::Box frameOf(const WindowObject& w) {
    return surfaceBox(w);
}

// A window that has a backing keeps one of its new size; one that has none yet gets it when it
// is first painted (ensureBacking), so that windows never shown cost no pixels.
void resizeBacking(WindowObject& w) {
    if (w.backing)
        ensureBacking(w);
}

// Each window keeps its own update region in its own client coordinates, so marking the parent
// does not mark its children and the whole tree is walked.
void invalidateAll(WindowObject& w) {
    RECT client;
    GetClientRect(w.handle, &client);
    w.paint.invalidateAll(client);
    for (HWND c : w.children)
        if (WindowObject* child = find(c))
            invalidateAll(*child);
}

// First pass of destruction: WM_DESTROY goes to the parent before its children, while their
// objects still exist. The window is looked up after the message, and the list of children copied,
// because a handler may destroy any of them.
void sendDestroy(HWND h) {
    SendMessageA(h, WM_DESTROY, 0, 0);
    if (WindowObject* w = find(h)) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children)
            sendDestroy(c);
    }
}

// Second pass, from the leaves up: the children are finished before the window gets WM_NCDESTROY,
// and only then are its region, surface, place in the parent's list and table entry given up.
void finish(HWND h) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = find(h);
    if (!w)
        return;
    // A copy, since each child's finish erases that child from the list being walked.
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

// A window larger than the largest bitmap (a program sizing it to a text far wider than any
// screen) keeps a backing of that size, so that it still has a device context to draw and measure
// with; no display shows more of it anyway.
void ensureBacking(WindowObject& top) {
    // The size is held between 1 and MAX_BITMAP_SIDE, so an empty window still gets a 1 x 1
    // bitmap. An unchanged size keeps the bitmap and its pixels; a changed one replaces it, and
    // the contents have to be painted again.
    const display::Box box = surfaceBox(top);
    const int width = std::clamp<int>(box.width(), 1, MAX_BITMAP_SIDE);
    const int height = std::clamp<int>(box.height(), 1, MAX_BITMAP_SIDE);
    if (top.backing && top.backing->width == width && top.backing->height == height)
        return;
    top.backing = gdi::Bitmap::makeDevice(width, height);
}

} // namespace user

using user::Desktop;
using user::WindowObject;

// Builds the window object, enters it in the desktop's table, links it to its parent or gives it a
// surface, and then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in that order. Showing comes
// last, when the program has set up its state.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    Desktop& desktop = Desktop::instance();
    // The system's own classes exist without being registered by the program.
    user::ensureSystemClass(className);
    auto cls = user::findClass(className);
    if (!cls)
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !user::find(parent))
        return nullptr;
    // A window that is neither child nor popup is an overlapped one, which has a caption whether
    // or not the caller asked for it.
    if (!child && !(style & WS_POPUP))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // The default in x decides for y as well, and below the one in width decides for height: x =
    // CW_USEDEFAULT with y = 30 places a top-level window at 100, 100.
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
    // The object starts without the visible bit; ShowWindow sets it together with the visible flag
    // at the end, going by the caller's `style`.
    w->style = style & ~WS_VISIBLE;
    w->enabled = !(style & WS_DISABLED);
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    w->instance = instance;
    // A menu for a top-level window, an identifier for a child; DestroyWindow relies on this
    // distinction.
    w->menuOrId = menu;
    w->extraBytes.assign(static_cast<std::size_t>(cls->windowExtra), 0);
    // A negative size counts as 0: x = 10 with width = -5 gives left and right both 10.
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
        // New children go to the front, so GW_CHILD returns the one created last and GW_HWNDNEXT
        // leads to older ones.
        p->children.insert(p->children.begin(), handle);
    } else {
        // The frame the display gives such windows (or our guess of it) sets where the client
        // area lies, until the display tells this window's own.
        if (user::framedByDisplay(*raw))
            raw->displayFrame = user::frameInsets(raw->style, raw->exStyle);
        user::resizeBacking(*raw);
        if (desktop.backend()) {
            raw->surface =
                desktop.backend()->createSurface(user::hintsFor(*raw), user::frameOf(*raw));
        }
    }

    // Carries the values after the defaults were filled in, and the style with WS_VISIBLE still in
    // it.
    CREATESTRUCTA cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // A 0 from WM_NCCREATE refuses the window before WM_CREATE is sent; WM_CREATE refuses with -1.
    // Either way DestroyWindow runs, so the procedure still gets WM_DESTROY and WM_NCDESTROY.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A handler may have destroyed the window and still reported success.
    if (!user::find(handle))
        return nullptr;
    RECT client;
    GetClientRect(handle, &client);
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(raw->rect.left, raw->rect.top));
    desktop.drops().refresh();
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

// Takes down owned windows, hides the window, sends WM_DESTROY through the tree and then releases
// it from the leaves up. The menu goes last, when no window uses it through this one.
BOOL DestroyWindow(HWND window) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w || w->destroying)
        return FALSE;
    // A handler that calls DestroyWindow again on this window now gets FALSE instead of starting a
    // second teardown. FindWindowA passes over windows so marked.
    w->destroying = true;
    // Owned windows go first, as they cannot outlive their owner.
    const std::vector<HWND> tops = desktop.topLevels();
    for (HWND h : tops)
        if (WindowObject* o = user::find(h); o && o->owner == window)
            DestroyWindow(h);
    // Hidden while the surface and the parent link still exist, as ShowWindow needs them to take
    // the window off the display or have the parent repaint the area.
    if (w->visible)
        ShowWindow(window, SW_HIDE);
    desktop.capture().forget(window);
    // Read now because the object is gone after finish. A child's value is an identifier and must
    // not reach DestroyMenu.
    const HMENU menu = w->isChild() ? nullptr : w->menuOrId;
    user::sendDestroy(window);
    user::finish(window);
    desktop.drops().refresh();
    // A top-level window's menu goes with it.
    if (menu && IsMenu(menu))
        DestroyMenu(menu);
    return TRUE;
}

// Reaches only popups owned directly by this window, not those owned by them. They are shown with
// SW_SHOWNA, so none of them takes the activation.
BOOL ShowOwnedPopups(HWND window, BOOL show) {
    Desktop& desktop = Desktop::instance();
    if (!user::find(window))
        return FALSE;
    const std::vector<HWND> tops = desktop.topLevels();
    for (HWND h : tops)
        if (WindowObject* o = user::find(h); o && o->owner == window && (o->style & WS_POPUP))
            ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return user::find(window) ? TRUE : FALSE;
}

// A window counts as visible only if each ancestor up to its top-level window is visible too, so a
// shown button in a hidden dialog gives FALSE.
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

// Returns whether the window was disabled before, not whether the call worked: enabling a disabled
// window gives TRUE, and an unknown handle gives FALSE like an enabled window does. The flag and
// the style bit change before WM_ENABLE, so the handler sees the new state.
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

// Returns the earlier visibility. Commands matter here only as hide or show, with or without
// activation; one that asks for the present state returns at once, with no message and no
// activation.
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
    // The WM_SHOWWINDOW handler may have destroyed the window.
    if (!(w = user::find(window)))
        return wasVisible;
    w->visible = show;
    w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    if (show && !w->isChild()) {
        // A top-level window placed wholly off the monitors while hidden shows on the nearest.
        const RECT to = desktop.monitors().reachable(w->rect);
        if (to.left != w->rect.left || to.top != w->rect.top) {
            SetWindowPos(window, nullptr, to.left, to.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (!(w = user::find(window)))
                return wasVisible;
        }
    }
    if (show)
        user::invalidateAll(*w);
    if (w->isChild()) {
        // A child has no surface of its own, so the parent repaints the area it appears in or
        // uncovers. Its rect is already in the parent's client coordinates.
        if (WindowObject* parent = user::find(w->parent)) {
            RECT r = w->rect;
            InvalidateRect(parent->handle, &r, TRUE);
        }
    } else if (!show) {
        // SetWindowPos passes this flag on to the display, so moving a hidden window does not
        // bring it back.
        w->onScreen = false;
        if (desktop.backend())
            desktop.backend()->configure(w->surface, user::frameOf(*w), false, false);
    } else if (w->paint.update().empty()) {
        desktop.reveal(*w); // nothing to paint: nothing to wait for
    }
    const bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE && !w->isChild() &&
                          !(w->exStyle & WS_EX_NOACTIVATE);
    if (activate)
        SetActiveWindow(window);
    if (!show)
        desktop.activation().noteDeactivated(window);
    return wasVisible;
}

// Works out the final rectangle first, then stores it and updates the display, and sends the
// messages last, so that handlers asking for the window's place get the new one.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Desktop& desktop = Desktop::instance();
    WindowObject* w = user::find(window);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    // A move keeps the size: {10, 10, 110, 60} moved to 30, 20 becomes {30, 20, 130, 70}. The size
    // step below then measures from the new corner.
    if (!(flags & SWP_NOMOVE))
        r = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, width);
        r.bottom = r.top + std::max(0, height);
    }
    // A shown top-level window never goes wholly off the monitors.
    if (!w->isChild() && (w->visible || (flags & SWP_SHOWWINDOW)))
        r = desktop.monitors().reachable(r);
    // Compared after the monitor correction, so a request pushed back to the present place counts
    // as no move and sends no message.
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                       (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    const bool raise =
        !(flags & SWP_NOZORDER) && insertAfter != HWND_BOTTOM && insertAfter != HWND_NOTOPMOST;
    if (!(flags & SWP_NOZORDER) && !w->isChild()) {
        // HWND_TOPMOST sets the state, HWND_NOTOPMOST clears it, and another value leaves it as it
        // was. The display is told only of a change.
        const bool topmost = insertAfter == HWND_TOPMOST ||
                             (insertAfter != HWND_NOTOPMOST && (w->exStyle & WS_EX_TOPMOST));
        if (topmost != ((w->exStyle & WS_EX_TOPMOST) != 0)) {
            w->exStyle = topmost ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
            if (desktop.backend())
                desktop.backend()->setTopmost(w->surface, topmost);
        }
    }
    if (w->isChild() && (moved || sized)) {
        // Done before the new rectangle is stored: the parent has to repaint the area the child is
        // leaving.
        if (WindowObject* parent = user::find(w->parent)) {
            RECT old = w->rect;
            InvalidateRect(parent->handle, &old, TRUE);
        }
    }
    w->rect = r;
    if (!w->isChild()) {
        if (sized) {
            // A new size may mean a new, unpainted backing, so the whole tree is marked. A mere
            // move of a top-level window keeps its pixels.
            user::resizeBacking(*w);
            user::invalidateAll(*w);
        }
        if (desktop.backend() && (moved || sized || raise))
            desktop.backend()->configure(w->surface, user::frameOf(*w), w->onScreen,
                                         raise && w->onScreen);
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
        // The handlers of the messages just sent may have destroyed the window.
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

// The text travels as a message, so the window's own procedure decides what setting it means and
// whether it succeeded. A null text is sent as an empty one.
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

// For a top-level window this is the owner, which may be null.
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
        // Only children have siblings here: a top-level window has no next one, and is its own
        // first.
        if (WindowObject* parent = user::find(w->parent)) {
            auto it = std::find(parent->children.begin(), parent->children.end(), window);
            if (it != parent->children.end() && ++it != parent->children.end())
                return *it;
        }
        return nullptr;
    case GW_HWNDFIRST:
        // The list holds at least the window asked about, so front() has an element.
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

// A null argument matches any window. The class name is compared without regard to case, the title
// exactly, and the first match in the desktop's top-level order is returned.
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
