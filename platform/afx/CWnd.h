// The framework's window: a C++ object bound to one window handle, whose messages arrive
// through the common window procedure AfxWndProc and are dispatched by the class's message map
// (MessageMap.h). Start at CreateEx and WindowProc.
//
// - Binding. CreateEx marks the object as "being created" for this thread; AfxWndProc attaches
//   it to the first message of the new window (WM_NCCREATE), so OnNcCreate and OnCreate already
//   see m_hWnd. A window of a class with another procedure is subclassed after it is created:
//   its procedure is replaced by AfxWndProc and kept for Default. FromHandlePermanent finds the
//   object bound to a handle; FromHandle also wraps foreign handles in temporary objects.
// - Dispatch. WindowProc -> OnWndMsg (WM_COMMAND to OnCommand/OnCmdMsg, the map for the rest)
//   -> DefWindowProc when nothing in the map took the message. Default() hands the message
//   being dispatched to this window (the innermost one when dispatches nest) to DefWindowProc,
//   i.e. to the previous window procedure or DefWindowProcA.
// - End. WM_NCDESTROY reaches OnNcDestroy, which runs the default processing, gives the handle
//   up (and the procedure back to a subclassed window), posts the quit message when this was the
//   thread's main window, and finally calls PostNcDestroy, where an object may delete itself.
//   The destructor destroys a window still bound to the object.
#pragma once

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CPoint.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/shell/DroppedFiles.h"
#include "platform/user/Capture.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/Timer.h"
#include "platform/user/ToolTip.h"
#include "platform/user/Window.h"

// The framework's map from handles to wrappers (internal/HandleMap.h); only its name is needed
// here.
namespace afx {
template <class Handle, class Object> class HandleMap;
}

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // Stand-ins for the insert-after arguments of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

    // The object bound to `window`, else a temporary wrapper (null for a null handle).
    static CWnd* FromHandle(HWND window);
    // The object bound to `window`, or null.
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();

    // Bind the object to a window without taking its messages; FALSE when either is taken.
    BOOL Attach(HWND window);
    HWND Detach();
    // Bind the object and route the window's messages through the framework.
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();

    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menuOrId,
                          LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    // Change the creation parameters before the window is made; FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // Called last for the window's end, after the handle is given up; does nothing here.
    virtual void PostNcDestroy();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds and calls the handler of a message; FALSE when the map has none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: the map's ON_NOTIFY/ON_NOTIFY_EX entries for the code and the sending
    // control's identifier; FALSE when none of them took it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The current message to DefWindowProc.
    LRESULT Default();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width,
                              height, flags);
    }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
    }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE) {
        ::InvalidateRgn(m_hWnd, region ? HRGN(*region) : nullptr, erase);
    }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR buffer, int size) const {
        return ::GetWindowTextA(m_hWnd, buffer, size);
    }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    // Register the window for dropped files (WM_DROPFILES), or take it back.
    void DragAcceptFiles(BOOL accept = TRUE) { ::DragAcceptFiles(m_hWnd, accept); }
    BOOL OpenClipboard() { return ::OpenClipboard(m_hWnd); }
    BOOL ShowOwnedPopups(BOOL show = TRUE) { return ::ShowOwnedPopups(m_hWnd, show); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    int GetDlgCtrlID() const { return static_cast<int>(::GetWindowLongPtrA(m_hWnd, GWLP_ID)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // The owner of a popup, else the parent.
    CWnd* GetOwner() const;
    // The window that a modal window (a dialog, a message box) started for `parent` should be
    // owned by: the top-level window of `parent` or, with none, of the application's main
    // window, and then the popup it owns that was active last (the window itself when none
    // was). Null when there is no such window.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr);

    // The controls of a dialog (or of any parent), by identifier. GetDlgItem gives the bound
    // object or a temporary wrapper, null when there is no such control.
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, LPSTR buffer, int size) const {
        return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
    }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) {
        ::SetDlgItemInt(m_hWnd, id, value, isSigned);
    }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }

    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // A temporary wrapper of the window's DC; give it back with ReleaseDC.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    int ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
    // The window owns `region` from then on (null: rectangular again).
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
    int GetWindowRgn(HRGN region) const { return ::GetWindowRgn(m_hWnd, region); }

    // Handlers. Each one here hands the message to Default(), so a derived handler that does
    // not consume its message ends by calling its base class's version.
    //
    // A handler is only called for a message that an entry of some message map on the class's
    // chain names (ON_WM_TIMER() for OnTimer, and so on): overriding OnTimer without the entry
    // changes nothing, and the message goes to Default(). The entry stores a pointer to the
    // virtual member, so an entry in a base class's map also reaches an override in a derived
    // class; the programs still list, in each class, the messages that class handles. CWnd's own
    // map has only WM_NCDESTROY, which the framework needs to give the handle up.
    virtual BOOL OnNcCreate(LPCREATESTRUCT cs);
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnTimeChange();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnNcMouseMove(UINT hitTest, CPoint point);
    virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
    virtual void OnNcLButtonUp(UINT hitTest, CPoint point);
    virtual void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    virtual void OnNcRButtonDown(UINT hitTest, CPoint point);
    virtual void OnNcRButtonUp(UINT hitTest, CPoint point);
    virtual void OnNcRButtonDblClk(UINT hitTest, CPoint point);
    virtual BOOL OnQueryNewPalette();
    virtual void OnPaletteChanged(CWnd* focusWindow);
    virtual BOOL OnQueryEndSession();
    virtual void OnEndSession(BOOL ending);
    virtual void OnDropFiles(HDROP drop);
    virtual void OnSetFocus(CWnd* oldWindow);
    virtual void OnKillFocus(CWnd* newWindow);
    virtual void OnCaptureChanged(CWnd* window);
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual void OnActivateApp(BOOL active, DWORD threadId);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    virtual void OnWindowPosChanging(WINDOWPOS* pos);
    virtual void OnWindowPosChanged(WINDOWPOS* pos);
    virtual void OnEnable(BOOL enable);
    // WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, ... (one entry, ON_WM_CTLCOLOR): the brush that the
    // control `window` fills its background with, painting with `dc`; `kind` is CTLCOLOR_...
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);

    // Tooltips (ToolTipSupport.cpp). Once enabled, the thread's message loop asks this window's
    // OnToolHitTest about the mouse messages on their way to it, its children and the windows
    // it owns, and shows the tools it names in the thread's tooltip control.
    BOOL EnableToolTips(BOOL enable = TRUE);
    BOOL ToolTipsEnabled() const { return m_bToolTips ? TRUE : FALSE; }
    // The tool at `point` (client coordinates): fills `info` (which may be null) and returns
    // the hit value, -1 for none. Here: a visible child window with a control identifier, as a
    // tool of its own (TTF_IDISHWND) with callback text, its identifier as the hit value.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* info) const;

    // The previous window procedure of a subclassed window; null for framework classes.
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    struct Special {};
    // The stand-ins above: a pseudo-handle that is never bound.
    CWnd(Special, HWND pseudo) : m_hWnd(pseudo) {}
    bool m_bToolTips = false;
    static afx::HandleMap<HWND, CWnd>& handleMap();
};

// The window procedure of every framework window class.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Dispatch one message to `wnd`, making it the current message for Default().
LRESULT AfxCallWndProc(CWnd* wnd, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message being dispatched now on this thread (the innermost one), or null.
const MSG* AfxGetCurrentMessage();
