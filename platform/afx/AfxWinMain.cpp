/*
 * Takes the application object from its start-up facts to the exit code, then drops the temporary
 * wrappers on both the good and the failed path.
 */
#include "platform/afx/AfxWinMain.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/internal/HandleMap.h"

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetStartup(instance, previous, commandLine, showCommand);
    int code = 1;
    if (app->InitApplication() && app->InitInstance()) {
        code = app->Run();
    } else {
        if (CWnd* main = app->m_pMainWnd; main && main->m_hWnd)
            main->DestroyWindow();
        // The result is dropped, so a failed start stays 1 whatever ExitInstance returns.
        app->ExitInstance();
    }
    AfxDeleteTempObjects();
    return code;
}
