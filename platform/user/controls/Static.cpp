// The "STATIC" window class and user::StaticControl (internal/StaticControl.h).
//
// Labels wrap at word boundaries (SS_LEFT, SS_CENTER, SS_RIGHT) or stay on their lines
// (SS_LEFTNOWORDWRAP, SS_SIMPLE), with '&' mnemonics unless SS_NOPREFIX; the background is the
// brush the parent returns for WM_CTLCOLORSTATIC, which is also what fills the inside of an
// SS_SUNKEN frame (a colour swatch is a sunken static whose parent answers with the colour's
// brush). SS_ICON shows an icon at the display's scale and takes its size.
#include "platform/user/Static.h"
#include "platform/user/controls/internal/StaticControl.h"
#include "platform/user/internal/SystemClasses.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/Dialog.h"
#include "platform/user/DrawText.h"
#include "platform/user/Icon.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/controls/internal/ControlColour.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/controls/internal/ControlTable.h"
#include "platform/user/internal/Icon.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"
#include "platform/user/internal/WindowText.h"

#include <algorithm>
#include <string>

namespace user {

namespace {

// Scaled to the display before use.
constexpr int SunkenTextPadding = 2; // at 96 DPI

bool isTextKind(DWORD kind) {
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// The size an icon is shown at: its own, scaled as the rest of the interface is.
SIZE shownSize(HICON icon) {
    // A handle that is not in the table gives an empty size.
    const Icon* i = gdi::ObjectTable::instance().find<Icon>(icon);
    if (!i)
        return SIZE{0, 0};
    const int dpi = displayDpi();
    return SIZE{scaledToDpi(i->width, dpi), scaledToDpi(i->height, dpi)};
}

} // namespace

// Read from the window on each call, so a style changed later counts from the next message or
// paint.
DWORD StaticControl::style() const {
    return static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE));
}

// The kinds are numbers, not flags, and must be compared whole: SS_ICON is 3, which a bit test
// would take for SS_CENTER and SS_RIGHT together.
DWORD StaticControl::kind() const {
    return style() & SS_TYPEMASK;
}

// The control's id goes in the low word and the code in the high word: id 5 with STN_DBLCLK, which
// is 1, makes 0x00010005. Callers check SS_NOTIFY first; this method does not.
void StaticControl::notify(WORD code) {
    HWND parent = GetParent(m_window);
    if (!parent)
        return;
    const auto id = static_cast<WORD>(GetWindowLongPtrA(m_window, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16),
                 reinterpret_cast<LPARAM>(m_window));
}

// The previous icon is handed back and not destroyed here. A null icon empties the control and
// leaves its size alone.
HICON StaticControl::setIcon(HICON icon) {
    HICON previous = m_icon;
    m_icon = icon;
    // With SS_CENTERIMAGE the control keeps its size and the icon is centred in it; otherwise the
    // control takes the icon's size.
    if (icon && !(style() & SS_CENTERIMAGE)) {
        const SIZE size = shownSize(icon);
        SetWindowPos(m_window, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(m_window, nullptr, TRUE);
    return previous;
}

// The name is looked up in the module the window was created with. An empty name or a failed load
// leaves the present icon in place.
void StaticControl::loadIcon(LPCSTR name) {
    if (!name || !*name)
        return;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_window, GWLP_HINSTANCE));
    if (HICON icon = LoadIconA(instance, name))
        setIcon(icon);
}

