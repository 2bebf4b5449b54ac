// main() of every program: record how it was started, answer --help and --version
// (InformationOptions.cpp) and end, else catch the signals that end a session, open the display
// that provides what the program needs (display/BackendSelection.cpp; without one, say so and
// fail), run the program's WinMain, and tear the windows down. The signals come first: a SIGTERM
// during the start-up, however long the display or the settings take, is kept and ends the
// program at its first wait.
#include "platform/entry/ProgramMain.h"

#include "platform/display/Backend.h"
#include "platform/display/EndSignals.h"
#include "platform/entry/internal/InformationOptions.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/Desktop.h"

#include <cstdio>
#include <string>

// For a program that does not say what it needs.
[[gnu::weak]] DWORD ProgramDisplayNeeds() {
    return ~DWORD{0};
}

namespace {

// The display's features a program's needs name; any other bit needs them all.
display::Features featuresFor(DWORD needs) {
    struct Bit {
        DWORD bit;
        display::Feature feature;
    };
    constexpr Bit bits[] = {
        {PDN_KEYBOARD, display::Feature::Keyboard},
        {PDN_DIALOGS, display::Feature::Dialogs},
        {PDN_CLIPBOARD, display::Feature::Clipboard},
        {PDN_DROPS, display::Feature::Drops},
    };
    display::Features features;
    DWORD known = 0;
    for (const Bit& b : bits) {
        known |= b.bit;
        if (needs & b.bit)
            features = features.with(b.feature);
    }
    return (needs & ~known) ? display::Features::all() : features;
}

} // namespace

int main(int argc, char** argv) {
    kernel::setProgramPath(argc > 0 && argv[0] ? argv[0] : "program");
    if (entry::answerInformationOption(argc, argv, stdout))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    display::catchEndSignals();
    std::string whyNot;
    auto backend = display::openDefaultBackend(featuresFor(ProgramDisplayNeeds()), whyNot);
    if (!backend) {
        std::fprintf(stderr, "%s: cannot open the display: %s\n", kernel::programName().c_str(),
                     whyNot.c_str());
        return 1;
    }
    user::Desktop::instance().attach(std::move(backend));
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    user::Desktop::instance().detach();
    return code;
}
