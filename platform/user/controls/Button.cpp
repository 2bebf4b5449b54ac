// The "BUTTON" window class and user::ButtonControl (internal/ButtonControl.h).
//
// A press of the left button (or the space bar, on the focused button) shows the button
// pushed; the mouse is captured, so moving off the button shows it raised again and moving
// back pushed; releasing over the button (or the space bar) clicks it. A click first makes the
// automatic change (a check box flips, a three-state one steps unchecked, checked,
// indeterminate; an automatic radio button checks itself and clears the other radio buttons of
// its group) and then sends WM_COMMAND with BN_CLICKED to the parent. Group boxes take no
// input: the pointer goes through them to what lies below.
#include "platform/user/Button.h"
#include "platform/user/controls/internal/ButtonControl.h"
#include "platform/user/internal/SystemClasses.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/Text.h"
#include "platform/user/Capture.h"
#include "platform/user/Dialog.h"
#include "platform/user/DrawText.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/controls/internal/ControlColour.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/controls/internal/ControlTable.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"
#include "platform/user/internal/WindowText.h"

#include <algorithm>
#include <string>

namespace user {

namespace {

// Base sizes at 96 DPI.
constexpr int PushPadding = 4;    // between a push button's frame and its label
constexpr int CaptionIndent = 8;  // a group box's caption from its left edge
constexpr int CaptionPadding = 2; // the gap in the frame on either side of the caption

// The right and bottom edges are outside: in a client area 80 wide, x = 79 is in and x = 80 is
// out. The coordinates are signed, so a captured pointer left of or above the button gives
// negative values and counts as outside.
bool inside(const RECT& r, LPARAM lp) {
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The control's id goes in the low word, cut to 16 bits, and the notification code in the high
// word: id 5 with code 6 gives 0x00060005.
WPARAM commandWParam(int id, WORD code) {
    return static_cast<WPARAM>(static_cast<WORD>(id)) | (static_cast<WPARAM>(code) << 16);
}

} // namespace

// Read from the window each time and not kept here, so a change through BM_SETSTYLE or
// SetWindowLongA counts from the next message on.
DWORD ButtonControl::style() const {
    return static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE));
}

// The button types are numbers within the mask, not separate bits, so the result must be compared
// whole and not tested with &.
DWORD ButtonControl::kind() const {
    return style() & BS_TYPEMASK;
}

bool ButtonControl::isPush() const {
    const DWORD k = kind();
    return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_OWNERDRAW;
}

bool ButtonControl::isCheckBox() const {
    const DWORD k = kind();
    return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}

