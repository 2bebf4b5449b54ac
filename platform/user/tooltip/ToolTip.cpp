// The tooltip control (user::ToolTipControl) behind the "tooltips_class32" window class.
//
// States: no tool under the pointer; a tool under it with the show timer running (the pointer
// must rest for the initial delay, or the reshow delay when it comes straight from another
// tool's tip); the tip shown, hidden again by the autopop timer, a button, the pointer leaving
// the tool, TTM_POP (a menu opening sends it) or the tool being deleted; none shows while a menu
// is open. A tip hidden by a button or by the autopop timer stays away until the pointer leaves
// that tool. The owner's relayed messages say where the pointer goes among our windows; where it
// goes without one (the desktop, a hole of a shaped window, the tip itself, an open menu) the
// window system says so with TTM_CHECKPOINTER (ToolTipControls.h), and the control looks where
// it is: no timer runs while the pointer rests.
#include "platform/user/tooltip/internal/ToolTipControls.h"

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RegionObject.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Timer.h"
#include "platform/user/Window.h"
#include "platform/user/input/internal/InputRouter.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/SystemClasses.h"
#include "platform/user/tooltip/internal/ToolTipPainter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace user {

namespace {

constexpr UINT_PTR ShowTimer = 1;
constexpr UINT_PTR PopTimer = 2;
// The delays as multiples and fractions of the double-click time.
constexpr UINT AutopopFactor = 10;
constexpr UINT ReshowDivisor = 5;
constexpr std::size_t DefaultTextBuffer = 80;

bool isMove(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

bool isButton(UINT message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
}

bool isClientMouse(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

bool isResource(LPCSTR text) {
    return reinterpret_cast<UINT_PTR>(text) < 0x10000;
}

// The parent of a child window; null for a top-level one.
HWND parentOf(HWND window) {
    const WindowObject* w = Desktop::instance().window(window);
    return w && w->isChild() ? w->parent : nullptr;
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

class ToolTipControl {
public:
    explicit ToolTipControl(HWND window) : m_window(window) { setDelay(TTDT_AUTOMATIC, -1); }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tool {
        UINT flags = 0;
        HWND owner = nullptr;
        UINT_PTR id = 0;
        RECT rect{0, 0, 0, 0};
        HINSTANCE instance = nullptr;
        bool callback = false;
        std::string text;
        LPARAM lParam = 0;
    };
    struct Key {
        HWND owner = nullptr;
        UINT_PTR id = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const Tool& t) { return {t.owner, t.id}; }
    static Key keyOf(const TOOLINFOA& ti) { return {ti.hwnd, ti.uId}; }

    Tool* find(const Key& key);
    void addTool(const TOOLINFOA& ti);
    void deleteTool(const Key& key);
    void relay(const MSG& msg);
    std::optional<Key> toolAt(const MSG& msg);
    bool pointerOn(const Tool& tool, POINT screen) const;
    RECT toolOnScreen(const Tool& tool) const;
    // The tool's text now: its own, or its owner's answer to TTN_NEEDTEXTA.
    std::optional<std::string> textOf(const Key& key);
    void show();
    void hide();
    void forgetCurrent();
    void checkPointer();
    void onTimer(UINT_PTR id);
    void paint();
    void setDelay(WPARAM which, LPARAM ms);
    LRESULT notify(const Key& key, UINT code);
    bool layOut(const Key& key);

    HWND m_window;
    std::vector<Tool> m_tools;
    bool m_active = true;
    std::optional<Key> m_current;    // the tool under the pointer
    std::optional<Key> m_suppressed; // a tool whose tip stays away until the pointer leaves it
    bool m_shown = false;
    bool m_showPending = false;
    POINT m_lastMove{-100000, -100000};
    std::string m_shownText;
    UINT m_initial = 0, m_autopop = 0, m_reshow = 0;
};

std::map<HWND, std::unique_ptr<ToolTipControl>>& controls() {
    static std::map<HWND, std::unique_ptr<ToolTipControl>> map;
    return map;
}

ToolTipControl* controlOf(HWND window) {
    auto it = controls().find(window);
    return it == controls().end() ? nullptr : it->second.get();
}

ToolTipControl::Tool* ToolTipControl::find(const Key& key) {
    for (Tool& t : m_tools)
        if (keyOf(t) == key)
            return &t;
    return nullptr;
}

void ToolTipControl::addTool(const TOOLINFOA& ti) {
    Tool tool;
    tool.flags = ti.uFlags;
    tool.owner = ti.hwnd;
    tool.id = ti.uId;
    tool.rect = ti.rect;
    tool.instance = ti.hinst;
    tool.callback = ti.lpszText == LPSTR_TEXTCALLBACKA;
    if (!tool.callback && ti.lpszText && !isResource(ti.lpszText))
        tool.text = ti.lpszText;
    tool.lParam = ti.lParam;
    if (Tool* same = find(keyOf(tool)))
        *same = std::move(tool);
    else
        m_tools.push_back(std::move(tool));
}

void ToolTipControl::deleteTool(const Key& key) {
    std::erase_if(m_tools, [&](const Tool& t) { return keyOf(t) == key; });
    if (m_suppressed == key)
        m_suppressed.reset();
    if (m_current == key)
        forgetCurrent();
}

void ToolTipControl::forgetCurrent() {
    hide();
    m_current.reset();
    m_showPending = false;
    KillTimer(m_window, ShowTimer);
}

RECT ToolTipControl::toolOnScreen(const Tool& tool) const {
    RECT r{0, 0, 0, 0};
    if (tool.flags & TTF_IDISHWND) {
        GetWindowRect(reinterpret_cast<HWND>(tool.id), &r);
        return r;
    }
    r = tool.rect;
    ClientToScreen(tool.owner, reinterpret_cast<LPPOINT>(&r.left));
    ClientToScreen(tool.owner, reinterpret_cast<LPPOINT>(&r.right));
    return r;
}

bool ToolTipControl::pointerOn(const Tool& tool, POINT screen) const {
    const HWND window = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.owner;
    Desktop& desktop = Desktop::instance();
    WindowObject* w = desktop.window(window);
    if (!w || !IsWindowVisible(window) || !contains(toolOnScreen(tool), screen))
        return false;
    // A shaped top-level window takes the pointer only inside its region.
    WindowObject* top = desktop.topLevelOf(w);
    return !top || !top->region ||
           PtInRegion(top->region, screen.x - top->rect.left, screen.y - top->rect.top);
}

std::optional<ToolTipControl::Key> ToolTipControl::toolAt(const MSG& msg) {
    POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (isClientMouse(msg.message))
        ClientToScreen(msg.hwnd, &screen);
    for (const Tool& t : m_tools) {
        if (t.flags & TTF_IDISHWND) {
            // The tool's window or one of its children.
            const HWND tool = reinterpret_cast<HWND>(t.id);
            for (HWND h = msg.hwnd; h; h = parentOf(h))
                if (h == tool)
                    return keyOf(t);
            continue;
        }
        if (msg.hwnd == t.owner && contains(toolOnScreen(t), screen))
            return keyOf(t);
    }
    return std::nullopt;
}

void ToolTipControl::relay(const MSG& msg) {
    if (!isMove(msg.message) && !isButton(msg.message))
        return;
    const std::optional<Key> tool = toolAt(msg);
    if (isButton(msg.message)) {
        // A click puts the tip away until the pointer leaves the tool.
        hide();
        m_showPending = false;
        KillTimer(m_window, ShowTimer);
        m_suppressed = tool;
        m_current = tool;
        return;
    }
    const POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (tool != m_current) {
        const bool fromTip = m_shown;
        forgetCurrent();
        if (m_suppressed != tool)
            m_suppressed.reset();
        if (!tool)
            return;
        m_current = tool;
        m_lastMove = at;
        if (m_active && m_suppressed != tool) {
            m_showPending = true;
            SetTimer(m_window, ShowTimer, fromTip ? m_reshow : m_initial, nullptr);
        }
        return;
    }
    if (!tool || m_shown || !m_active || m_suppressed == tool)
        return;
    // The pointer must rest: every move to a new place starts the wait again.
    if (!m_showPending || at.x != m_lastMove.x || at.y != m_lastMove.y) {
        m_lastMove = at;
        m_showPending = true;
        SetTimer(m_window, ShowTimer, m_initial, nullptr);
    }
}

LRESULT ToolTipControl::notify(const Key& key, UINT code) {
    NMHDR header{m_window, key.id, code};
    return SendMessageA(key.owner, WM_NOTIFY, key.id, reinterpret_cast<LPARAM>(&header));
}

std::optional<std::string> ToolTipControl::textOf(const Key& key) {
    const Tool* tool = find(key);
    if (!tool)
        return std::nullopt;
    if (!tool->callback)
        return tool->text;
    TOOLTIPTEXTA request{};
    request.hdr = {m_window, key.id, TTN_NEEDTEXTA};
    request.lpszText = request.szText;
    request.hinst = tool->instance;
    request.uFlags = tool->flags;
    request.lParam = tool->lParam;
    SendMessageA(key.owner, WM_NOTIFY, key.id, reinterpret_cast<LPARAM>(&request));
    // The handler has returned: its text is read now, from wherever it pointed.
    if (!request.lpszText || request.lpszText == LPSTR_TEXTCALLBACKA ||
        isResource(request.lpszText))
        return std::string();
    if (request.lpszText == request.szText)
        return std::string(request.szText, strnlen(request.szText, sizeof request.szText));
    return std::string(request.lpszText);
}

bool ToolTipControl::layOut(const Key& key) {
    const HWND self = m_window;
    const std::optional<std::string> text = textOf(key);
    if (!IsWindow(self))
        return false; // the text's handler destroyed the control, and this object with it
    const Tool* tool = find(key);
    if (!text || !tool || text->empty())
        return false;
    m_shownText = *text;
    const display::ScreenFacts facts = Desktop::instance().backend()
                                           ? Desktop::instance().backend()->screen()
                                           : display::ScreenFacts{};
    const ToolTipMetrics metrics = ToolTipMetrics::forDpi(facts.dpi);
    const bool noPrefix = (GetWindowLongA(m_window, GWL_STYLE) & TTS_NOPREFIX) != 0;
    HFONT font = createToolTipFont(metrics);
    const SIZE size = measureToolTip(toolTipLines(m_shownText, noPrefix), metrics, font);
    DeleteObject(font);
    const RECT work{facts.workArea.left, facts.workArea.top, facts.workArea.right,
                    facts.workArea.bottom};
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    const RECT at = placeToolTip(toolOnScreen(*tool), cursor, size,
                                 (tool->flags & TTF_CENTERTIP) != 0, work, metrics);
    SetWindowTextA(m_window, m_shownText.c_str());
    SetWindowPos(m_window, HWND_TOPMOST, at.left, at.top, size.cx, size.cy, SWP_NOACTIVATE);
    // The owner may move the tip itself now (and answer non-zero); the control keeps it there.
    notify(key, TTN_SHOW);
    if (!IsWindow(self))
        return false;
    InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

void ToolTipControl::show() {
    m_showPending = false;
    KillTimer(m_window, ShowTimer);
    if (!m_current || m_shown || !m_active || m_suppressed == m_current)
        return;
    // An open menu has the user's attention, and a tip would cover its rows.
    if (Desktop::instance().openMenu().isOpen())
        return;
    const bool always = (GetWindowLongA(m_window, GWL_STYLE) & TTS_ALWAYSTIP) != 0;
    if (!always && !GetActiveWindow())
        return;
    const Key key = *m_current;
    const HWND self = m_window;
    const bool laidOut = layOut(key);
    if (!IsWindow(self) || !laidOut || m_current != key)
        return; // gone, no text, or the text's handler changed the tools
    ShowWindow(m_window, SW_SHOWNA);
    m_shown = true;
    SetTimer(m_window, PopTimer, m_autopop, nullptr);
}

void ToolTipControl::hide() {
    KillTimer(m_window, PopTimer);
    if (!m_shown)
        return;
    m_shown = false;
    ShowWindow(m_window, SW_HIDE);
    if (m_current && find(*m_current))
        notify(*m_current, TTN_POP);
}

void ToolTipControl::onTimer(UINT_PTR id) {
    switch (id) {
    case ShowTimer:
        show();
        return;
    case PopTimer:
        hide();
        m_suppressed = m_current;
        return;
    default:
        return;
    }
}

void ToolTipControl::checkPointer() {
    if (!m_current)
        return;
    POINT p{0, 0};
    GetCursorPos(&p);
    // Off the tool, as a relayed move off it would be: the tip goes, and the tool's may come
    // back when the pointer does.
    if (const Tool* tool = find(*m_current); !tool || !pointerOn(*tool, p)) {
        m_suppressed.reset();
        forgetCurrent();
    }
}

void ToolTipControl::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    RECT client{0, 0, 0, 0};
    GetClientRect(m_window, &client);
    const display::ScreenFacts facts = Desktop::instance().backend()
                                           ? Desktop::instance().backend()->screen()
                                           : display::ScreenFacts{};
    const ToolTipMetrics metrics = ToolTipMetrics::forDpi(facts.dpi);
    const bool noPrefix = (GetWindowLongA(m_window, GWL_STYLE) & TTS_NOPREFIX) != 0;
    HFONT font = createToolTipFont(metrics);
    paintToolTip(dc, {client.right, client.bottom}, toolTipLines(m_shownText, noPrefix), metrics,
                 font);
    DeleteObject(font);
    EndPaint(m_window, &ps);
}

void ToolTipControl::setDelay(WPARAM which, LPARAM ms) {
    const auto value = [&](UINT standard) {
        return ms < 0 ? standard : static_cast<UINT>(LOWORD(static_cast<DWORD_PTR>(ms)));
    };
    const UINT base = GetDoubleClickTime();
    switch (which) {
    case TTDT_AUTOMATIC: {
        const UINT initial = value(base);
        m_initial = initial;
        m_autopop = initial * AutopopFactor;
        m_reshow = initial / ReshowDivisor;
        return;
    }
    case TTDT_INITIAL:
        m_initial = value(base);
        return;
    case TTDT_AUTOPOP:
        m_autopop = value(base * AutopopFactor);
        return;
    case TTDT_RESHOW:
        m_reshow = value(base / ReshowDivisor);
        return;
    default:
        return;
    }
}

LRESULT ToolTipControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (message) {
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) {
            hide();
            m_showPending = false;
            KillTimer(m_window, ShowTimer);
        }
        return 0;
    case TTM_SETDELAYTIME:
        setDelay(wParam, static_cast<LPARAM>(static_cast<short>(LOWORD(lParam))));
        return 0;
    case TTM_GETDELAYTIME:
        return wParam == TTDT_AUTOPOP ? m_autopop : wParam == TTDT_RESHOW ? m_reshow : m_initial;
    case TTM_ADDTOOLA:
        if (!info)
            return FALSE;
        addTool(*info);
        return TRUE;
    case TTM_DELTOOLA:
        if (info)
            deleteTool(keyOf(*info));
        return 0;
    case TTM_NEWTOOLRECTA:
        if (Tool* t = info ? find(keyOf(*info)) : nullptr)
            t->rect = info->rect;
        return 0;
    case TTM_UPDATETIPTEXTA:
        if (Tool* t = info ? find(keyOf(*info)) : nullptr) {
            t->callback = info->lpszText == LPSTR_TEXTCALLBACKA;
            t->text = !t->callback && info->lpszText && !isResource(info->lpszText)
                          ? std::string(info->lpszText)
                          : std::string();
            if (m_shown && m_current == keyOf(*t))
                layOut(*m_current);
        }
        return 0;
    case TTM_RELAYEVENT:
        if (lParam)
            relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_CHECKPOINTER:
        checkPointer();
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_GETTEXTA: {
        if (!info || !info->lpszText || isResource(info->lpszText) ||
            info->lpszText == LPSTR_TEXTCALLBACKA)
            return 0;
        const std::size_t room = wParam ? wParam : DefaultTextBuffer;
        const std::string text = textOf(keyOf(*info)).value_or(std::string());
        const std::size_t n = std::min(text.size(), room - 1);
        std::memcpy(info->lpszText, text.data(), n);
        info->lpszText[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_POP:
        hide();
        m_showPending = false;
        KillTimer(m_window, ShowTimer);
        return 0;
    case TTM_UPDATE:
        if (m_shown && m_current && !layOut(*m_current))
            hide();
        return 0;
    case WM_TIMER:
        onTimer(wParam);
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the pointer goes through to what lies below
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT toolTipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Handles are never reused: entries of windows that went without WM_NCDESTROY (the
        // display was detached) are dropped here.
        std::erase_if(controls(), [](const auto& entry) { return !IsWindow(entry.first); });
        controls()[window] = std::make_unique<ToolTipControl>(window);
        // Always above, never activated, no task-bar button, whatever the creator asked for.
        const auto ex = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
        SetWindowLongA(window, GWL_EXSTYLE,
                       static_cast<LONG>(ex | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        controls().erase(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ToolTipControl* control = controlOf(window);
    return control ? control->handle(message, wParam, lParam)
                   : DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void sendToToolTips(UINT message) {
    // Gathered first: a control's answer (TTN_POP to its owner) may destroy windows.
    std::vector<HWND> windows;
    for (const auto& [window, control] : controls())
        windows.push_back(window);
    for (HWND window : windows)
        if (IsWindow(window))
            SendMessageA(window, message, 0, 0);
}

bool ensureToolTipClass() {
    return registerClassOnce(TOOLTIPS_CLASSA, toolTipWindowProc);
}

} // namespace user
