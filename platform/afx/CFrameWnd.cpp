#include "platform/afx/CFrameWnd.h"

#include "platform/WinApi.h"
#include "platform/afx/AfxRegisterWndClass.h"
#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

constexpr int TitleLength = 256;

} // namespace

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    const HINSTANCE hInst = AfxGetInstanceHandle();

    char szTitle[TitleLength] = "";
    if (::LoadStringA(hInst, nIDResource, szTitle, TitleLength) > 0)
        m_strTitle = szTitle;

    // The class carries the resource's icon; the same icon gives the same class.
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(static_cast<WORD>(nIDResource)));
    LPCSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    return Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd,
                  MAKEINTRESOURCEA(static_cast<WORD>(nIDResource)), 0, pContext);
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        hMenu = ::LoadMenuA(AfxGetInstanceHandle(), lpszMenuName);
        // A frame whose resource has no menu runs without one.
    }
    // The default rectangle leaves place and size to the window system.
    const bool bDefault = rect.left == CW_USEDEFAULT;
    const int cx = bDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = bDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext)) {
        // The window never took the menu: it is still ours to destroy.
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    return CWnd::OnCreate(cs);
}

void CFrameWnd::OnClose() {
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // A modal dialog runs inside one of the application's handlers, which goes on with its
        // objects once the dialog returns: end the dialog as Cancel, and close once its loop has
        // returned. Nested dialogs end one at a time, the innermost first.
        if (HWND hModal = ::GetRunningModalDialog(m_hWnd)) {
            ::EndDialog(hModal, IDCANCEL);
            PostMessage(WM_CLOSE);
            return;
        }
        // The application ends: nothing of it stays on screen while it does.
        ShowWindow(SW_HIDE);
        ::ShowOwnedPopups(m_hWnd, FALSE);
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    if (m_bAutoDelete)
        delete this;
}
