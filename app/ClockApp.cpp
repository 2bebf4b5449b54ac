#include "app/ClockApp.h"

#include "app/MainFrm.h"
#include "app/resource.h"

CClockApp theApp;

// The clock takes keys in its options dialog, copies dropped file names to the clipboard.
DWORD ProgramDisplayNeeds() {
    return PDN_KEYBOARD | PDN_DIALOGS | PDN_CLIPBOARD | PDN_DROPS;
}

CClockApp::CClockApp() = default;

BOOL CClockApp::InitInstance() {
    Enable3dControlsStatic();
    SetRegistryKey("Korvessa Lab");
    crt::setlocale(LC_ALL, "Japanese");
    crt::_putenv("TZ=JST-9");
    crt::_tzset();

    CMainFrame* pFrame = new CMainFrame;
    // OnCreate, run inside LoadFrame, reaches the frame through AfxGetMainWnd().
    m_pMainWnd = pFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr))
        return FALSE;
    pFrame->DragAcceptFiles(TRUE);
    return TRUE;
}
