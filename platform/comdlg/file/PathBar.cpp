// The file dialog's path bar; see internal/PathBar.h.
//
// The state of one bar lives in a PathBarState behind GWLP_USERDATA: the trail (the full path of
// each step, root first), the step shown, the step the keyboard is on, and the buttons as last
// laid out. layOut decides which steps are in sight and where; painting and hit testing read it.
#include "platform/comdlg/file/internal/PathBar.h"
#include "platform/comdlg/internal/ParentNotice.h"
#include "platform/comdlg/internal/WindowState.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/Capture.h"
#include "platform/user/Dialog.h"
#include "platform/user/DrawText.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <vector>

namespace comdlg {

namespace {

constexpr int PaddingPx = 7; // text to button edge
constexpr int GapPx = 2;     // between buttons
constexpr int BorderPx = 1;
constexpr int Less = -1; // the "<" button, where a step index is expected
constexpr char LessText[] = "<";

struct Placed {
    int step; // index into the trail, or Less
    RECT rect;
};

struct PathBarState {
    std::vector<std::string> trail{""}; // full paths, "/" first; or the one label
    bool isPath = false;                // false: trail[0] is a label, not a folder
    int current = 0;                    // the step shown
    int cursor = 0;                     // the step the keyboard is on
    bool focused = false;
    int pressed = Less - 1; // the button held down by the mouse, none when below Less
    std::string chosen;
    HFONT font = nullptr;
    std::vector<Placed> placed; // as laid out for the last paint or hit test
};

using States = WindowState<PathBarState>;

int px(int base) {
    return user::scaledToDpi(base, user::displayDpi());
}

HFONT fontOf(const PathBarState& s) {
    return s.font ? s.font : user::defaultControlFont();
}

// The steps of an absolute path: "/", "/a", "/a/b"...
std::vector<std::string> stepsOf(const std::string& path) {
    std::vector<std::string> steps{"/"};
    std::size_t at = 1;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        if (end > at)
            steps.push_back(path.substr(0, end));
        at = end + 1;
    }
    return steps;
}

std::string labelOf(const PathBarState& s, int step) {
    if (step == Less)
        return LessText;
    const std::string& path = s.trail[static_cast<std::size_t>(step)];
    if (!s.isPath || path == "/")
        return path;
    return path.substr(path.rfind('/') + 1);
}

void setPath(PathBarState& s, const std::string& text) {
    if (text.empty() || text[0] != '/') {
        s.trail = {text};
        s.isPath = false;
        s.current = s.cursor = 0;
        return;
    }
    const std::vector<std::string> steps = stepsOf(text);
    // A folder on the way to the deepest one keeps the trail.
    const bool onTrail = s.isPath && steps.size() <= s.trail.size() &&
                         std::equal(steps.begin(), steps.end(), s.trail.begin());
    if (!onTrail)
        s.trail = steps;
    s.isPath = true;
    s.current = s.cursor = static_cast<int>(steps.size()) - 1;
}

// Which steps are in sight and where: the anchor (the cursor while the keyboard is in the bar,
// else the step shown) always; then the steps towards the root while they fit, then the deeper
// ones; "<" at the left when steps nearer the root are hidden.
void layOut(HWND window, PathBarState& s) {
    s.placed.clear();
    RECT client{};
    GetClientRect(window, &client);
    const int room = static_cast<int>(client.right - client.left);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    auto widthOf = [&](int step) {
        const std::string text = labelOf(s, step);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx) + 2 * px(PaddingPx);
    };
    const int count = static_cast<int>(s.trail.size());
    std::vector<int> widths(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        widths[static_cast<std::size_t>(i)] = widthOf(i);
    const int less = widthOf(Less) + px(GapPx);
    SelectObject(dc, old);
    ReleaseDC(window, dc);

    const int anchor = std::clamp(s.focused ? s.cursor : s.current, 0, count - 1);
    int first = anchor, last = anchor;
    int used = widths[static_cast<std::size_t>(anchor)];
    auto fits = [&](int extra, int newFirst) {
        return used + px(GapPx) + extra + (newFirst > 0 ? less : 0) <= room;
    };
    while (first > 0 && fits(widths[static_cast<std::size_t>(first - 1)], first - 1))
        used += px(GapPx) + widths[static_cast<std::size_t>(--first)];
    while (last + 1 < count && fits(widths[static_cast<std::size_t>(last + 1)], first))
        used += px(GapPx) + widths[static_cast<std::size_t>(++last)];

    int x = static_cast<int>(client.left);
    if (first > 0) {
        s.placed.push_back({Less, {x, client.top, x + less - px(GapPx), client.bottom}});
        x += less;
    }
    const int right = static_cast<int>(client.right);
    for (int i = first; i <= last; ++i) {
        // A name too long for the whole bar is cut short with an ellipsis.
        const int w = std::min(widths[static_cast<std::size_t>(i)], right - x);
        s.placed.push_back({i, {x, client.top, x + w, client.bottom}});
        x += w + px(GapPx);
    }
}

void paint(HWND window, PathBarState& s) {
    using namespace user::look;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    fillSystem(dc, client, COLOR_BTNFACE);
    layOut(window, s);
    const bool enabled = IsWindowEnabled(window);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    for (const Placed& p : s.placed) {
        ControlState state;
        state.enabled = enabled;
        state.pressed = p.step == s.current || p.step == s.pressed; // the current one stays down
        state.focused = s.focused && p.step == s.cursor;
        pushButton(dc, p.rect, state, px(BorderPx));
        SetTextColor(dc, labelColour(state));
        RECT text = p.rect;
        text.left += px(PaddingPx) / 2;
        text.right -= px(PaddingPx) / 2;
        const std::string label = labelOf(s, p.step);
        DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

int buttonAt(HWND window, PathBarState& s, int x, int y) {
    layOut(window, s);
    for (const Placed& p : s.placed)
        if (x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom)
            return p.step;
    return Less - 1;
}

// The folder behind a button: "<" stands for the last step it hides.
void open(HWND window, PathBarState& s, int step) {
    if (step == Less) {
        layOut(window, s);
        step = s.placed.size() > 1 ? s.placed[1].step - 1 : -1;
    }
    if (!s.isPath || step < 0 || step >= static_cast<int>(s.trail.size()))
        return;
    s.chosen = s.trail[static_cast<std::size_t>(step)];
    notifyParent(window, PBN_OPEN);
}

void moveCursor(HWND window, PathBarState& s, int step) {
    step = std::clamp(step, 0, static_cast<int>(s.trail.size()) - 1);
    if (step != s.cursor) {
        s.cursor = step;
        InvalidateRect(window, nullptr, FALSE);
    }
}

LRESULT pathBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PathBarState* s = States::attach(window, message);
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        States::release(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        setPath(*s, lParam ? reinterpret_cast<const char*>(lParam) : "");
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: {
        // Enter opens the button the keyboard is on rather than pressing the default button.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        const bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        return DLGC_WANTARROWS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window, *s);
        return 0;
    case WM_SIZE:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        s->cursor = s->current;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_LEFT:
        case VK_UP:
            moveCursor(window, *s, s->cursor - 1);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            moveCursor(window, *s, s->cursor + 1);
            break;
        case VK_HOME:
            moveCursor(window, *s, 0);
            break;
        case VK_END:
            moveCursor(window, *s, static_cast<int>(s->trail.size()) - 1);
            break;
        case VK_RETURN:
        case VK_SPACE:
            open(window, *s, s->cursor);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != window)
            SetFocus(window);
        s->pressed = buttonAt(window, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (s->pressed >= Less) {
            SetCapture(window);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        const int pressed = s->pressed;
        const int under = buttonAt(window, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (pressed >= Less)
            ReleaseCapture();
        if (pressed >= Less && under == pressed)
            open(window, *s, pressed); // a button acts when let go over it, as buttons do
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (s->pressed >= Less) {
            s->pressed = Less - 1;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case PBM_GETCHOSEN:
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = s->chosen;
        return 0;
    case PBM_GETBUTTONRECT:
    case PBM_GETLESSRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int wanted = message == PBM_GETLESSRECT ? Less : static_cast<int>(wParam);
        layOut(window, *s);
        for (const Placed& p : s->placed)
            if (p.step == wanted && r) {
                *r = p.rect;
                return 1;
            }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool ensurePathBarClass() {
    return user::registerClassOnce(PathBarClassName, pathBarProc, 0);
}

std::string pathBarChosen(HWND bar) {
    std::string chosen;
    SendMessageA(bar, PBM_GETCHOSEN, 0, reinterpret_cast<LPARAM>(&chosen));
    return chosen;
}

bool pathBarButtonRect(HWND bar, int step, RECT* rect) {
    return step >= 0 && SendMessageA(bar, PBM_GETBUTTONRECT, static_cast<WPARAM>(step),
                                     reinterpret_cast<LPARAM>(rect)) != 0;
}

} // namespace comdlg
