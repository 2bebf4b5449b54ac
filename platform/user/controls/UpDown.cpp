// The up-down control (user::UpDownControl) behind the "msctls_updown32" window class.
//
// Two arrow halves, one above the other (side by side with UDS_HORZ), step a position within a
// range. A step asks the parent first (UDN_DELTAPOS; a non-zero answer refuses it), then moves
// the position, writes it into the buddy with UDS_SETBUDDYINT and reports it with WM_VSCROLL
// (WM_HSCROLL) SB_THUMBPOSITION. Holding an arrow with the mouse repeats the step on a timer.
//
// The buddy is the sibling whose text shows the position; UDS_AUTOBUDDY takes the sibling
// created just before the control. The buddy's window procedure is subclassed, so that the
// control hears of its destruction and, with UDS_ARROWKEYS, steps on its Up and Down keys; the
// original procedure goes back when either window goes. With UDS_SETBUDDYINT the buddy's text
// is read back before each step: a number in the range is where the step starts, a number
// outside is first clamped into it, anything else leaves the step at the control's position.
//
// Start with UpDownControl::handle, then step().
#include "platform/user/UpDown.h"
#include "platform/user/internal/SystemClasses.h"

#include "platform/user/Capture.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/Timer.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace user {

namespace {

constexpr UINT_PTR RepeatTimer = 1;
constexpr UINT FirstRepeatMs = 400;
constexpr UINT RepeatMs = 100;
// Held long enough, the repeat takes bigger steps: after this many repeats, steps of
// AcceleratedStep.
constexpr int AccelerateAfterRepeats = 20;
constexpr int AcceleratedStep = 5;
// The range before UDM_SETRANGE: the control's classic default runs from 100 down to 0, so that
// the up arrow lowers the position until a program sets a range of its own.
constexpr int DefaultLower = 100;
constexpr int DefaultUpper = 0;
constexpr std::size_t NumberTextLimit = 64;

enum class Half { None, Up, Down }; // Up: towards the upper limit (the right half with UDS_HORZ)

// A number as the buddy shows it: optional blanks, an optional sign, digits with optional
// thousands separators, optional blanks. Values beyond an int are held at its limits.
std::optional<int> parseNumber(const std::string& text) {
    std::size_t i = 0;
    const auto blank = [&](std::size_t k) {
        return k < text.size() && (text[k] == ' ' || text[k] == '\t');
    };
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            value =
                std::min<long long>(value * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
        } else if (c != ',' || !digits) {
            break;
        }
    }
    while (blank(i))
        ++i;
    if (!digits || i != text.size())
        return std::nullopt;
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The position as the buddy shows it; thousands separated by commas unless told not to.
std::string formatNumber(int value, bool separators) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    if (separators)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), 1, ',');
    return value < 0 ? "-" + digits : digits;
}

