// The snapshot tool: runs a program on the headless display with a manual clock and writes what
// the screen shows as a PNG, without any X server.
//   HlvryLiteSnapshot OUT.png [YYYY-MM-DDTHH:MM:SS] [milliseconds to run]
// The time is read in the TZ of the environment; the default is the current time.
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/entry/ProgramMain.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/internal/TimerTable.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [YYYY-MM-DDTHH:MM:SS] [milliseconds]\n", argv[0]);
        return 2;
    }
    kernel::Clock::WallTime start = kernel::Clock::instance().now();
    if (argc > 2) {
        std::tm tm{};
        if (!strptime(argv[2], "%Y-%m-%dT%H:%M:%S", &tm)) {
            std::fprintf(stderr, "%s: cannot read the time \"%s\"\n", argv[0], argv[2]);
            return 2;
        }
        tm.tm_isdst = -1;
        start = kernel::Clock::WallTime(std::chrono::seconds(std::mktime(&tm)));
    }
    const long runFor = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 3000;

    kernel::setProgramPath(argv[0]);
    kernel::Clock::instance().useManual(start);
    auto backend = std::make_unique<display::HeadlessBackend>();
    display::HeadlessBackend* screen = backend.get();
    user::Desktop::instance().attach(std::move(backend));
    // End the program's loop once the simulated time has passed.
    SetTimer(nullptr, 0, static_cast<UINT>(runFor > 0 ? runFor : 1),
             [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    const bool ok = screen->writePng(argv[1]);
    user::Desktop::instance().detach();
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
