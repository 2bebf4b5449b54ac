/*
 * Moves the clock's settings between the clock window and the options dialog, and serves file
 * drops and tooltips for the clock. At start OnCreate loads the settings and builds the clock
 * window from them. OnOption makes a round trip: it copies the clock's fields into a dialog and,
 * on OK, copies them back and rebuilds what depends on them, namely font, picture, size and timer.
 * The clock is a member of the frame, and its window is created while the frame's is being created
 * and destroyed before it.
 */
#include "app/MainFrm.h"

#include "app/OptionDlg.h"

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

constexpr UINT MaxDroppedFiles = 64;
constexpr int TipTextSize = 128;
// As an index, this value makes DragQueryFileA return the number of files instead of copying a
// name.
constexpr UINT_PTR AllFiles = 0xFFFFFFFF;
constexpr int TodaySize = 128;
constexpr int FallbackFontHeight = 70;
constexpr UINT MillisecondsPerSecond = 1000;

// The clock's font as the clock itself makes it, at `nHeight` pixels.
void CreateClockFont(CFont& font, int nHeight, BOOL bBold, BOOL bItalic, BOOL bUnderline,
                     BOOL bStrikeOut, LPCSTR lpszFaceName) {
    // The width of 0 leaves the choice to the font mapper, and a positive height asks for the
    // height of the character cell. Bold is a plain flag, so only two weights are possible.
    font.CreateFont(nHeight, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(bItalic),
                    static_cast<BYTE>(bUnderline), static_cast<BYTE>(bStrikeOut), DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    FF_SWISS | DEFAULT_PITCH, lpszFaceName);
}

} // namespace

CMainFrame::CMainFrame() : m_bOptionOpen(FALSE) {}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // A tool window gets no taskbar button and stays out of the Alt+Tab list.
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 from any step makes the creation of the frame fail, so LoadFrame returns FALSE and
// InitInstance gives up.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndClock.LoadSettings())
        return -1;
    // AfxGetMainWnd() is already this frame, because InitInstance sets m_pMainWnd before it calls
    // LoadFrame.
    if (!m_wndClock.Create(CRect(0, 0, 100, 100), AfxGetMainWnd(), TRUE))
        return -1;
    m_wndClock.ShowWindow(SW_SHOWNA);
    // The window was created at 0, 0 and moves to its loaded position only here; SWP_NOSIZE makes
    // the two size zeros ignored.
    m_wndClock.SetWindowPos(nullptr, m_wndClock.m_nPosX, m_wndClock.m_nPosY, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER);
    EnableToolTips(TRUE);
    return 0;
}

// The settings are saved while the clock's window still exists, and that window goes before the
// frame.
BOOL CMainFrame::DestroyWindow() {
    m_wndClock.SaveSettings();
    m_wndClock.DestroyWindow();
    return CFrameWnd::DestroyWindow();
}

// Windows may end the process after this message without DestroyWindow having run, so the settings
// are saved here too, whatever bEnding says.
void CMainFrame::OnEndSession(BOOL bEnding) {
    m_wndClock.SaveSettings();
    CFrameWnd::OnEndSession(bEnding);
}

