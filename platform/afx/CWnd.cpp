/*
 * Ties C++ window objects to window handles and routes window messages to member handlers.
 * AfxWndProc looks the object up by handle, or binds the one CreateEx left in t_wndInit, and
 * AfxCallWndProc records the message before calling WindowProc. OnWndMsg then searches the message
 * maps and unpacks the parameters by signature kind. What no handler takes goes to DefWindowProc,
 * and a handler reaches the same place through Default, which replays the recorded message.
 * WM_NCDESTROY ends the binding, with PostNcDestroy as the last call on the object.
 */
#include "platform/afx/CWnd.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/kernel/internal/Program.h"

#include <array>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(Special{}, HWND_TOP);
const CWnd CWnd::wndBottom(Special{}, HWND_BOTTOM);
const CWnd CWnd::wndTopMost(Special{}, HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(Special{}, HWND_NOTOPMOST);

namespace {

// The object being created by CreateEx on this thread, until its window's first message.
thread_local CWnd* t_wndInit = nullptr;

// The messages being dispatched on this thread, innermost first.
struct CurrentMessage {
    MSG msg;
    CurrentMessage* outer;
};
// The nodes live in the stack frames of AfxCallWndProc. When a handler sends another message, the
// inner node is current until that call returns; Default in the outer handler then sees its own
// message again.
thread_local CurrentMessage* t_current = nullptr;

LONG_PTR procValue(WNDPROC proc) {
    return reinterpret_cast<LONG_PTR>(proc);
}

// How each signature kind cracks wParam and lParam and calls its handler.
using Invoker = LRESULT (*)(CWnd&, AFX_PMSG, WPARAM, LPARAM);

// Map entries store handlers under one generic pointer type, so `Member` must be the type the
// handler really has, as given by the entry's signature kind.
template <class Member> Member as(AFX_PMSG pfn) {
    return AfxPmsgCast<Member>(pfn);
}
CWnd* wndFrom(UINT_PTR handle) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(handle));
}
// Unsigned halves, for sizes, counts and codes: 0xFFFF reads 65535 here, where GET_X_LPARAM would
// make it -1.
UINT low(LPARAM v) {
    return LOWORD(static_cast<DWORD_PTR>(v));
}
UINT high(LPARAM v) {
    return HIWORD(static_cast<DWORD_PTR>(v));
}

