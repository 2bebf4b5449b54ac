/*
 * Registry key, locale and time zone are set before LoadFrame, because the frame's OnCreate
 * already loads the settings and creates the clock.
 */
#include "app/ClockApp.h"

#include "app/MainFrm.h"
#include "app/resource.h"

CClockApp theApp;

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
