// How the program's tests start it in a headless session: as the framework starts it, up to its
// message loop, with its region windows numbered as in a new process.
#pragma once

#include "app/ClockApp.h"
#include "app/MainFrm.h"
#include "platform/kernel/internal/Program.h"
#include "tests/support/HeadlessSession.h"

namespace app_testing {

// A process starts with no region window made yet; each test starts as a new process would.
struct FreshRegionWindows : CRgnWnd {
    static void reset() { s_nNextSerial = 4096; }
};

// Starts the program as the framework does for the program file `path`, up to the message loop,
// and lets what is due run (the clock's first tick).
inline BOOL startProgram(testing_support::HeadlessSession& session,
                         const char* path = "/usr/local/bin/Hlvry") {
    static char commandLine[1] = "";
    kernel::setProgramPath(path);
    theApp.SetStartup(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    const BOOL started = theApp.InitInstance();
    session.pump();
    return started;
}

} // namespace app_testing