std::string textOf(HWND window) {
    char buffer[NumberTextLimit] = {};
    GetWindowTextA(window, buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

LRESULT buddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the control keeps of a subclassed buddy: the procedure it had, and the control (null
// once the control is gone while another procedure sits above ours).
struct Subclass {
    WNDPROC original = nullptr;
    HWND control = nullptr;
};

std::map<HWND, Subclass>& subclasses() {
    static std::map<HWND, Subclass> map;
    return map;
}

class UpDownControl {
public:
    explicit UpDownControl(HWND window) : m_window(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The buddy's keys (UDS_ARROWKEYS): true when the key was the control's.
    bool buddyKey(UINT message, WPARAM key);
    void buddyGone() { m_buddy = nullptr; }

private:
    DWORD style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_STYLE)); }
    int low() const { return std::min(m_lower, m_upper); }
    int high() const { return std::max(m_lower, m_upper); }
    int clamped(int v) const { return std::clamp(v, low(), high()); }
    int border() const { return scaledToDpi(1, displayDpi()); }

    void create();
    void destroy();
    HWND setBuddy(HWND buddy);
    void align();
    // The buddy's number, when UDS_SETBUDDYINT reads one from it.
    std::optional<int> buddyNumber() const;
    void showInBuddy();
    void step(Half half);
    LRESULT getPos(bool& error);
    void setRange(int lower, int upper);
    Half halfAt(POINT p) const;
    RECT rectOf(Half half) const;
    void press(Half half, bool byMouse);
    void release();
    void onTimer();
    void paint();

    HWND m_window;
    HWND m_buddy = nullptr;
    int m_lower = DefaultLower;
    int m_upper = DefaultUpper;
    int m_pos = 0;
    Half m_pressed = Half::None; // the half held down (by the mouse or an arrow key)
    bool m_byMouse = false;
    bool m_pointerOnPressed = false; // the held half shows pressed only with the pointer on it
    int m_repeats = 0;
};

std::map<HWND, std::unique_ptr<UpDownControl>>& controls() {
    static std::map<HWND, std::unique_ptr<UpDownControl>> map;
    return map;
}

UpDownControl* controlOf(HWND window) {
    auto it = controls().find(window);
    return it == controls().end() ? nullptr : it->second.get();
}

void UpDownControl::create() {
    if (!(style() & UDS_AUTOBUDDY))
        return;
    // The sibling created just before: next to the control in its parent's list of children,
    // on the side away from where the newest child goes.
    WindowObject* self = Desktop::instance().window(m_window);
    WindowObject* parent = self ? Desktop::instance().window(self->parent) : nullptr;
    if (!parent || parent->children.size() < 2)
        return;
    const std::vector<HWND>& kids = parent->children;
    HWND previous = nullptr;
    if (kids.front() == m_window)
        previous = kids[1];
    else if (kids.back() == m_window)
        previous = kids[kids.size() - 2];
    if (previous)
        setBuddy(previous);
}

void UpDownControl::destroy() {
    KillTimer(m_window, RepeatTimer);
    setBuddy(nullptr);
}

HWND UpDownControl::setBuddy(HWND buddy) {
    const HWND old = m_buddy;
    if (buddy == old)
        return old;
    if (old) {
        auto it = subclasses().find(old);
        if (it != subclasses().end()) {
            if (GetWindowLongPtrA(old, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(buddyProc)) {
                SetWindowLongPtrA(old, GWLP_WNDPROC,
                                  reinterpret_cast<LONG_PTR>(it->second.original));
                subclasses().erase(it);
            } else {
                it->second.control = nullptr; // someone subclassed after us: keep forwarding
            }
        }
    }
    m_buddy = IsWindow(buddy) && buddy != m_window ? buddy : nullptr;
    if (m_buddy) {
        auto it = subclasses().find(m_buddy);
        if (it != subclasses().end()) {
            // Still ours from an earlier control that let it go: take it over.
            if (it->second.control && it->second.control != m_window)
                if (UpDownControl* other = controlOf(it->second.control))
                    other->buddyGone();
            it->second.control = m_window;
        } else {
            const auto original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(m_buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyProc)));
            subclasses()[m_buddy] = Subclass{original, m_window};
        }
        align();
    }
    return old;
}