// Indexed by signature kind. Slots not filled below stay null, and OnWndMsg takes a null slot as
// "not handled", so a new kind needs its invoker here before its handlers can run. Invokers of
// void handlers answer 0.
constexpr std::array<Invoker, AfxSig_count> Invokers = [] {
    std::array<Invoker, AfxSig_count> t{};
    t[AfxSig_vv] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM) -> LRESULT {
        (w.*as<void (CWnd::*)()>(f))();
        return 0;
    };
    t[AfxSig_is] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        return (w.*as<int (CWnd::*)(LPCREATESTRUCT)>(f))(reinterpret_cast<LPCREATESTRUCT>(l));
    };
    t[AfxSig_bs] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        return (w.*as<BOOL (CWnd::*)(LPCREATESTRUCT)>(f))(reinterpret_cast<LPCREATESTRUCT>(l));
    };
    t[AfxSig_vt] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT_PTR)>(f))(p);
        return 0;
    };
    t[AfxSig_lp] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        return (w.*as<LRESULT (CWnd::*)(CPoint)>(f))(CPoint(l));
    };
    t[AfxSig_vwp] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT, CPoint)>(f))(static_cast<UINT>(p), CPoint(l));
        return 0;
    };
    t[AfxSig_bv] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM) -> LRESULT {
        return (w.*as<BOOL (CWnd::*)()>(f))();
    };
    t[AfxSig_vW] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM) -> LRESULT {
        (w.*as<void (CWnd::*)(CWnd*)>(f))(wndFrom(p));
        return 0;
    };
    t[AfxSig_vWl] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(CWnd*)>(f))(wndFrom(static_cast<UINT_PTR>(l)));
        return 0;
    };
    t[AfxSig_vb] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM) -> LRESULT {
        (w.*as<void (CWnd::*)(BOOL)>(f))(static_cast<BOOL>(p));
        return 0;
    };
    t[AfxSig_vD] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM) -> LRESULT {
        (w.*as<void (CWnd::*)(HDROP)>(f))(reinterpret_cast<HDROP>(p));
        return 0;
    };
    t[AfxSig_lwl] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        return (w.*as<LRESULT (CWnd::*)(WPARAM, LPARAM)>(f))(p, l);
    };
    // For WM_SIZE an lParam of 0x01E00280 gives the width 640 (0x0280) and the height 480
    // (0x01E0).
    t[AfxSig_vwii] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT, int, int)>(f))(static_cast<UINT>(p), static_cast<int>(low(l)),
                                                   static_cast<int>(high(l)));
        return 0;
    };
    // Signed halves, unlike the kind above, because a position can be negative: 0xFFF6 in the low
    // half is x = -10.
    t[AfxSig_vii] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(int, int)>(f))(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    };
    t[AfxSig_bD] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM) -> LRESULT {
        return (w.*as<BOOL (CWnd::*)(CDC*)>(f))(CDC::FromHandle(reinterpret_cast<HDC>(p)));
    };
    t[AfxSig_vwl] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT, LPARAM)>(f))(static_cast<UINT>(p), l);
        return 0;
    };
    // For WM_ACTIVATE wParam holds two values: 0x00200001 passes 1 as the state and 0x20 as the
    // BOOL, so a handler must test the flag for nonzero and not compare it with TRUE.
    t[AfxSig_vwWb] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT, CWnd*, BOOL)>(f))(
            low(static_cast<LPARAM>(p)), wndFrom(static_cast<UINT_PTR>(l)),
            static_cast<BOOL>(high(static_cast<LPARAM>(p))));
        return 0;
    };
    t[AfxSig_vbw] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(BOOL, UINT)>(f))(static_cast<BOOL>(p), static_cast<UINT>(l));
        return 0;
    };
    t[AfxSig_vwww] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(UINT, UINT, UINT)>(f))(static_cast<UINT>(p), low(l), high(l));
        return 0;
    };
    t[AfxSig_bWww] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        return (w.*as<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(f))(wndFrom(p), low(l), high(l));
    };
    t[AfxSig_iWww] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        return (w.*as<int (CWnd::*)(CWnd*, UINT, UINT)>(f))(wndFrom(p), low(l), high(l));
    };
    t[AfxSig_vPOS] = [](CWnd& w, AFX_PMSG f, WPARAM, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(WINDOWPOS*)>(f))(reinterpret_cast<WINDOWPOS*>(l));
        return 0;
    };
    t[AfxSig_vbh] = [](CWnd& w, AFX_PMSG f, WPARAM p, LPARAM l) -> LRESULT {
        (w.*as<void (CWnd::*)(BOOL, DWORD)>(f))(static_cast<BOOL>(p), static_cast<DWORD>(l));
        return 0;
    };
    return t;
}();

} // namespace

// ---- Handles -------------------------------------------------------------------------------

afx::HandleMap<HWND, CWnd>& CWnd::handleMap() {
    // Never destroyed: windows with static storage may still use it while the process exits.
    static auto* map = new afx::HandleMap<HWND, CWnd>([](CWnd& w, HWND h) { w.m_hWnd = h; });
    return *map;
}

// The result may be a temporary wrapper, which DeleteTempMap deletes later; use it during the
// current message and do not store it.
CWnd* CWnd::FromHandle(HWND window) {
    return handleMap().fromHandle<CWnd>(window);
}

// Makes no wrapper, so null tells AfxWndProc that no object is bound to the window yet, or any
// more.
CWnd* CWnd::FromHandlePermanent(HWND window) {
    return window ? handleMap().permanent(window) : nullptr;
}

void CWnd::DeleteTempMap() {
    handleMap().deleteTemporaries();
}

