// The common dialogs' drop-down list; see internal/DropList.h.
//
// The items live in a list control made as a popup (owned by the dialog, taking no
// activation) and shown below the field while open; the drop list forwards the list messages
// to it. While open the drop list holds the mouse capture and the keys, so that the focus and
// the activation stay where they were: a click inside the popup chooses the item there, a click
// anywhere else closes it, as do Escape and the loss of focus.
#include "platform/comdlg/controls/internal/DropList.h"
#include "platform/comdlg/internal/ParentNotice.h"
#include "platform/comdlg/internal/WindowState.h"

#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/Capture.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <string>

namespace comdlg {

namespace {

// Runs a drop-down field whose items and current selection are held by a separate popup list, so
// painting, keys and mouse all read and change the choice there. dropProc receives every message
// and keeps one DropState per window, from which the helpers work. openList and closeList are the
// two ends of an open spell: the first records the choice in `before`, the second either keeps the
// new choice or restores that one. The parent gets LN_SELCHANGE for a change made while closed, or
// once on closing with a different item kept. ensureDropListClass must succeed before such a
// window is created.
constexpr int BorderPx = 1;
constexpr int TextIndentPx = 4;
constexpr int ArrowPx = 9;
constexpr int ButtonPx = 18;
constexpr int MostRowsShown = 16;

// The popup exists from WM_CREATE to WM_DESTROY and is null outside that span. The font is
// borrowed from whoever sent WM_SETFONT and is not deleted here; null means the default control
// font.
struct DropState {
    HWND popup = nullptr;
    HFONT font = nullptr;
    bool focused = false;
    bool open = false;
    int before = -1; // the choice when the list opened
};

using States = WindowState<DropState>;

int px(int base) {
    return user::scaledToDpi(base, user::displayDpi());
}

// Climbs only while the window is a child. For a popup window GetParent returns the owner, so
// going on would climb past the dialog itself.
HWND topLevelOf(HWND window) {
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

void choose(HWND window, DropState& s, int index) {
    const int count = listCount(s.popup);
    if (count == 0)
        return;
    // Clamping lets callers pass plain sums: Up on item 0 asks for -1 and gets 0, and Down with
    // nothing selected (-1) gets 0.
    index = std::clamp(index, 0, count - 1);
    const int old = listSelection(s.popup);
    listSelect(s.popup, index);
    InvalidateRect(window, nullptr, FALSE);
    // While the list is open the choice is still provisional; closeList does the notifying then.
    if (!s.open && index != old)
        notifyParent(window, LN_SELCHANGE);
}

void openList(HWND window, DropState& s) {
    if (s.open || listCount(s.popup) == 0)
        return;
    RECT field{};
    GetWindowRect(window, &field);
    const int rows = std::min(listCount(s.popup), MostRowsShown);
    const int row = static_cast<int>(SendMessageA(s.popup, LM_ROWHEIGHT, 0, 0));
    // With 20 items, rows of 15 pixels and a border of 1, this is 16 * 15 + 2 = 242.
    const int height = rows * row + 2 * px(BorderPx);
    s.before = listSelection(s.popup);
    s.open = true;
    SendMessageA(s.popup, LM_SHOWACTIVE, TRUE, 0);
    // Below the field, or above it when the screen's work area ends first.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int top = static_cast<int>(field.bottom);
    // The list goes above only if it fits there; otherwise it stays below even when cut off. With
    // a work area from 0 to 1000, a field from 900 to 920 and a height of 242, below would end at
    // 1162, so top becomes 658.
    if (top + height > work.bottom && field.top - height >= work.top)
        top = static_cast<int>(field.top) - height;
    SetWindowPos(s.popup, HWND_TOPMOST, field.left, top, field.right - field.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    listSelect(s.popup, s.before);
    // From here clicks and moves over the popup come to this window, in its own client
    // coordinates, which is why popupItemAt converts them.
    SetCapture(window);
    InvalidateRect(window, nullptr, FALSE);
}

// Close the list, keeping the item now selected in it (`keep`) or going back to the one before.
void closeList(HWND window, DropState& s, bool keep) {
    if (!s.open)
        return;
    // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window: with
    // `open` still set, that handler would call closeList again without `keep` and undo the
    // choice.
    s.open = false;
    ShowWindow(s.popup, SW_HIDE);
    // When the list closes because another window took the capture, that window's capture must be
    // left alone.
    if (GetCapture() == window)
        ReleaseCapture();
    const int now = listSelection(s.popup);
    if (!keep)
        listSelect(s.popup, s.before);
    InvalidateRect(window, nullptr, FALSE);
    // Opened on item 2, moved to 5 and closed with Enter, the list sends one notification; closed
    // with Escape it goes back to 2 and sends none.
    if (keep && now != s.before)
        notifyParent(window, LN_SELCHANGE);
}

// The popup item under a point of the drop list's client area, or -1.
int popupItemAt(HWND window, const DropState& s, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    ScreenToClient(s.popup, &p);
    return static_cast<int>(SendMessageA(s.popup, LM_ITEMAT, 0, MAKELPARAM(p.x, p.y)));
}

void paint(HWND window, const DropState& s) {
    using namespace user::look;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const bool enabled = IsWindowEnabled(window);
    fillSystem(dc, client, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    ControlState state;
    state.enabled = enabled;
    state.focused = s.focused;
    state.pressed = s.open;
    fieldFrame(dc, client, state, px(BorderPx));

    const int button = px(ButtonPx);
    const COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    arrow(dc, static_cast<int>(client.right) - button / 2,
          static_cast<int>(client.top + client.bottom) / 2, px(ArrowPx), Direction::Down, ink);

    const int selected = listSelection(s.popup);
    if (selected >= 0) {
        // The old font is kept so that it can be selected back before EndPaint gives up the DC.
        HGDIOBJ old = SelectObject(dc, s.font ? s.font : user::defaultControlFont());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const std::string text = listText(s.popup, selected);
        const int y = static_cast<int>(client.bottom - tm.tmHeight) / 2;
        int x = px(TextIndentPx) + px(BorderPx);
        // The right edge stops at the button, so that a long text is cut off before it reaches the
        // arrow.
        RECT clip{client.left + px(BorderPx), client.top + px(BorderPx), client.right - button,
                  client.bottom - px(BorderPx)};
        // The highlight shows only while the field has the focus and is closed. The text colour
        // below tests the same condition, and the two must change together.
        if (s.focused && !s.open) {
            RECT band{clip.left + px(1), clip.top + px(1), clip.right - px(1), clip.bottom - px(1)};
            fillColour(dc, band, accent());
        }
        const auto mark = static_cast<ItemMark>(
            SendMessageA(s.popup, LM_GETMARK, static_cast<WPARAM>(selected), 0));
        // For a swatch item the list value is read as a COLORREF. At a scale of 1 and a text
        // height of 16 the square is 14 pixels, and the text moves right by 14 + 4.
        if (mark == ItemMark::Swatch) {
            const int size = tm.tmHeight - px(2);
            const RECT swatch{x, y + px(1), x + size, y + px(1) + size};
            fillColour(dc, swatch, static_cast<COLORREF>(listValue(s.popup, selected)));
            frame(dc, swatch, GetSysColor(COLOR_GRAYTEXT), px(1));
            x += size + px(TextIndentPx);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, s.focused && !s.open ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()),
                    nullptr);
        SelectObject(dc, old);
    }
    EndPaint(window, &ps);
}

void keyDown(HWND window, DropState& s, WPARAM key) {
    const int selected = listSelection(s.popup);
    const int last = listCount(s.popup) - 1;
    switch (static_cast<int>(key)) {
    case VK_UP:
        choose(window, s, selected - 1);
        break;
    case VK_DOWN:
        choose(window, s, selected + 1);
        break;
    case VK_HOME:
        choose(window, s, 0);
        break;
    case VK_END:
        choose(window, s, last);
        break;
    case VK_PRIOR:
        // A page is one row less than the most rows shown, so one item carries over: from item 20
        // this goes to 5, and from item 3 choose clamps to 0.
        choose(window, s, selected - MostRowsShown + 1);
        break;
    case VK_NEXT:
        choose(window, s, selected + MostRowsShown - 1);
        break;
    case VK_F1 + 3: // F4
    case VK_SPACE:
        // Space and F4 both open the list, but on an open one Space keeps the item reached while
        // F4 goes back to the earlier choice.
        if (s.open && key == VK_SPACE)
            closeList(window, s, true);
        else if (s.open)
            closeList(window, s, false);
        else
            openList(window, s);
        break;
    case VK_RETURN:
        // Does nothing when the list is closed, since closeList returns at once.
        closeList(window, s, true);
        break;
    case VK_ESCAPE:
    case VK_TAB:
        closeList(window, s, false);
        break;
    default:
        break;
    }
}

LRESULT dropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DropState* s = States::attach(window, message);
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    // Forwarding goes by number, so a list message must lie between LM_RESET and LM_SHOWACTIVE to
    // reach the popup. Each one forwarded repaints the field, as it may have changed the item
    // shown; paint therefore asks the popup directly, since going through this window would
    // invalidate it on every painting.
    if (message >= LM_RESET && message <= LM_SHOWACTIVE && s->popup) {
        const LRESULT result = SendMessageA(s->popup, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    switch (message) {
    case WM_CREATE:
        ensureListClass();
        s->popup =
            CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST, ListClassName, "", WS_POPUP, 0, 0, 10,
                            10, topLevelOf(GetParent(window)), nullptr, nullptr, nullptr);
        // Answering -1 makes the creation of the drop list itself fail, so a created one starts
        // out with its popup.
        return s->popup ? 0 : -1;
    case WM_DESTROY:
        // The popup is owned by the top-level window, not by this one, so it would outlive the
        // drop list if not destroyed here.
        if (s->popup)
            DestroyWindow(s->popup);
        s->popup = nullptr;
        return 0;
    case WM_NCDESTROY:
        // The state is given up on the window's last message; `s` must not be used after this.
        States::release(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (s->popup)
            SendMessageA(s->popup, WM_SETFONT, wParam, FALSE);
        if (lParam)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        // Claiming all keys only while open sends Enter, Escape and Tab to the list; when closed
        // they keep their usual work in the dialog.
        return DLGC_WANTARROWS | (s->open ? DLGC_WANTALLKEYS : 0);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window, *s);
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus cancels: the choice made before opening comes back.
        closeList(window, *s, false);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        keyDown(window, *s, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            // Alt with Up or Down opens the list, or closes it and keeps the item, unlike F4.
            if (s->open)
                closeList(window, *s, true);
            else
                openList(window, *s);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        if (!s->open) {
            if (GetFocus() != window)
                SetFocus(window);
            openList(window, *s);
            return 0;
        }
        // With the capture held, a press anywhere arrives here. Off the items, the field itself
        // included, the index is -1 and the list closes with the earlier choice restored.
        const int index = popupItemAt(window, *s, x, y);
        if (index >= 0)
            listSelect(s->popup, index);
        closeList(window, *s, index >= 0);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->open) {
            const int index = popupItemAt(window, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // The selection follows the pointer without notifying the parent. Leaving the items
            // keeps the last one, and the test avoids selecting the same item on every move.
            if (index >= 0 && index != listSelection(s->popup))
                listSelect(s->popup, index);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture; this window taking it again is no loss.
        if (s->open && reinterpret_cast<HWND>(lParam) != window)
            closeList(window, *s, false);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool dropListOpen(HWND dropList) {
    const DropState* s = States::of(dropList);
    // A window without a drop list state counts as closed.
    return s && s->open;
}

bool ensureDropListClass() {
    // The list class comes first because WM_CREATE makes a window of it.
    if (!ensureListClass())
        return false;
    // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which dropProc
    // treats as an ordinary press.
    return user::registerClassOnce(DropListClassName, dropProc, CS_DBLCLKS);
}

} // namespace comdlg