// UDS_ALIGNRIGHT (UDS_ALIGNLEFT): the control takes the buddy's height and sits on its right
// (left) edge, covering the buddy's border there; the buddy gives up the room it takes.
void UpDownControl::align() {
    const DWORD s = style();
    if (!(s & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !m_buddy)
        return;
    const HWND parent = GetParent(m_window);
    if (!parent || GetParent(m_buddy) != parent)
        return;
    RECT b{};
    GetWindowRect(m_buddy, &b);
    POINT topLeft{b.left, b.top}, bottomRight{b.right, b.bottom};
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    RECT mine{};
    GetWindowRect(m_window, &mine);
    const int width = mine.right - mine.left;
    const int height = bottomRight.y - topLeft.y;
    const int overlap = border();
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (s & UDS_ALIGNRIGHT) {
        const int x = bottomRight.x - width;
        SetWindowPos(m_window, nullptr, x, topLeft.y, width, height, flags);
        SetWindowPos(m_buddy, nullptr, topLeft.x, topLeft.y, std::max(0, x + overlap - topLeft.x),
                     height, flags);
    } else {
        SetWindowPos(m_window, nullptr, topLeft.x, topLeft.y, width, height, flags);
        const int left = topLeft.x + width - overlap;
        SetWindowPos(m_buddy, nullptr, left, topLeft.y, std::max(0, bottomRight.x - left), height,
                     flags);
    }
}

std::optional<int> UpDownControl::buddyNumber() const {
    if (!m_buddy || !(style() & UDS_SETBUDDYINT))
        return std::nullopt;
    return parseNumber(textOf(m_buddy));
}

void UpDownControl::showInBuddy() {
    if (!m_buddy || !(style() & UDS_SETBUDDYINT))
        return;
    // Separators only where there are thousands to separate.
    const std::string text = formatNumber(m_pos, !(style() & UDS_NOTHOUSANDS));
    SendMessageA(m_buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void UpDownControl::step(Half half) {
    int base = m_pos;
    bool textAgrees = true;
    if (const std::optional<int> typed = buddyNumber()) {
        base = clamped(*typed);
        textAgrees =
            *typed == base && textOf(m_buddy) == formatNumber(base, !(style() & UDS_NOTHOUSANDS));
    }
    const int amount = m_repeats >= AccelerateAfterRepeats ? AcceleratedStep : 1;
    const bool towardsHigh = (half == Half::Up) == (m_upper >= m_lower);
    int target = base + (towardsHigh ? amount : -amount);
    if (target > high())
        target = (style() & UDS_WRAP) && base == high() ? low() : high();
    else if (target < low())
        target = (style() & UDS_WRAP) && base == low() ? high() : low();
    if (target == base && base == m_pos && textAgrees)
        return; // at the end of the range: nothing to do

    NMUPDOWN nm{};
    nm.hdr.hwndFrom = m_window;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(m_window, GWLP_ID));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = base;
    nm.iDelta = target - base;
    const HWND parent = GetParent(m_window);
    if (parent && SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(nm.hdr.idFrom),
                               reinterpret_cast<LPARAM>(&nm)) != 0)
        return;
    if (!controlOf(m_window))
        return;
    // The parent may have changed the step.
    m_pos = clamped(static_cast<int>(static_cast<long long>(base) + nm.iDelta));
    showInBuddy();
    if (parent)
        SendMessageA(parent, (style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                     static_cast<WPARAM>(MAKELPARAM(SB_THUMBPOSITION, m_pos)),
                     reinterpret_cast<LPARAM>(m_window));
}

LRESULT UpDownControl::getPos(bool& error) {
    error = false;
    if (m_buddy && (style() & UDS_SETBUDDYINT)) {
        const std::optional<int> typed = buddyNumber();
        if (typed && *typed >= low() && *typed <= high())
            m_pos = *typed;
        else
            error = true;
    }
    return m_pos;
}

void UpDownControl::setRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_pos = clamped(m_pos);
}

Half UpDownControl::halfAt(POINT p) const {
    RECT client{};
    GetClientRect(m_window, &client);
    if (p.x < 0 || p.y < 0 || p.x >= client.right || p.y >= client.bottom)
        return Half::None;
    if (style() & UDS_HORZ)
        return p.x >= client.right / 2 ? Half::Up : Half::Down;
    return p.y < client.bottom / 2 ? Half::Up : Half::Down;
}

// The halves share the line between them: each is drawn a border wider towards the other.
RECT UpDownControl::rectOf(Half half) const {
    RECT client{};
    GetClientRect(m_window, &client);
    const int b = border();
    if (style() & UDS_HORZ) {
        const int mid = client.right / 2;
        return half == Half::Down ? RECT{0, 0, std::min<int>(client.right, mid + b), client.bottom}
                                  : RECT{mid, 0, client.right, client.bottom};
    }
    const int mid = client.bottom / 2;
    return half == Half::Up ? RECT{0, 0, client.right, std::min<int>(client.bottom, mid + b)}
                            : RECT{0, mid, client.right, client.bottom};
}

void UpDownControl::press(Half half, bool byMouse) {
    if (half == Half::None)
        return;
    m_pressed = half;
    m_byMouse = byMouse;
    m_pointerOnPressed = true;
    m_repeats = 0;
    InvalidateRect(m_window, nullptr, FALSE);
    if (byMouse) {
        SetCapture(m_window);
        SetTimer(m_window, RepeatTimer, FirstRepeatMs, nullptr);
    }
    step(half);
}

void UpDownControl::release() {
    if (m_pressed == Half::None)
        return;
    const bool byMouse = m_byMouse;
    m_pressed = Half::None;
    m_byMouse = false;
    KillTimer(m_window, RepeatTimer);
    InvalidateRect(m_window, nullptr, FALSE);
    if (byMouse && GetCapture() == m_window)
        ReleaseCapture();
    if (const HWND parent = GetParent(m_window))
        SendMessageA(parent, (style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                     static_cast<WPARAM>(MAKELPARAM(SB_ENDSCROLL, m_pos)),
                     reinterpret_cast<LPARAM>(m_window));
}

void UpDownControl::onTimer() {
    if (m_pressed == Half::None || !m_byMouse) {
        KillTimer(m_window, RepeatTimer);
        return;
    }
    if (m_repeats == 0)
        SetTimer(m_window, RepeatTimer, RepeatMs, nullptr);
    ++m_repeats;
    // The pointer moved off the held half: the repeat waits for it to come back.
    if (m_pointerOnPressed)
        step(m_pressed);
}

bool UpDownControl::buddyKey(UINT message, WPARAM key) {
    if (!(style() & UDS_ARROWKEYS) || !IsWindowEnabled(m_window) ||
        (key != static_cast<WPARAM>(VK_UP) && key != static_cast<WPARAM>(VK_DOWN)))
        return false;
    const Half half = key == static_cast<WPARAM>(VK_UP) ? Half::Up : Half::Down;
    if (message == WM_KEYDOWN) {
        if (m_pressed == Half::None || !m_byMouse) {
            // The display's key repeat brings further WM_KEYDOWNs: one step each.
            if (m_pressed != half) {
                m_pressed = half;
                m_byMouse = false;
                InvalidateRect(m_window, nullptr, FALSE);
            }
            m_pointerOnPressed = true;
            step(half);
        }
        return true;
    }
    if (message == WM_KEYUP && m_pressed == half && !m_byMouse)
        release();
    return message == WM_KEYUP;
}

void UpDownControl::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_window, &ps);
    const bool enabled = IsWindowEnabled(m_window) != 0;
    const bool horizontal = (style() & UDS_HORZ) != 0;
    const int b = border();
    for (Half half : {Half::Up, Half::Down}) {
        const RECT r = rectOf(half);
        look::ControlState state;
        state.enabled = enabled;
        state.pressed = enabled && m_pressed == half && m_pointerOnPressed;
        look::pushButton(dc, r, state, b);
        // The arrow: as large as the half allows inside its frame, odd for symmetry.
        const int innerW = (r.right - r.left) - 4 * b;
        const int innerH = (r.bottom - r.top) - 2 * b;
        int size = horizontal ? std::min(2 * (innerW - 2 * b) - 1, innerH * 3 / 5)
                              : std::min(innerW * 3 / 5, 2 * (innerH - 2 * b) - 1);
        size = std::max(3, size | 1);
        const int rows = size / 2 + 1;
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        const COLORREF ink = look::labelColour(state);
        if (horizontal) {
            const int x = half == Half::Up ? cx - rows / 2 : cx + (rows - 1) / 2;
            look::arrow(dc, x, cy, size,
                        half == Half::Up ? look::Direction::Right : look::Direction::Left, ink);
        } else {
            const int y = half == Half::Up ? cy + (rows - 1) / 2 : cy - rows / 2;
            look::arrow(dc, cx, y, size,
                        half == Half::Up ? look::Direction::Up : look::Direction::Down, ink);
        }
    }
    EndPaint(m_window, &ps);
}