void StaticControl::paintText(HDC dc, const RECT& area) {
    const DWORD s = style();
    const DWORD k = s & SS_TYPEMASK;
    UINT format = DT_EXPANDTABS;
    if (k == SS_CENTER)
        format |= DT_CENTER;
    else if (k == SS_RIGHT)
        format |= DT_RIGHT;
    // Either ellipsis style forces a single line, even for kinds that would wrap. When both bits
    // are set the path form is used.
    if (s & (SS_ENDELLIPSIS | SS_PATHELLIPSIS)) {
        format |= DT_SINGLELINE | ((s & SS_PATHELLIPSIS) ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
    } else if (k == SS_SIMPLE) {
        format |= DT_SINGLELINE;
    } else if (k != SS_LEFTNOWORDWRAP) {
        // SS_LEFTNOWORDWRAP gets neither flag, so its text breaks just at its own line ends.
        format |= DT_WORDBREAK;
    }
    // DrawText centres vertically for single-line text alone, so SS_CENTERIMAGE does nothing for
    // wrapped labels.
    if ((s & SS_CENTERIMAGE) && (format & DT_SINGLELINE))
        format |= DT_VCENTER;
    if (s & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // This replaces the colour the parent may have set, so it has to come after the parent was
    // asked for its brush in paint().
    if (!IsWindowEnabled(m_window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // DrawTextA takes a rectangle it may write to, hence the copy.
    RECT r = area;
    const std::string text = windowText(m_window);
    DrawTextA(dc, text.c_str(), -1, &r, format);
}

void StaticControl::paintIcon(HDC dc, const RECT& client) {
    if (!m_icon)
        return;
    const SIZE size = shownSize(m_icon);
    int x = client.left, y = client.top;
    if (style() & SS_CENTERIMAGE) {
        // In a client from 0 to 100, an icon 32 wide starts at 34. One larger than the control
        // starts before its edge and loses both sides equally.
        x = (client.left + client.right - size.cx) / 2;
        y = (client.top + client.bottom - size.cy) / 2;
    }
    DrawIconEx(dc, x, y, m_icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

void StaticControl::paint(HDC dc) {
    HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : defaultControlFont());
    // The parent may set colours on the DC while answering. The background mode is set afterwards,
    // so the text is drawn transparent whatever the parent chose.
    HBRUSH brush = controlColour(m_window, dc, WM_CTLCOLORSTATIC);
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(m_window, &client);
    const int border = scaledToDpi(1, displayDpi());
    const DWORD k = kind();
    const bool sunken = (style() & SS_SUNKEN) != 0;
    // The frame's ring is left out for a sunken control, so the contents are laid out inside it.
    RECT inside = client;
    if (sunken) {
        inside.left += border;
        inside.top += border;
        inside.right -= border;
        inside.bottom -= border;
    }
    switch (k) {
    case SS_BLACKRECT:
        look::fillSystem(dc, inside, COLOR_WINDOWFRAME);
        break;
    case SS_GRAYRECT:
        look::fillSystem(dc, inside, COLOR_BTNSHADOW);
        break;
    case SS_WHITERECT:
        look::fillSystem(dc, inside, COLOR_WINDOW);
        break;
    case SS_BLACKFRAME:
        look::frame(dc, inside, GetSysColor(COLOR_WINDOWFRAME), border);
        break;
    case SS_GRAYFRAME:
        look::frame(dc, inside, GetSysColor(COLOR_BTNSHADOW), border);
        break;
    case SS_WHITEFRAME:
        look::frame(dc, inside, GetSysColor(COLOR_WINDOW), border);
        break;
    case SS_ETCHEDHORZ:
        look::etchedLine(dc, inside, true, border);
        break;
    case SS_ETCHEDVERT:
        look::etchedLine(dc, inside, false, border);
        break;
    case SS_ETCHEDFRAME:
        look::etchedFrame(dc, inside, border);
        break;
    case SS_ICON:
        FillRect(dc, &client, brush);
        paintIcon(dc, inside);
        break;
    // Kinds without a case that are not text get the background and nothing more.
    default:
        FillRect(dc, &client, brush);
        if (isTextKind(k)) {
            // Text inside a sunken frame keeps off its sides, as a field's does.
            if (sunken) {
                const int pad = scaledToDpi(SunkenTextPadding, displayDpi());
                inside.left += pad;
                inside.right -= pad;
            }
            paintText(dc, inside);
        }
        break;
    }
    // The frame is drawn last because the icon and text cases fill the whole client, ring
    // included.
    if (sunken)
        look::sunkenFrame(dc, client, border);
    SelectObject(dc, oldFont);
}

LRESULT StaticControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // An icon control's window text is the name of its icon, so the title given at creation is
        // loaded as one.
        if (kind() == SS_ICON)
            loadIcon(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(m_window, &ps)) {
            paint(dc);
            EndPaint(m_window, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole control
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse goes through to the window beneath, such as a parent or
        // group box. With it, the default handling reports the client area and clicks arrive here.
        if (!(style() & SS_NOTIFY))
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        // The style is tested here too, since a button message can be sent to the window directly
        // without a hit test.
        if (style() & SS_NOTIFY)
            notify(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style() & SS_NOTIFY)
            notify(STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The default handling stores the text, which has to happen before the repaint reads it
        // through windowText().
        const LRESULT result = DefWindowProcA(m_window, message, wParam, lParam);
        if (kind() == SS_ICON)
            loadIcon(reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(m_window, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // The font is kept by handle and not deleted here, so it must live as long as the control
        // uses it. A null handle brings back the default font at the next paint.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case STM_SETICON:
        // The sender receives the previous icon, as setIcon returns it.
        return reinterpret_cast<LRESULT>(setIcon(reinterpret_cast<HICON>(wParam)));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_icon);
    default:
        break;
    }
    return DefWindowProcA(m_window, message, wParam, lParam);
}

bool ensureStaticClass() {
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK; without it a double click would
    // arrive as two plain presses and STN_DBLCLK would not be sent.
    return registerClassOnce(WC_STATICA, ControlTable<StaticControl>::proc, CS_DBLCLKS);
}

} // namespace user
