// The clock's snapshot tool: shows the main clock on the headless display with a manual clock,
// lets the given time run for a moment and writes what the screen shows as a PNG, without any X
// server.
//   HlvrySnapshot OUT.png [YYYY-MM-DDTHH:MM:SS] [--settings FILE]
// The time is read in the TZ of the environment (the default is now). FILE is a REGEDIT4 file
// with the clock's settings under HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry; the tool works
// on a copy in a temporary directory, so the user's own settings are never read or written.
//
// The program itself runs: its application object, its resources and its hidden main frame,
// which shows the clock at its saved position.
#include "platform/afx/Afx.h"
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
    kernel::Clock::WallTime start = kernel::Clock::instance().now();
    if (options.time) {
        std::tm tm{};
        const char* end = strptime(options.time, "%Y-%m-%dT%H:%M:%S", &tm);
        if (!end || *end) {
            std::fprintf(stderr, "%s: cannot read the time \"%s\"\n", argv[0], options.time);
            return 2;
        }
        tm.tm_isdst = -1;
        start = kernel::Clock::WallTime(std::chrono::seconds(std::mktime(&tm)));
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

    // The program's loop ends once the simulated moment has passed.
    SetTimer(nullptr, 0, kRunMilliseconds, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    const int code = AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    const bool ok = code == 0 && screen->writePng(options.out);
    user::Desktop::instance().detach();
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], options.out);
        return 1;
    }
    std::printf("%s\n", options.out);
    return 0;
}
