// The clock's snapshot tool: shows the main clock on the headless display with a manual clock,
// lets the given time run for a moment and writes what the screen shows as a PNG, without any X
// server.
//   HlvrySnapshot OUT.png [YYYY-MM-DDTHH:MM:SS] [--settings FILE]
// The time is read in the TZ of the environment (the default is now). FILE is a REGEDIT4 file
// with the clock's settings under HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry; the tool works
// on a copy in a temporary directory, so the user's own settings are never read or written.
//
// Until the application object exists, a small host stands in for it here: the registry key,
// the run time's locale and zone, a hidden main window that owns the clock, and the clock shown
// at its saved position without being activated.
#include "clock/ClockWnd.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kRunMilliseconds = 3000;

struct Options {
    const char* out = nullptr;
    const char* time = nullptr;
    const char* settings = nullptr;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0) {
            if (++i == argc)
                return false;
            options.settings = argv[i];
        } else if (!options.out) {
            options.out = argv[i];
        } else if (!options.time) {
            options.time = argv[i];
        } else {
            return false;
        }
    }
    return options.out != nullptr;
}

// A private settings directory for this run, removed again when the tool ends.
class ScratchSettings {
public:
    bool make(const char* settingsFile) {
        char pattern[] = "/tmp/hlvry-snapshot-XXXXXX";
        if (!mkdtemp(pattern))
            return false;
        m_root = pattern;
        std::error_code error;
        std::filesystem::create_directories(m_root / "hlvry", error);
        if (error)
            return false;
        if (settingsFile &&
            !std::filesystem::copy_file(settingsFile, m_root / "hlvry" / "registry.reg", error))
            return false;
        return setenv("XDG_CONFIG_HOME", m_root.c_str(), 1) == 0;
    }
    ~ScratchSettings() {
        std::error_code error;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, error);
    }

private:
    std::filesystem::path m_root;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s OUT.png [YYYY-MM-DDTHH:MM:SS] [--settings FILE]\n",
                     argv[0]);
        return 2;
    }
    auto start = std::chrono::system_clock::now();
    if (options.time) {
        std::tm tm{};
        const char* end = strptime(options.time, "%Y-%m-%dT%H:%M:%S", &tm);
        if (!end || *end) {
            std::fprintf(stderr, "%s: cannot read the time \"%s\"\n", argv[0], options.time);
            return 2;
        }
        tm.tm_isdst = -1;
        start = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    ScratchSettings scratch;
    if (!scratch.make(options.settings)) {
        std::fprintf(stderr, "%s: cannot use the settings \"%s\"\n", argv[0],
                     options.settings ? options.settings : "");
        return 2;
    }

    kernel::setProgramPath("Hlvry");
    kernel::Clock::instance().useManual(start);
    auto backend = std::make_unique<display::HeadlessBackend>();
    display::HeadlessBackend* screen = backend.get();
    user::Desktop::instance().attach(std::move(backend));

    bool ok = false;
    {
        CWinApp app;
        app.SetRegistryKey("Korvessa Lab");
        crt::setlocale(LC_ALL, "Japanese");
        crt::_putenv("TZ=JST-9");
        crt::_tzset();

        CWnd frame;
        frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "", WS_POPUP, 0, 0, 0,
                       0, nullptr, nullptr);
        app.m_pMainWnd = &frame;
        CClockWnd clock;
        clock.LoadSettings();
        if (clock.Create(CRect(0, 0, 100, 100), &frame, TRUE)) {
            clock.ShowWindow(SW_SHOWNOACTIVATE);
            clock.SetWindowPos(nullptr, clock.m_nPosX, clock.m_nPosY, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetTimer(nullptr, 0, kRunMilliseconds,
                     [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            ok = screen->writePng(options.out);
        }
        app.m_pMainWnd = nullptr;
        clock.DestroyWindow();
        frame.DestroyWindow();
    }
    user::Desktop::instance().detach();
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], options.out);
        return 1;
    }
    std::printf("%s\n", options.out);
    return 0;
}
