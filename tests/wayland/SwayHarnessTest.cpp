// The headless sway the native Wayland tests run beside. CTest starts this program through
// scripts/with-sway.sh (tests/CMakeLists.txt): sway and this test run as one user, never root; a
// toplevel fills the output, so that its coordinates are the output's; the virtual pointer
// presses where it is told; and grim's screenshot shows what is on the output.
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using testing_wayland::Button;
using testing_wayland::Screenshot;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;

constexpr std::uint32_t kColour = 0x2080c0;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The real user id of a process, from /proc.
long uidOf(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Uid:", 0) == 0)
            return std::stol(line.substr(4));
    return -1;
}

TEST(SwayHarness, SwayAndTheTestRunAsOneUserWithAPrivateRuntimeDirectory) {
    ASSERT_FALSE(environment("HLVRY_SWAY_PID").empty()) << "not started by with-sway.sh";
    ASSERT_FALSE(environment("WAYLAND_DISPLAY").empty());
    // sway refuses root: it runs as a user of its own, and so does the test, unless the build
    // tree is out of that user's reach, when the script runs the test as root beside it.
    const long sway = uidOf(environment("HLVRY_SWAY_PID"));
    EXPECT_NE(sway, 0);
    if (getuid() != 0) {
        EXPECT_EQ(sway, static_cast<long>(getuid()));
    }
    struct stat runtime {};
    ASSERT_EQ(stat(environment("XDG_RUNTIME_DIR").c_str(), &runtime), 0);
    EXPECT_EQ(static_cast<long>(runtime.st_uid), sway);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u);
}

TEST(SwayHarness, ThePointerPressesWhereToldAndTheScreenshotShowsTheWindow) {
    // The pointer first, so that the window finds the seat's pointer when it starts.
    VirtualPointer pointer;
    const int w = pointer.width();
    const int h = pointer.height();
    const Screenshot empty = Screenshot::take();
    ASSERT_EQ(empty.width(), w);
    ASSERT_EQ(empty.height(), h);

    ChildProgram window({std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestWindowBeneath", "2080c0"});
    ASSERT_TRUE(window.waitForLine("mapped " + std::to_string(w) + " " + std::to_string(h), 10000))
        << "the window does not fill the output";
    ASSERT_TRUE(window.waitForLine("pointer"));

    // The corners catch an extent off by one or a scale; the last point a swapped axis.
    struct Press {
        int x, y;
        Button button;
    };
    for (const Press& press : {Press{0, 0, Button::Left}, Press{w - 1, h - 1, Button::Left},
                               Press{w / 3, h / 2 + 7, Button::Right}}) {
        pointer.moveTo(press.x, press.y);
        pointer.click(press.button);
        EXPECT_TRUE(
            window.waitForLine("click " + std::to_string(press.x) + " " + std::to_string(press.y)))
            << "no press at " << press.x << "," << press.y;
    }

    // A drag ends where it was told to, its button held all the way.
    pointer.drag(10, 20, 200, 150, 7);
    EXPECT_TRUE(window.waitForLine("click 10 20"));
    EXPECT_TRUE(window.waitForLine("release 200 150"));

    // Away from where the pointer is, which sway may draw into the picture.
    const Screenshot shown = Screenshot::take();
    for (auto [x, y] : {std::pair{w / 2, 10}, std::pair{10, h - 10}}) {
        EXPECT_NE(empty.pixel(x, y), kColour);
        EXPECT_EQ(shown.pixel(x, y), kColour) << "at " << x << "," << y;
    }
}

// The script itself, run again from here (as this user, so as itself) with another display in
// the environment: the size asked for, XWayland only when asked, the command's status handed
// back, and sway gone once the script returns.
TEST(SwayHarness, TheScriptGivesTheOutputAskedForXWaylandOnlyWhenAskedAndEndsSway) {
    struct Case {
        const char* options;
        const char* check; // a shell line that exits with `status` when what it sees is right
        int status;
    };
    const Case cases[] = {
        {"--size 320x200", "swaymsg -t get_outputs | grep -q '\"width\": 320' && exit 3", 3},
        {"--xwayland", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && exit 4", 4},
        {"", "[ -z \"$DISPLAY\" ] && exit 5", 5},
    };
    const std::string script = testing::TempDir() + "hlvry-sway-check.sh";
    const std::string pidFile = testing::TempDir() + "hlvry-sway-pid";
    setenv("DISPLAY", ":99", 1);
    for (const Case& c : cases) {
        std::ofstream(script) << "echo $HLVRY_SWAY_PID >" << pidFile << "\n" << c.check << "\n";
        const int status = std::system((std::string(HLVRY_SOURCE_DIR) + "/scripts/with-sway.sh " +
                                        c.options + " -- sh " + script + " 2>/dev/null")
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
            << "with-sway.sh " << c.options << ": " << c.check << ": status " << status;
        long pid = 0;
        std::ifstream(pidFile) >> pid;
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            << "sway is still there after with-sway.sh " << c.options;
    }
    unsetenv("DISPLAY");
    std::remove(script.c_str());
    std::remove(pidFile.c_str());
}

} // namespace
