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
    EXPECT_NE(getuid(), 0u) << "sway refuses root: the test must run as its user";
    EXPECT_EQ(uidOf(environment("HLVRY_SWAY_PID")), static_cast<long>(getuid()));
    struct stat runtime {};
    ASSERT_EQ(stat(environment("XDG_RUNTIME_DIR").c_str(), &runtime), 0);
    EXPECT_EQ(runtime.st_uid, getuid());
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

    // Away from where the pointer is, which sway may draw into the picture.
    const Screenshot shown = Screenshot::take();
    for (auto [x, y] : {std::pair{w / 2, 10}, std::pair{10, h - 10}}) {
        EXPECT_NE(empty.pixel(x, y), kColour);
        EXPECT_EQ(shown.pixel(x, y), kColour) << "at " << x << "," << y;
    }
}

} // namespace
