// CClockApp: the application object of Hlvry. Its InitInstance prepares the process (registry
// key, the run time's locale and time zone) and creates the hidden main frame, which owns the
// clock window (MainFrm.h). Start here.
#pragma once

#include "platform/afx/Afx.h"

class CClockApp : public CWinApp {
public:
    CClockApp();

    BOOL InitInstance() override;
};

extern CClockApp theApp;