bool ButtonControl::isRadio() const {
    const DWORD k = kind();
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

bool ButtonControl::isGroupBox() const {
    return kind() == BS_GROUPBOX;
}

// No erase is asked for, as the painting fills its own background.
void ButtonControl::redraw() {
    InvalidateRect(m_window, nullptr, FALSE);
}

// SendMessageA returns only after the parent has handled the message, so callers bring the
// button's own state up to date before they call this. Without a parent nothing is sent.
void ButtonControl::notify(WORD code) {
    HWND parent = GetParent(m_window);
    if (!parent)
        return;
    const int id = static_cast<int>(GetWindowLongPtrA(m_window, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, commandWParam(id, code), reinterpret_cast<LPARAM>(m_window));
}

// The early return spares a repaint for each mouse move that stays on the same side of the
// button's edge.
void ButtonControl::setPushed(bool pushed) {
    if (m_pushed == pushed)
        return;
    m_pushed = pushed;
    redraw();
}

// Does nothing on push buttons and group boxes. A type without a third state takes
// BST_INDETERMINATE as checked, so 2 is stored as 1 on a BS_CHECKBOX. It sends no notification, so
// a parent may call it through BM_SETCHECK while handling BN_CLICKED.
void ButtonControl::setCheck(UINT check) {
    if (!isCheckBox() && !isRadio())
        return;
    const DWORD k = kind();
    if (check == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE)
        check = BST_CHECKED;
    check &= BST_CHECKED | BST_INDETERMINATE;
    if (m_check == check)
        return;
    m_check = check;
    redraw();
}

// Ends a press by mouse or space bar without a click. The flags are cleared before ReleaseCapture,
// so that the WM_CAPTURECHANGED it brings about finds no press left to end. Capture is released
// only if this button still has it, so another window's capture is left alone.
void ButtonControl::cancelTracking() {
    const bool hadMouse = m_mouseDown;
    m_mouseDown = false;
    m_spaceDown = false;
    setPushed(false);
    if (hadMouse && GetCapture() == m_window)
        ReleaseCapture();
}

// Reached from a mouse release, the space bar and BM_CLICK. Types that are not automatic change
// nothing here: the parent gets BN_CLICKED and sets the mark itself if it wants one.
void ButtonControl::click() {
    if (isGroupBox())
        return;
    switch (kind()) {
    case BS_AUTOCHECKBOX:
        // A mark still indeterminate after a change of type through BM_SETSTYLE goes to unchecked
        // here as well.
        setCheck(m_check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
        break;
    case BS_AUTO3STATE:
        setCheck(m_check == BST_UNCHECKED ? BST_CHECKED
                 : m_check == BST_CHECKED ? BST_INDETERMINATE
                                          : BST_UNCHECKED);
        break;
    case BS_AUTORADIOBUTTON: {
        setCheck(BST_CHECKED);
        // The other radio buttons of the group, walked from this one round to it again.
        HWND parent = GetParent(m_window);
        // A group can hold other kinds of control, so each one is asked for its dialog code and
        // only radio buttons are cleared. The walk normally ends on coming back to this button;
        // the guard ends it after 1000 steps if it never does.
        HWND other = parent ? GetNextDlgGroupItem(parent, m_window, FALSE) : nullptr;
        for (int guard = 0; other && other != m_window && guard < 1000; ++guard) {
            if (SendMessageA(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
            other = GetNextDlgGroupItem(parent, other, FALSE);
        }
        break;
    }
    default:
        break;
    }
    // Sent last, so a parent that asks for BM_GETCHECK in its handler gets the new mark.
    notify(BN_CLICKED);
}

// Measures the label with the font now selected in `dc`, then aligns it in `area`. The caller must
// draw with the flags left in `format`, or the text may break or align differently from what was
// measured. The width is capped to the area, the height is not. An empty label gives an empty
// rectangle, which paintMarked tests for.
RECT ButtonControl::placeLabel(HDC dc, const RECT& area, DWORD defaultAlign, UINT* format) const {
    const std::string text = windowText(m_window);
    const DWORD s = style();
    UINT f = (s & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // Starts as the whole area because a multi-line label is wrapped to the width passed in.
    RECT measured = area;
    if (!text.empty())
        DrawTextA(dc, text.c_str(), -1, &measured, f | DT_CALCRECT);
    const int width = text.empty() ? 0
                                   : std::min(measured.right - measured.left,
                                              static_cast<int>(area.right - area.left));
    const int height = text.empty() ? 0 : measured.bottom - measured.top;
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves as the mask for all three.
    // With no bit set the caller's default holds: centred on a push button, left beside a mark.
    DWORD h = s & BS_CENTER;
    if (h == 0)
        h = defaultAlign;
    int x = area.left;
    if (h == BS_CENTER) {
        // With an area from 10 to 110 and a label 40 wide, x is 10 + (100 - 40) / 2 = 40.
        x = area.left + (area.right - area.left - width) / 2;
        f |= DT_CENTER;
    } else if (h == BS_RIGHT) {
        x = area.right - width;
        f |= DT_RIGHT;
    }
    int y = area.top + (area.bottom - area.top - height) / 2;
    // BS_VCENTER likewise combines the top and bottom bits; with neither or both set the centred y
    // from above stands.
    const DWORD v = s & BS_VCENTER;
    if (v == BS_TOP)
        y = area.top;
    else if (v == BS_BOTTOM)
        y = area.bottom - height;
    *format = f;
    return RECT{x, y, x + width, y + height};
}

void ButtonControl::paintPush(HDC dc, const RECT& client, HBRUSH brush) {
    const int dpi = displayDpi();
    const int border = scaledToDpi(1, dpi);
    look::ControlState state;
    state.enabled = IsWindowEnabled(m_window) != 0;
    state.focused = m_focused;
    state.pressed = m_pushed;
    state.isDefault = kind() == BS_DEFPUSHBUTTON;
    // Fills the whole client area first, because WM_ERASEBKGND leaves the background to the
    // painting.
    FillRect(dc, &client, brush);
    look::pushButtonOver(dc, client, state, border, brushColour(brush));
    // At 96 DPI, with a border of 1, this keeps the label 2 * 1 + 4 = 6 pixels from the left and
    // right edges.
    const int pad = 2 * border + scaledToDpi(PushPadding, dpi);
    const RECT area{client.left + pad, client.top + border, client.right - pad,
                    client.bottom - border};
    UINT format = 0;
    RECT label = placeLabel(dc, area, BS_CENTER, &format);
    // Set after controlColour has run in paint, so the grey replaces whatever text colour was in
    // the DC.
    if (!state.enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string text = windowText(m_window);
    DrawTextA(dc, text.c_str(), -1, &label, format);
}

// Draws check boxes and radio buttons. The label is placed before the mark, since the mark's
// height on the control follows from the label's first line.
void ButtonControl::paintMarked(HDC dc, const RECT& client, HBRUSH brush) {
    const int dpi = displayDpi();
    const int border = scaledToDpi(1, dpi);
    const int side = look::checkBoxSide(dpi);
    const int gap = look::labelGap(dpi);
    look::ControlState state;
    state.enabled = IsWindowEnabled(m_window) != 0;
    state.pressed = m_pushed;
    FillRect(dc, &client, brush);
    const bool leftText = (style() & BS_LEFTTEXT) != 0;
    // The label keeps room on both sides for the focus ring.
    RECT area = client;
    if (leftText) {
        area.left += 2 * border;
        area.right -= side + gap;
    } else {
        area.left += side + gap;
        area.right -= 2 * border;
    }
    UINT format = 0;
    RECT label = placeLabel(dc, area, BS_LEFT, &format);
    // The metrics are those of the font paint selected. A label at top 4 with a text height of 16
    // has its first line centred at 12, so a box of side 13 starts at y = 12 - 6 = 6. Using one
    // line's height keeps the box beside the first line when the label wraps.
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The box is centred on the first line of the label (on the control without one).
    const int firstLine =
        label.bottom > label.top ? label.top + tm.tmHeight / 2 : (client.top + client.bottom) / 2;
    const int boxX = leftText ? client.right - side : client.left;
    const int boxY = firstLine - side / 2;
    const COLORREF background = brushColour(brush);
    if (isRadio())
        look::radioButtonOver(dc, boxX, boxY, side, m_check != 0, state, border, background);
    else
        look::checkBoxOver(dc, boxX, boxY, side, m_check, state, border, background);
    if (!state.enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string text = windowText(m_window);
    DrawTextA(dc, text.c_str(), -1, &label, format);
    if (m_focused) {
        // The ring goes round the label or, if that is empty, round the box itself. The box
        // touches the client edge, so a ring one border wider would fall outside; the limits below
        // pull it back in.
        RECT ring = label.right > label.left ? RECT{label.left - 2 * border, label.top - border,
                                                    label.right + 2 * border, label.bottom + border}
                                             : RECT{boxX - border, boxY - border,
                                                    boxX + side + border, boxY + side + border};
        ring.left = std::max(ring.left, client.left);
        ring.top = std::max(ring.top, client.top);
        ring.right = std::min(ring.right, client.right);
        ring.bottom = std::min(ring.bottom, client.bottom);
        look::focusRing(dc, ring, border);
    }
}

void ButtonControl::paintGroup(HDC dc, const RECT& client, HBRUSH brush) {
    const int dpi = displayDpi();
    const int border = scaledToDpi(1, dpi);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const std::string text = windowText(m_window);
    // Both ends of the gap start at the same place, so a group box without a caption has a gap of
    // no width.
    int gapLeft = client.left, gapRight = client.left;
    // The caption's band, whole (a shorter caption leaves nothing of a longer one); below it
    // the inside of a group box shows what lies beneath.
    const RECT band{client.left, client.top, client.right, client.top + tm.tmHeight};
    FillRect(dc, &band, brush);
    if (!text.empty()) {
        RECT caption{0, 0, 0, 0};
        DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_CALCRECT);
        // The indent is kept on both sides: at 96 DPI a box 100 wide leaves at most 100 - 16 = 84
        // for the caption. A longer one is cut with an ellipsis when drawn.
        const int width =
            std::min(caption.right - caption.left, static_cast<int>(client.right - client.left) -
                                                       2 * scaledToDpi(CaptionIndent, dpi));
        const int pad = scaledToDpi(CaptionPadding, dpi);
        int x = client.left + scaledToDpi(CaptionIndent, dpi);
        const DWORD h = style() & BS_CENTER;
        if (h == BS_CENTER)
            x = (client.left + client.right - width) / 2;
        else if (h == BS_RIGHT)
            x = client.right - scaledToDpi(CaptionIndent, dpi) - width;
        // The gap reaches past the text by the padding on each side, so the frame line does not
        // touch the letters.
        gapLeft = x - pad;
        gapRight = x + width + pad;
        if (!IsWindowEnabled(m_window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        RECT label{x, client.top, x + width, client.top + tm.tmHeight};
        DrawTextA(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    look::groupFrame(dc, client, tm.tmHeight, gapLeft, gapRight, border);
}

// The font is selected before anything is measured, since the paint methods read text sizes and
// metrics from `dc`. It is put back at the end, before EndPaint takes the DC.
void ButtonControl::paint(HDC dc) {
    HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font : defaultControlFont());
    const bool push = isPush();
    HBRUSH brush = controlColour(m_window, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    // Set after controlColour, so the labels are drawn without a background box whatever mode that
    // call left.
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(m_window, &client);
    if (push)
        paintPush(dc, client, brush);
    else if (isGroupBox())
        paintGroup(dc, client, brush);
    else
        paintMarked(dc, client, brush);
    SelectObject(dc, oldFont);
}

LRESULT ButtonControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(m_window, &ps)) {
            paint(dc);
            EndPaint(m_window, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers what it must; a group box's inside stays as it is
    case WM_NCHITTEST:
        if (isGroupBox())
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        // The answer tells a dialog whether this is the default button. Only BS_DEFPUSHBUTTON says
        // so; owner-drawn and user buttons answer as ordinary ones.
        if (isPush())
            return DLGC_BUTTON |
                   (kind() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        if (isRadio())
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as this message.
    // Treating it as a press lets two fast clicks count as two.
    case WM_LBUTTONDBLCLK:
        if (isGroupBox())
            return 0;
        // Focus moves first, so the handlers this sets off have finished before the press is
        // tracked.
        if (GetFocus() != m_window)
            SetFocus(m_window);
        SetCapture(m_window);
        m_mouseDown = true;
        setPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_mouseDown) {
            RECT client;
            GetClientRect(m_window, &client);
            // Capture keeps these messages coming when the pointer is off the button, which is how
            // it gets raised again there.
            setPushed(inside(client, lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_mouseDown) {
            RECT client;
            GetClientRect(m_window, &client);
            const bool over = inside(client, lParam);
            // The press is ended before the click, so the button is raised and the capture
            // released by the time the parent handles BN_CLICKED, which may take long or open
            // another window. This also drops a space bar press still held, so its key-up does not
            // click a second time.
            cancelTracking();
            if (over)
                click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture: the press is dropped without a click. The button stays
        // pushed only if the space bar is still holding it.
        if (m_mouseDown && reinterpret_cast<HWND>(lParam) != m_window) {
            m_mouseDown = false;
            setPushed(m_spaceDown);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_SPACE) && !isGroupBox()) {
            // A held key repeats WM_KEYDOWN; only the first one starts a press, and none does
            // while the mouse is pressing the button.
            if (!m_spaceDown && !m_mouseDown) {
                m_spaceDown = true;
                setPushed(true);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        // A key-up counts only if the key went down here, so a space bar pressed in another
        // control and released in this one does not click.
        if (wParam == static_cast<WPARAM>(VK_SPACE) && m_spaceDown) {
            m_spaceDown = false;
            setPushed(false);
            click();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        m_focused = true;
        redraw();
        if (style() & BS_NOTIFY)
            notify(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // The key-up or button release may now go elsewhere, so a press under way is given up
        // without a click.
        cancelTracking();
        redraw();
        if (style() & BS_NOTIFY)
            notify(BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        // Disabling the button in the middle of a press ends the press without a click.
        if (!wParam)
            cancelTracking();
        redraw();
        return 0;
    case WM_SETFONT:
        // Only the handle is kept; this control does not delete the font. A null handle makes
        // paint use the default control font.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case BM_GETCHECK:
        return (isCheckBox() || isRadio()) ? m_check : 0;
    case BM_SETCHECK:
        setCheck(static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        // The mark takes the two low bits and the flags lie above them: a checked button with the
        // focus gives 1 | 8 = 9.
        return static_cast<LRESULT>(m_check | (m_pushed ? BST_PUSHED : 0) |
                                    (m_focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes only the look: nothing is captured, and no click follows.
        setPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the type bits are replaced; alignment, BS_NOTIFY and the window's own style bits
        // stay. With low word 0x0301, a wParam of 0 gives 0x0300. The stored mark is not touched.
        const DWORD s = (style() & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongA(m_window, GWL_STYLE, static_cast<LONG>(s));
        if (lParam)
            redraw();
        return 0;
    }
    case BM_CLICK:
        // A disabled button ignores BM_CLICK, so a program cannot click it this way either.
        if (IsWindowEnabled(m_window))
            click();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(m_window, message, wParam, lParam);
}

// May be called again: a class name already registered is reported as success.
bool ensureButtonClass() {
    return registerClassOnce(WC_BUTTONA, ControlTable<ButtonControl>::proc, CS_DBLCLKS);
}

} // namespace user