void CMainFrame::OnOption() {
    // The dialog's modal loop dispatches what is posted meanwhile: a second command ends here.
    if (m_bOptionOpen)
        return;
    m_bOptionOpen = TRUE;
    {
        COptionDlg dlg;
        CClockWnd& clock = m_wndClock;
        // With no font object the description stays empty, and so does the face-name field.
        if (clock.m_font.GetSafeHandle())
            ::GetObjectA(clock.m_font.GetSafeHandle(), sizeof(LOGFONTA), &dlg.m_logFont);

        dlg.m_crText = clock.m_crText;
        dlg.m_strFaceName = clock.m_strFaceName;
        dlg.m_nFontHeight = clock.m_nFontHeight;
        dlg.m_crSec = clock.m_crSec;
        dlg.m_nInterval = static_cast<UINT>(clock.m_nInterval);
        dlg.m_bStrikeOut = clock.m_bStrikeOut;
        dlg.m_bUnderline = clock.m_bUnderline;
        dlg.m_bShowDate = clock.m_bShowDate;
        dlg.m_bItalic = clock.m_bItalic;
        dlg.m_bBold = clock.m_bBold;
        dlg.m_bUseBitmap = clock.m_bUseBitmap;
        dlg.m_strPicturePath = clock.m_strPicturePath;
        // The radio index runs opposite to the flag: 1 gives index 0, anything else gives index 1.
        // The copy back on OK inverts it again, so the two lines must change together.
        dlg.m_nPictureMode = clock.m_bShapePicture == 1 ? 0 : 1;

        // The same fixed form as the tooltip's, whatever the clock's own date format.
        char szToday[TodaySize] = "";
        const crt::time_t tNow = crt::time(nullptr);
        const crt::tm* pTime = crt::localtime(&tNow);
        if (!pTime || crt::strftime(szToday, sizeof szToday, "%#x %A", pTime) == 0)
            szToday[0] = '\0';
        dlg.m_strToday = szToday;

        if (dlg.DoModal() == IDOK) {
            // The old font has to go first, since a CFont holds one handle at a time.
            clock.m_font.DeleteObject();
            CreateClockFont(clock.m_font, dlg.m_nFontHeight, dlg.m_bBold, dlg.m_bItalic,
                            dlg.m_bUnderline, dlg.m_bStrikeOut, dlg.m_strFaceName);

            clock.m_crText = dlg.m_crText;
            clock.m_strFaceName = dlg.m_strFaceName;
            clock.m_nFontHeight = dlg.m_nFontHeight;
            clock.m_crSec = dlg.m_crSec;
            clock.m_nInterval = static_cast<int>(dlg.m_nInterval);
            clock.m_bStrikeOut = dlg.m_bStrikeOut;
            clock.m_bUnderline = dlg.m_bUnderline;
            clock.m_bItalic = dlg.m_bItalic;
            clock.m_bShowDate = dlg.m_bShowDate;
            clock.m_bBold = dlg.m_bBold;
            clock.m_bUseBitmap = dlg.m_bUseBitmap;
            clock.m_strPicturePath = dlg.m_strPicturePath;
            clock.m_bShapePicture = dlg.m_nPictureMode == 1 ? 0 : 1;

            if (clock.m_bmpPicture.GetSafeHandle())
                clock.m_bmpPicture.DeleteObject();
            // The previous picture is already deleted. If the file cannot be loaded, m_bmpPicture
            // stays without a handle while m_bUseBitmap keeps the user's choice.
            if (clock.m_bUseBitmap) {
                HANDLE hImage = LoadImageA(nullptr, clock.m_strPicturePath, IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
                if (hImage)
                    clock.m_bmpPicture.Attach(hImage);
            }

            // If the clock cannot be sized with the chosen font, the same face and effects are
            // tried again at 70 pixels, and that height replaces the chosen one in the settings.
            if (!clock.ResizeToText()) {
                clock.m_nFontHeight = FallbackFontHeight;
                clock.m_font.DeleteObject();
                CreateClockFont(clock.m_font, FallbackFontHeight, clock.m_bBold, clock.m_bItalic,
                                clock.m_bUnderline, clock.m_bStrikeOut, clock.m_strFaceName);
                clock.ResizeToText();
            }

            // Reusing the timer's ID replaces the running timer instead of adding a second. The
            // setting is in seconds: 2 becomes 2000 ms.
            clock.m_nTimerID = clock.SetTimer(
                clock.m_nTimerID, static_cast<UINT>(clock.m_nInterval) * MillisecondsPerSecond,
                nullptr);
            clock.InvalidateRect(nullptr, TRUE);
            // Posted, not sent, so the tick runs after this handler has returned and finds
            // m_bForceRender already set below, without waiting a whole interval.
            clock.PostMessage(WM_TIMER, clock.m_nTimerID, 0);
            clock.m_bForceRender = TRUE;
            clock.InvalidateRect(nullptr, FALSE);
            clock.SaveSettings();
        }
    }
    // Cleared outside the inner block, so the dialog object is destroyed before another one can be
    // opened.
    m_bOptionOpen = FALSE;
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) {
    UINT nFiles = DragQueryFileA(hDropInfo, static_cast<UINT>(AllFiles), nullptr, 0);
    if (nFiles > MaxDroppedFiles)
        nFiles = MaxDroppedFiles;
    char szNames[MaxDroppedFiles][MAX_PATH];
    for (UINT i = 0; i < nFiles; i++)
        DragQueryFileA(hDropInfo, i, szNames[i], MAX_PATH);
    // This frees the drop's memory, so the names must have been copied out before it.
    DragFinish(hDropInfo);
    // A drop without a single file name (a link dragged from a web page) must not cost the
    // user what the clipboard holds.
    if (nFiles == 0)
        return;

    // Each name counts its length plus 2, which covers the separating space, and the 16 spare
    // bytes cover the terminator. Names of 10 and 12 characters reserve 16 + 12 + 14 = 42 bytes
    // for 24 used.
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
    // The zeros give the first strcat an empty string to append to.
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
    // On success the clipboard owns the memory and it must not be freed here; only a failed call
    // leaves it with this method.
    if (!SetClipboardData(CF_TEXT, hText))
        GlobalFree(hText);
    CloseClipboard();
}

// The clock window itself is the tool, named by its handle, and the callback text makes the
// tooltip ask OnToolTipNeedText for the date when it is needed. MFC takes -1 as no tool and a
// changed result as a different tool.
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
    // Only tools named by window handle, as OnToolHitTest sets them up, are answered; FALSE leaves
    // the others to further handlers.
    if (!(pTTT->uFlags & TTF_IDISHWND))
        return FALSE;

    // The text outlives the notification: the tooltip reads it after this returns.
    static CString s_strTip;
    char szDate[TipTextSize] = "";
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
