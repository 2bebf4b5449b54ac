// Both programs on a Wayland desktop, through XWayland (HLVRY_DISPLAY=x11: KWin offers the layer
// shell the programs would otherwise use natively, tests/wayland), as GNOME-like sessions run them:
// each on a headless KWin and a headless Weston. Each program must map its window cut to its
// glyphs and end cleanly when the compositor goes away. KWin also keeps the clocks above other
// windows and lets the pointer through where there are no glyphs; Weston's X window manager
// knows no "above" state and places new windows itself (docs/wayland.md has the measurements).
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using display::Box;
using testing_x11::ChildProgram;
using testing_x11::Compositor;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;
using testing_x11::VirtualDisplay;

struct Case {
    Compositor compositor;
    const char* program;    // in build/bin
    const char* windowName; // the clock's title
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.compositor == Compositor::KWin ? "KWin" : "Weston") +
           info.param.program;
}

bool contains(const std::vector<std::string>& list, const char* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class OnWayland : public ::testing::TestWithParam<Case> {
protected:
    OnWayland() : compositor(GetParam().compositor) {}

    // Starts the program and waits for its clock: viewable and cut to the glyphs.
    void startProgram() {
        const std::string path = std::string(HLVRY_BINARY_DIR) + "/bin/" + GetParam().program;
        program.emplace(std::vector<std::string>{path},
                        std::vector<std::string>{"XDG_CONFIG_HOME=" + hive.directory().string(),
                                                 "HLVRY_DISPLAY=x11"});
        eventually(
            [&] {
                for (std::uint32_t w : inspector->windowsNamed(GetParam().windowName))
                    if (inspector->viewable(w) &&
                        inspector->shapeRectangles(w, Inspector::ShapeKind::Bounding).size() > 1)
                        clock = w;
                return clock != 0;
            },
            std::chrono::seconds(15));
    }

    VirtualDisplay compositor;
    testing_support::TemporaryHive hive;
    std::optional<Inspector> inspector{std::in_place};
    std::optional<ChildProgram> program;
    std::uint32_t clock = 0;
};

TEST_P(OnWayland, MapsShapedAndEndsCleanlyWhenTheCompositorGoes) {
    startProgram();
    ASSERT_NE(clock, 0u) << "no shaped clock window";
    const std::vector<Box> bounding =
        inspector->shapeRectangles(clock, Inspector::ShapeKind::Bounding);
    const std::vector<Box> input = inspector->shapeRectangles(clock, Inspector::ShapeKind::Input);
    // Every compositor blends: the clock's bounding shape may reach past its glyphs by their
    // smooth fringe, which takes no input; the light clock's is its region alone.
    auto within = [&](int x, int y) {
        return std::any_of(bounding.begin(), bounding.end(), [&](const Box& b) {
            return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        });
    };
    EXPECT_GT(input.size(), 1u) << "only the glyphs take the pointer";
    for (const Box& b : input)
        EXPECT_TRUE(within(b.left, b.top) && within(b.right - 1, b.bottom - 1))
            << "input outside what is seen";

    const std::vector<std::string> state = inspector->atomList(clock, "_NET_WM_STATE");
    if (GetParam().compositor == Compositor::KWin) {
        EXPECT_TRUE(contains(state, "_NET_WM_STATE_ABOVE"));
        EXPECT_TRUE(contains(state, "_NET_WM_STATE_SKIP_TASKBAR"));
    } else {
        // Weston's window manager keeps no state of its own: nothing to read back.
        EXPECT_TRUE(state.empty());
    }

    // The compositor goes, and its XWayland with it; this test's own connection goes first, as
    // Xlib would end the test when it finds the connection broken.
    inspector.reset();
    compositor.killServer();
    EXPECT_EQ(program->exitStatus(10000), 0);
}

// KWin offers the layer shell: HlvryLite goes native by itself there, a layer surface of its
// window's size with its glyphs as the input region, and no X window; it ends with 0 when KWin
// goes. (What KWin shows cannot be read back without a screenshot interface of its own: the back
// end tells what KWin took, tests/wayland looks at sway's screen.)
TEST(OnKWinNative, LightClockIsALayerSurfaceShapedByItsGlyphs) {
    VirtualDisplay kwin(Compositor::KWin);
    testing_support::TemporaryHive hive;
    ChildProgram lite(
        {"/bin/sh", "-c", "exec \"$0\" 2>&1", std::string(HLVRY_BINARY_DIR) + "/bin/HlvryLite"},
        {"XDG_CONFIG_HOME=" + hive.directory().string(), "HLVRY_WAYLAND_TRACE=1"});
    EXPECT_TRUE(lite.waitForLine("wayland: layer surface of 160x80 mapped", 15000));
    EXPECT_TRUE(eventually([&] {
        for (const std::string& line : lite.lines())
            if (line.rfind("wayland: input region of ", 0) == 0 &&
                line != "wayland: input region of 1 boxes")
                return true;
        return false;
    })) << "no input region of the glyphs";
    // The inspector's connection goes before KWin does: Xlib would end the test with it.
    EXPECT_TRUE(Inspector().windowsNamed("HalvoryLight").empty()) << "went through XWayland";
    kwin.killServer();
    EXPECT_EQ(lite.exitStatus(10000), 0);
}

// KWin keeps the clock above a window mapped after it, and the pointer goes through the clock
// where it has no glyph, to the window below. (Weston's window manager has no above state, and
// its XWayland does not survive a pointer moved by XTEST.)
class OnKWin : public OnWayland {};

TEST_P(OnKWin, KeepsTheClockAboveAndLetsThePointerThrough) {
    startProgram();
    ASSERT_NE(clock, 0u);
    const Box at = *inspector->placement(clock);
    ChildProgram other({"/usr/bin/xmessage", "-geometry",
                        "400x300+" + std::to_string(std::max(0, at.left - 50)) + "+" +
                            std::to_string(std::max(0, at.top - 50)),
                        "a window over the clock"});
    std::uint32_t below = 0;
    ASSERT_TRUE(eventually([&] {
        for (std::uint32_t w : inspector->windowsNamed("xmessage"))
            if (inspector->viewable(w))
                below = w;
        return below != 0;
    }));
    // The window manager's own stacking list, bottom to top.
    ASSERT_TRUE(eventually([&] {
        const std::vector<long> stack =
            inspector->cardinals(inspector->rootWindow(), "_NET_CLIENT_LIST_STACKING");
        const auto clockAt = std::find(stack.begin(), stack.end(), static_cast<long>(clock));
        const auto otherAt = std::find(stack.begin(), stack.end(), static_cast<long>(below));
        return clockAt != stack.end() && otherAt != stack.end() && clockAt > otherAt;
    })) << "the clock is not above the window mapped after it";

    // The top left corner of the clock's rectangle is outside every glyph.
    const Box first = inspector->shapeRectangles(clock, Inspector::ShapeKind::Input).front();
    ASSERT_TRUE(first.left > 0 || first.top > 0);
    run("xdotool mousemove " + std::to_string(at.left) + " " + std::to_string(at.top));
    std::istringstream where(run("xdotool getmouselocation --shell"));
    std::uint32_t under = 0;
    for (std::string line; std::getline(where, line);)
        if (line.rfind("WINDOW=", 0) == 0)
            under = static_cast<std::uint32_t>(std::stoul(line.substr(7)));
    EXPECT_NE(inspector->topLevelOf(under), inspector->topLevelOf(clock));
}

INSTANTIATE_TEST_SUITE_P(Compositors, OnWayland,
                         ::testing::Values(Case{Compositor::KWin, "Hlvry", "Halvory"},
                                           Case{Compositor::KWin, "HlvryLite", "HalvoryLight"},
                                           Case{Compositor::Weston, "Hlvry", "Halvory"},
                                           Case{Compositor::Weston, "HlvryLite", "HalvoryLight"}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Compositors, OnKWin,
                         ::testing::Values(Case{Compositor::KWin, "Hlvry", "Halvory"},
                                           Case{Compositor::KWin, "HlvryLite", "HalvoryLight"}),
                         nameOf);

} // namespace
