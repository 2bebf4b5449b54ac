// The framework's tooltip support: CWnd::EnableToolTips, CWnd's default OnToolHitTest and the
// filter of mouse messages that feeds the thread's one tooltip control.
#include "platform/afx/ToolTipSupport.h"

#include "platform/afx/CWnd.h"

namespace {

// The thread's tooltip control and the tool registered in it.
struct ToolTipState {
    HWND control = nullptr;
    HWND owner = nullptr; // the window with tooltips whose tool is registered
    INT_PTR lastHit = -1; // its hit value; -1: no tool registered
    TOOLINFOA lastInfo{}; // as OnToolHitTest filled it, the framework's flags included
};
thread_local ToolTipState t_state;

constexpr UINT FrameworkFlags = TTF_ALWAYSTIP | TTF_NOTBUTTON;

bool isMouseMessage(UINT m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool isButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK ||
           m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN ||
           m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK || m == WM_NCMBUTTONDBLCLK;
}

bool isButtonUp(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_NCLBUTTONUP ||
           m == WM_NCRBUTTONUP || m == WM_NCMBUTTONUP;
}

bool isClientMessage(UINT m) {
    return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK;
}

// The window with tooltips enabled that `window` belongs to: itself, else the nearest of its
// parents and owners.
CWnd* toolTipOwnerOf(HWND window) {
    constexpr int MaxSteps = 64; // a chain that loops is cut here
    HWND h = window;
    for (int steps = 0; h && steps < MaxSteps; ++steps, h = ::GetParent(h))
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->ToolTipsEnabled())
            return w;
    return nullptr;
}

void unregisterTool() {
    ToolTipState& s = t_state;
    if (s.lastHit != -1 && ::IsWindow(s.control))
        ::SendMessageA(s.control, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&s.lastInfo));
    s.lastHit = -1;
    s.lastInfo = TOOLINFOA{};
}

void registerTool(const TOOLINFOA& info) {
    TOOLINFOA forControl = info;
    forControl.uFlags &= ~FrameworkFlags;
    ::SendMessageA(t_state.control, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&forControl));
}

// The control exists, owned by the top-level window of `owner` (so it goes with it).
bool ensureControl(CWnd& owner) {
    ToolTipState& s = t_state;
    if (::IsWindow(s.control))
        return true;
    s = ToolTipState{};
    s.control = ::CreateWindowExA(
        0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner.m_hWnd, nullptr, nullptr, nullptr);
    if (!s.control)
        return false;
    ::SendMessageA(s.control, TTM_ACTIVATE, TRUE, 0);
    return true;
}

} // namespace

void AfxFilterToolTipMessage(const MSG* msg) {
    if (!msg)
        return;
    ToolTipState& s = t_state;
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        AfxCancelToolTips();
        return;
    }
    if (!isMouseMessage(msg->message))
        return;
    CWnd* owner = toolTipOwnerOf(msg->hwnd);
    if (!owner) {
        // The pointer is on a window without tooltips: the last tool is left.
        unregisterTool();
        return;
    }
    if (!ensureControl(*owner))
        return;
    if (isButtonDown(msg->message)) {
        ::SendMessageA(s.control, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        return;
    }
    POINT at{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    if (isClientMessage(msg->message))
        ::ClientToScreen(msg->hwnd, &at);
    ::ScreenToClient(owner->m_hWnd, &at);
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    const HWND ownerHandle = owner->m_hWnd;
    const INT_PTR hit = owner->OnToolHitTest(CPoint(at.x, at.y), &info);
    if (!::IsWindow(s.control) || !::IsWindow(ownerHandle))
        return; // the hit test ended a window
    const bool notButtonRelease =
        hit != -1 && isButtonUp(msg->message) && (info.uFlags & TTF_NOTBUTTON);
    if (hit != s.lastHit || ownerHandle != s.owner || notButtonRelease) {
        // A release over a tool that is no button registers it anew, which lets its tip come
        // back once the pointer rests.
        unregisterTool();
        if (hit != -1) {
            registerTool(info);
            s.lastHit = hit;
            s.lastInfo = info;
        }
        s.owner = ownerHandle;
    }
    if (hit != -1 && !(s.lastInfo.uFlags & TTF_ALWAYSTIP) && !::GetActiveWindow()) {
        ::SendMessageA(s.control, TTM_POP, 0, 0);
        return;
    }
    MSG relayed = *msg;
    if (notButtonRelease)
        relayed.message = isClientMessage(msg->message) ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    ::SendMessageA(s.control, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void AfxCancelToolTips() {
    if (::IsWindow(t_state.control))
        ::SendMessageA(t_state.control, TTM_POP, 0, 0);
}

HWND AfxGetToolTipWindow() {
    return ::IsWindow(t_state.control) ? t_state.control : nullptr;
}

BOOL CWnd::EnableToolTips(BOOL enable) {
    m_bToolTips = enable != 0;
    if (!enable && t_state.owner == m_hWnd) {
        AfxCancelToolTips();
        unregisterTool();
    }
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
    // The first visible child with an identifier whose rectangle holds the point.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto id = static_cast<INT_PTR>(::GetWindowLongPtrA(child, GWLP_ID));
        if (!::IsWindowVisible(child) || id == 0 || id == -1)
            continue;
        RECT r{0, 0, 0, 0};
        ::GetWindowRect(child, &r);
        ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r.right));
        if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom)
            continue;
        if (info) {
            info->hwnd = m_hWnd;
            info->uId = reinterpret_cast<UINT_PTR>(child);
            info->uFlags |= TTF_IDISHWND | TTF_CENTERTIP | TTF_NOTBUTTON;
            info->lpszText = LPSTR_TEXTCALLBACKA;
        }
        return id;
    }
    return -1;
}
