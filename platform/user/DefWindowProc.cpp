// The default handling of every message a window procedure passes on, as a table.
#include "platform/user/Dialog.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/internal/Brush.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

using user::Desktop;
using user::WindowObject;
using Handler = LRESULT (*)(WindowObject&, WPARAM, LPARAM);

LRESULT onNcCreate(WindowObject&, WPARAM, LPARAM) {
    return TRUE;
}

// The point comes in screen coordinates and must be tested against the window rectangle before
// ScreenToClient rewrites it in place. What is inside the window but neither client area nor
// caption counts as border.
LRESULT onNcHitTest(WindowObject& w, WPARAM, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT window;
    GetWindowRect(w.handle, &window);
    if (p.x < window.left || p.x >= window.right || p.y < window.top || p.y >= window.bottom)
        return HTNOWHERE;
    RECT client;
    GetClientRect(w.handle, &client);
    ScreenToClient(w.handle, &p);
    if (p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom)
        return HTCLIENT;
    // WS_CAPTION is made of more than one bit, so the whole mask is compared; a window with only a
    // border has no caption. The caption is the band directly above the client area, where client
    // y is negative.
    if ((w.style & WS_CAPTION) == WS_CAPTION && p.y < 0 && p.y >= -GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
    return HTBORDER;
}

// Presses on the caption or close button become system commands, so a window procedure can still
// intercept the move or the close as WM_SYSCOMMAND. The hit code added to SC_MOVE sits in the low
// four bits, which onSysCommand masks off.
LRESULT onNcLButtonDown(WindowObject& w, WPARAM hit, LPARAM lp) {
    if (hit == static_cast<WPARAM>(HTCAPTION))
        SendMessageA(w.handle, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lp);
    else if (hit == static_cast<WPARAM>(HTCLOSE))
        SendMessageA(w.handle, WM_SYSCOMMAND, SC_CLOSE, lp);
    return 0;
}

// The SC_ command of WM_SYSCOMMAND is in the high twelve bits of wParam; the low four are the
// system's own.
constexpr WPARAM SysCommandMask = 0xFFF0;

LRESULT onSysCommand(WindowObject& w, WPARAM wp, LPARAM lp) {
    switch (wp & SysCommandMask) {
    case SC_MOVE:
        // The position in lParam, passed on from the button press, is where the move loop starts.
        Desktop::instance().moveLoop().begin(w.handle, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        break;
    case SC_CLOSE:
        // Closing goes through the window's own procedure, which may keep the window open by not
        // passing WM_CLOSE on; only onClose destroys it.
        SendMessageA(w.handle, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT onClose(WindowObject& w, WPARAM, LPARAM) {
    DestroyWindow(w.handle);
    return 0;
}

// The result tells whether the background was erased: 0 when the class has no brush, which leaves
// the erasing to the program.
LRESULT onEraseBackground(WindowObject& w, WPARAM wp, LPARAM) {
    HBRUSH brush = w.windowClass->background;
    if (!brush)
        return 0;
    // A class background below 32 is a system colour index plus one.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // The small number is not a brush handle and has to be exchanged for a real one before
    // FillRect. A value of 6 gives colour index 5.
    if (value > 0 && value <= 31)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client;
    GetClientRect(w.handle, &client);
    FillRect(reinterpret_cast<HDC>(wp), &client, brush);
    return 1;
}

// Nothing is drawn, but the BeginPaint and EndPaint pair marks the window as painted; without it
// the paint request would stay pending.
LRESULT onPaint(WindowObject& w, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    if (BeginPaint(w.handle, &ps))
        EndPaint(w.handle, &ps);
    return 0;
}

// Null text counts as empty. A top-level window shows its text as the display's title, if a
// display is attached, while a visible child has to repaint to show it.
LRESULT onSetText(WindowObject& w, WPARAM, LPARAM lp) {
    w.text = lp ? reinterpret_cast<const char*>(lp) : "";
    if (!w.isChild() && Desktop::instance().backend())
        Desktop::instance().backend()->setTitle(w.surface, w.text);
    if (w.isChild() && w.visible)
        InvalidateRect(w.handle, nullptr, TRUE);
    return TRUE;
}

// The size includes the terminating zero, the returned count does not. "hello" into a buffer of 4
// copies "hel" and the zero and returns 3.
LRESULT onGetText(WindowObject& w, WPARAM size, LPARAM lp) {
    char* out = reinterpret_cast<char*>(lp);
    if (!out || size == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(w.text.size(), size - 1);
    std::memcpy(out, w.text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT onGetTextLength(WindowObject& w, WPARAM, LPARAM) {
    return static_cast<LRESULT>(w.text.size());
}

LRESULT onQueryEndSession(WindowObject&, WPARAM, LPARAM) {
    return TRUE;
}

LRESULT onMouseActivate(WindowObject& w, WPARAM, LPARAM) {
    return (w.exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
}

// The colours of a control that its parent left to the defaults: the window colour behind an
// edit's text, the button face behind everything else, the window text colour on both.
LRESULT onCtlColor(WindowObject&, WPARAM wp, LPARAM, int kind) {
    // Text and background colours are set on the control's device context, while the brush for the
    // rest of its background travels back as the message result.
    HDC dc = reinterpret_cast<HDC>(wp);
    const int background =
        kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// Handler has no room for the kind of control, so each WM_CTLCOLOR message gets its own instance
// with the kind fixed at compile time.
template <int Kind> LRESULT onCtlColorOf(WindowObject& w, WPARAM wp, LPARAM lp) {
    return onCtlColor(w, wp, lp, Kind);
}

// Built on the first call and shared by all windows; a new default needs only a function of type
// Handler and a row here.
const std::unordered_map<UINT, Handler>& handlers() {
    static const std::unordered_map<UINT, Handler> table = {
        {WM_NCCREATE, onNcCreate},
        {WM_NCHITTEST, onNcHitTest},
        {WM_NCLBUTTONDOWN, onNcLButtonDown},
        {WM_SYSCOMMAND, onSysCommand},
        {WM_CLOSE, onClose},
        {WM_ERASEBKGND, onEraseBackground},
        {WM_PAINT, onPaint},
        {WM_SETTEXT, onSetText},
        {WM_GETTEXT, onGetText},
        {WM_GETTEXTLENGTH, onGetTextLength},
        {WM_QUERYENDSESSION, onQueryEndSession},
        {WM_MOUSEACTIVATE, onMouseActivate},
        {WM_CTLCOLORMSGBOX, onCtlColorOf<CTLCOLOR_MSGBOX>},
        {WM_CTLCOLOREDIT, onCtlColorOf<CTLCOLOR_EDIT>},
        {WM_CTLCOLORLISTBOX, onCtlColorOf<CTLCOLOR_LISTBOX>},
        {WM_CTLCOLORBTN, onCtlColorOf<CTLCOLOR_BTN>},
        {WM_CTLCOLORDLG, onCtlColorOf<CTLCOLOR_DLG>},
        {WM_CTLCOLORSCROLLBAR, onCtlColorOf<CTLCOLOR_SCROLLBAR>},
        {WM_CTLCOLORSTATIC, onCtlColorOf<CTLCOLOR_STATIC>},
    };
    return table;
}

} // namespace

// An unknown window and a message without a row both give 0. The handlers may therefore rely on a
// window object that exists when they start.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return 0;
    const auto& table = handlers();
    auto it = table.find(message);
    return it == table.end() ? 0 : it->second(*w, wParam, lParam);
}