LRESULT UpDownControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        create();
        return 0;
    case WM_DESTROY:
        destroy();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the halves cover everything
    case WM_ENABLE:
        if (!wParam)
            release();
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        const Half half = halfAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (half == Half::None || m_pressed != Half::None || !IsWindowEnabled(m_window))
            return 0;
        // Typing goes on in the buddy.
        if (m_buddy && GetFocus() != m_buddy)
            SetFocus(m_buddy);
        press(half, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_pressed != Half::None && m_byMouse) {
            const bool on = halfAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == m_pressed;
            if (on != m_pointerOnPressed) {
                m_pointerOnPressed = on;
                InvalidateRect(m_window, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_byMouse)
            release();
        return 0;
    case WM_CAPTURECHANGED:
        if (m_byMouse && reinterpret_cast<HWND>(lParam) != m_window)
            release();
        return 0;
    case WM_TIMER:
        if (wParam == RepeatTimer)
            onTimer();
        return 0;
    case UDM_SETRANGE:
        setRange(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    case UDM_GETRANGE:
        return MAKELPARAM(m_upper, m_lower);
    case UDM_SETRANGE32:
        setRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wParam))
            *lower = m_lower;
        if (auto* upper = reinterpret_cast<int*>(lParam))
            *upper = m_upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        bool error = false;
        const int old = static_cast<int>(getPos(error));
        m_pos = clamped(message == UDM_SETPOS
                            ? static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                            : static_cast<int>(lParam));
        showInBuddy();
        return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS: {
        bool error = false;
        const int pos = static_cast<int>(getPos(error));
        return MAKELPARAM(pos, error ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool error = false;
        const LRESULT pos = getPos(error);
        if (auto* flag = reinterpret_cast<BOOL*>(lParam))
            *flag = error ? TRUE : FALSE;
        return pos;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(setBuddy(reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT buddyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = subclasses().find(window);
    if (it == subclasses().end())
        return DefWindowProcA(window, message, wParam, lParam);
    const Subclass entry = it->second;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && entry.control)
        if (UpDownControl* control = controlOf(entry.control))
            if (control->buddyKey(message, wParam))
                return 0;
    if (message == WM_NCDESTROY) {
        if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(buddyProc))
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.original));
        subclasses().erase(window);
        if (UpDownControl* control = controlOf(entry.control))
            control->buddyGone();
    }
    return CallWindowProcA(entry.original, window, message, wParam, lParam);
}

LRESULT upDownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        controls()[window] = std::make_unique<UpDownControl>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        controls().erase(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    UpDownControl* control = controlOf(window);
    return control ? control->handle(message, wParam, lParam)
                   : DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

bool ensureUpDownClass() {
    return registerClassOnce(UPDOWN_CLASSA, upDownWindowProc);
}

} // namespace user
