#include "app/MainFrm.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_ENDSESSION()
ON_COMMAND(ID_CLOCK_OPTION, OnOption)
ON_WM_DROPFILES()
ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
END_MESSAGE_MAP()

namespace {

constexpr UINT kMaxDroppedFiles = 64;
constexpr int kTipTextSize = 128;
constexpr UINT_PTR kAllFiles = 0xFFFFFFFF;

} // namespace

CMainFrame::CMainFrame() : m_bOptionOpen(FALSE) {}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndClock.LoadSettings())
        return -1;
    if (!m_wndClock.Create(CRect(0, 0, 100, 100), AfxGetMainWnd(), TRUE))
        return -1;
    m_wndClock.ShowWindow(SW_SHOWNA);
    m_wndClock.SetWindowPos(nullptr, m_wndClock.m_nPosX, m_wndClock.m_nPosY, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER);
    EnableToolTips(TRUE);
    return 0;
}

BOOL CMainFrame::DestroyWindow() {
    m_wndClock.SaveSettings();
    m_wndClock.DestroyWindow();
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnEndSession(BOOL bEnding) {
    m_wndClock.SaveSettings();
    CFrameWnd::OnEndSession(bEnding);
}

void CMainFrame::OnOption() {
    // The options dialog is not part of this program yet; the guard keeps its place.
    if (m_bOptionOpen)
        return;
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) {
    UINT nFiles = DragQueryFileA(hDropInfo, static_cast<UINT>(kAllFiles), nullptr, 0);
    if (nFiles > kMaxDroppedFiles)
        nFiles = kMaxDroppedFiles;
    char szNames[kMaxDroppedFiles][MAX_PATH];
    for (UINT i = 0; i < nFiles; i++)
        DragQueryFileA(hDropInfo, i, szNames[i], MAX_PATH);
    DragFinish(hDropInfo);
    // A drop without a single file name (a link dragged from a web page) must not cost the
    // user what the clipboard holds.
    if (nFiles == 0)
        return;

    SIZE_T nSize = 16;
    for (UINT i = 0; i < nFiles; i++)
        nSize += std::strlen(szNames[i]) + 2;

    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (!hText)
        return;
    char* pText = static_cast<char*>(GlobalLock(hText));
    if (!pText) {
        GlobalFree(hText);
        return;
    }
    std::memset(pText, 0, nSize);
    for (UINT i = 0; i < nFiles; i++) {
        if (i > 0)
            std::strcat(pText, " ");
        std::strcat(pText, szNames[i]);
    }
    GlobalUnlock(hText);

    if (!OpenClipboard()) {
        GlobalFree(hText);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, hText))
        GlobalFree(hText);
    CloseClipboard();
}

INT_PTR CMainFrame::OnToolHitTest(CPoint, TOOLINFOA* pTI) const {
    if (!pTI)
        return -1;
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(m_wndClock.m_hWnd);
    pTI->uFlags |= TTF_IDISHWND | TTF_CENTERTIP | TTF_ALWAYSTIP | TTF_NOTBUTTON;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    const_cast<CMainFrame*>(this)->EnableToolTips(TRUE);
    return m_wndClock.m_nTicks;
}

BOOL CMainFrame::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    TOOLTIPTEXTA* pTTT = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
    if (!(pTTT->uFlags & TTF_IDISHWND))
        return FALSE;

    // The text outlives the notification: the tooltip reads it after this returns.
    static CString s_strTip;
    char szDate[kTipTextSize] = "";
    const crt::time_t tNow = crt::time(nullptr);
    const crt::tm* pTime = crt::localtime(&tNow);
    if (!pTime || crt::strftime(szDate, sizeof szDate, "%#x %A", pTime) == 0)
        szDate[0] = '\0';
    s_strTip = szDate;

    pTTT->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTip));
    pTTT->hinst = nullptr;
    *pResult = 0;
    return TRUE;
}