BOOL CWnd::Attach(HWND window) {
    // Keeps the binding one to one: an object holds at most one window, and a window that already
    // has a permanent object is refused.
    if (!window || m_hWnd || handleMap().permanent(window))
        return FALSE;
    m_hWnd = window;
    handleMap().setPermanent(window, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window)
        handleMap().removePermanent(window, this);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    // The object is attached before the procedure is replaced, so AfxWndProc finds it from the
    // first message it receives.
    if (!::IsWindow(window) || !Attach(window))
        return FALSE;
    const auto old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(window, GWLP_WNDPROC, procValue(AfxWndProc)));
    // A window that already ran AfxWndProc has no other procedure to fall back on. Storing
    // AfxWndProc here would make DefWindowProc call back into this same object without end.
    m_pfnSuper = old == AfxWndProc ? nullptr : old;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    // Only a foreign procedure has to be put back. A window of a framework class keeps AfxWndProc,
    // which passes messages to DefWindowProcA once the object is detached. This must precede
    // Detach, which clears m_hWnd.
    if (m_pfnSuper && m_hWnd)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, procValue(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd::~CWnd() {
    // Only the permanent object of a window destroys it; a temporary wrapper that merely refers to
    // the handle must leave the window alone.
    if (m_hWnd && handleMap().permanent(m_hWnd) == this) {
        // The derived parts are gone: the messages of the end reach CWnd's own handling only.
        ::DestroyWindow(m_hWnd);
        // OnNcDestroy normally clears m_hWnd during the call above. If it did not run, the binding
        // is cut here so that the map does not keep a pointer to a dead object.
        if (m_hWnd)
            UnsubclassWindow();
    }
}

// ---- Creation and destruction ----------------------------------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
    if (m_hWnd)
        return FALSE;
    // The values follow the field order of CREATESTRUCTA, with height before width and y before x.
    // PreCreateWindow may change them, so everything below reads `cs` and not the parameters.
    CREATESTRUCTA cs{param, ::GetModuleHandleA(nullptr), menuOrId,   parent,    height, width, y,
                     x,     static_cast<LONG>(style),    windowName, className, exStyle};
    if (!PreCreateWindow(cs)) {
        // From here on each failure path ends in one PostNcDestroy, so an object that deletes
        // itself there is released also when no window came up. The caller must not touch such an
        // object after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // A framework class takes the object at its first message; any other class is subclassed
    // once its window exists, so its own creation messages go to its own procedure only.
    WNDCLASSA wc{};
    const bool framework = cs.lpszClass && ::GetClassInfoA(cs.hInstance, cs.lpszClass, &wc) &&
                           wc.lpfnWndProc == AfxWndProc;
    // Creations can nest, so the waiting object of an outer call is kept and put back afterwards.
    // For a foreign class the slot is null, so that a framework window made during its creation
    // cannot take this object.
    CWnd* const outer = t_wndInit;
    t_wndInit = framework ? this : nullptr;
    HWND window = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                    static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                    cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // AfxWndProc clears the slot when it binds the object, so an empty slot means the window
    // received at least one message. It must be read before the outer value is restored.
    const bool attached = framework && t_wndInit == nullptr;
    t_wndInit = outer;
    if (!window) {
        // A window that was bound went through OnNcDestroy, which called PostNcDestroy.
        if (!attached)
            PostNcDestroy();
        return FALSE;
    }
    // The object was never attached in this case, so destroying the window does not reach its
    // OnNcDestroy and PostNcDestroy has to be called directly.
    if (!framework && !SubclassWindow(window)) {
        ::DestroyWindow(window);
        PostNcDestroy();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    // Turns edges into a size: {10, 20, 110, 70} becomes position 10, 20 with width 100 and height
    // 50. For a child window the menu argument carries the control identifier.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // The object may be deleted by the time this returns (PostNcDestroy).
    return ::DestroyWindow(m_hWnd);
}

// The place for a heap-allocated window to delete itself. After it the dispatch code returns
// without using the object again.
void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
    // Losing the main window ends the program: the quit message makes the message loop stop. The
    // pointer is cleared first so that nobody finds the dying window through it.
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The order matters: Default needs m_hWnd and m_pfnSuper, which UnsubclassWindow clears, and
    // PostNcDestroy may delete the object, so nothing may follow it.
    Default();
    UnsubclassWindow();
    PostNcDestroy();
}

// ---- Dispatch ---------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    if (!wnd && t_wndInit) {
        wnd = t_wndInit;
        // Cleared before anything else runs, so that a second window created while this one
        // handles its messages does not take the same object.
        t_wndInit = nullptr;
        wnd->Attach(window);
    }
    if (!wnd)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return AfxCallWndProc(wnd, window, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The position is packed as two signed 16-bit halves. It belongs to the message last taken
    // from the queue, also when the current message was sent directly.
    const DWORD pos = ::GetMessagePos();
    CurrentMessage current{
        {window,
         message,
         wParam,
         lParam,
         ::GetMessageTime(),
         {GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))}},
        t_current};
    // A destructor restores the outer message, so this happens on every way out, an exception
    // included. It uses only locals, as `wnd` may have been deleted by its handler.
    struct Pop {
        CurrentMessage* outer;
        ~Pop() { t_current = outer; }
    } pop{t_current};
    t_current = &current;
    return wnd->WindowProc(message, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() {
    return t_current ? &t_current->msg : nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // `result` is local and the object is used again only when nothing handled the message, so a
    // handler may delete the object.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Stays 0 for a handled WM_COMMAND. `*result` is written only when the message was handled;
    // after FALSE the caller must take the value from DefWindowProc.
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
    } else if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &r))
            return FALSE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // Every WM_CTLCOLOR* message reaches the one WM_CTLCOLOR entry, with its kind.
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_CTLCOLOR, 0, 0);
        if (!e || e->nSig != AfxSig_hDWw)
            return FALSE;
        // The message number minus the first of the range is the kind of control:
        // WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLORSTATIC gives 6.
        const HBRUSH brush = (this->*as<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(e->pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), wndFrom(static_cast<UINT_PTR>(lParam)),
            message - WM_CTLCOLORMSGBOX);
        r = reinterpret_cast<LRESULT>(brush);
    } else {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
        if (!e || e->nSig >= AfxSig_count || !Invokers[e->nSig])
            return FALSE;
        r = Invokers[e->nSig](*this, e->pfn, wParam, lParam);
    }
    if (result)
        *result = r;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Menus (0) and accelerators (1) send no control handle; both are plain commands.
    const int code = lParam ? static_cast<int>(HIWORD(wParam)) : static_cast<int>(CN_COMMAND);
    // An accelerator with wParam 0x00010065 and lParam 0 arrives as identifier 101 with
    // CN_COMMAND; the 1 in the high half is dropped. With a control handle in lParam the high half
    // is passed on as the notification code.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The identifier is the sending control's own (a popup's is 0), not the header's idFrom,
    // which some notifications use for other things (a tooltip's tool).
    const auto id = static_cast<UINT>(::GetWindowLongPtrA(header->hwndFrom, GWLP_ID));
    LRESULT ignored = 0;
    LRESULT* out = result ? result : &ignored;
    // Searches from the most derived map towards the base, so a derived entry comes first. An
    // entry covers the inclusive range nID to nLastID: 100 to 110 takes control 110 but not 111.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != WM_NOTIFY || e->nCode != header->code || id < e->nID ||
                id > e->nLastID)
                continue;
            if (e->nSig == AfxSigNotify_v) {
                (this->*as<void (CWnd::*)(NMHDR*, LRESULT*)>(e->pfn))(header, out);
                return TRUE;
            }
            // This kind of handler can decline: on FALSE the search goes on with later entries and
            // the base maps, whereas the kind above ends it.
            if (e->nSig == AfxSigNotify_EX &&
                (this->*as<BOOL (CWnd::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(id, header, out))
                return TRUE;
        }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window must go on to its former procedure, which holds the control's own
    // behaviour; DefWindowProcA alone would lose it.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Uses the recorded parameters, not the handler's arguments. Outside a dispatch there is no
    // message to replay and the answer is 0.
    const MSG* m = AfxGetCurrentMessage();
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// ---- Window calls -----------------------------------------------------------------------------

void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::GetWindowText(CString& text) const {
    // The length excludes the terminating zero, hence the 1 added for the call. ReleaseBuffer then
    // sets the length from the first zero byte, so a shorter text than announced is fine.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

CWnd* CWnd::GetOwner() const {
    // Falls back to the parent when the window has no owner, as for a child window.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}

CWnd* CWnd::GetSafeOwner(CWnd* parent) {
    HWND window = parent ? parent->m_hWnd : nullptr;
    if (!window)
        if (CWnd* main = AfxGetMainWnd())
            window = main->m_hWnd;
    // A child window's top-level window.
    while (window && (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    if (!window)
        return nullptr;
    // If the window has an open popup, that popup becomes the owner, so a new dialog stacks above
    // it; otherwise this is the window itself.
    return FromHandle(::GetLastActivePopup(window));
}

// ---- Default handlers -------------------------------------------------------------------------

BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    // The handlers below pass their message on through Default, which ignores the unpacked
    // arguments: calling a base handler with changed values does not change what the default
    // procedure sees. FALSE from this one makes the creation fail.
    return static_cast<BOOL>(Default());
}
int CWnd::OnCreate(LPCREATESTRUCT) {
    // An answer of -1 makes the creation fail, and the window is destroyed.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnTimeChange() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDblClk(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnQueryNewPalette() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnPaletteChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnQueryEndSession() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnEndSession(BOOL ending) {
    // The session really ends: the application's exit handling runs now, as the process may not
    // get further than this message. The windows stay.
    if (CWinApp* app = AfxGetApp(); ending && app && app->m_pMainWnd == this)
        app->ExitInstance();
    // Runs for either value of `ending`, and after the exit handling.
    Default();
}
void CWnd::OnDropFiles(HDROP) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    // TRUE means the cursor has been set and ends further processing, so an override that sets its
    // own cursor returns TRUE without calling this.
    return static_cast<BOOL>(Default());
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    // The default procedure answers with the brush in its LRESULT. OnWndMsg makes the opposite
    // cast when it returns the handler's brush.
    return reinterpret_cast<HBRUSH>(Default());
}
