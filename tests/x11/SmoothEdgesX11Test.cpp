// The clock's smooth edges on a real X server with a compositing manager (picom, its XRender
// back end, which runs on Xvfb): the clock's window has the 32-bit visual, an edge pixel on the
// screen is a blend of the text colour and what lies behind, nothing outside the fringe differs
// from the background, and the pointer one pixel outside a glyph's 1-bit edge reaches what lies
// behind. When the compositing manager ends, the clock is the 1-bit window again, without a
// restart: exactly the face colours inside its shape, the background outside.
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using display::Box;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;
using ShapeKind = Inspector::ShapeKind;

constexpr char kCompositor[] = "/usr/bin/picom";
constexpr std::uint32_t kBackground = 0x808080;
const std::string kProgram = std::string(HLVRY_BINARY_DIR) + "/bin/Hlvry";
// The clock at (40, 40), in its default colours: blue text, a cyan band.
const std::string kSettings = "REGEDIT4\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                              "\"x\"=dword:00000028\n"
                              "\"y\"=dword:00000028\n";

bool inside(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

int depthOf(std::uint32_t window) {
    const std::string info = run("xwininfo -id " + std::to_string(window));
    const std::size_t at = info.find("Depth:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// The window the pointer is over at (x, y) of the screen, as the server routes input.
unsigned long windowUnder(int x, int y) {
    const std::string where = run("xdotool mousemove " + std::to_string(x) + " " +
                                  std::to_string(y) + " sleep 0.1 getmouselocation");
    const std::size_t at = where.find("window:");
    return at == std::string::npos ? 0 : std::stoul(where.substr(at + 7));
}

class SmoothEdgesX11 : public ::testing::Test {
protected:
    SmoothEdgesX11() : server(false, {}, "480x200x24") { hive.write(kSettings); }

    void SetUp() override {
        if (access(kCompositor, X_OK) != 0)
            GTEST_SKIP() << kCompositor << " is not installed (scripts/setup.sh installs it)";
        paintBackground();
    }
    void paintBackground() { run("xsetroot -solid '#808080'"); }
    void startCompositor() {
        compositor.emplace(std::vector<std::string>{kCompositor, "--backend", "xrender"},
                           std::vector<std::string>{}, ChildProgram::Errors::Kept);
    }

    testing_x11::VirtualDisplay server;
    testing_support::TemporaryHive hive;
    Inspector inspector;
    std::optional<ChildProgram> compositor;
};

TEST_F(SmoothEdgesX11, EdgesBlendWhileACompositorRunsAndAreExactWithoutOne) {
    startCompositor();
    ChildProgram program({kProgram});
    std::uint32_t clock = 0;
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::uint32_t> clocks = testing_x11::shownClocks(inspector);
        clock = clocks.empty() ? 0 : clocks.back();
        return clock && depthOf(clock) == 32;
    })) << "the clock never got the 32-bit visual";
    const Box at = *inspector.placement(clock);

    // The bounding shape is the region and its fringe; the input shape the region alone.
    std::vector<Box> visible, input;
    ASSERT_TRUE(eventually([&] {
        visible = inspector.shapeRectangles(clock, ShapeKind::Bounding);
        input = inspector.shapeRectangles(clock, ShapeKind::Input);
        return visible != input;
    })) << "no fringe beyond the region";
    std::vector<std::uint32_t> shot;
    bool blended = false;
    ASSERT_TRUE(eventually([&] {
        shot = inspector.pixels(at);
        blended = false;
        for (int y = 0; y < at.height(); ++y)
            for (int x = 0; x < at.width(); ++x) {
                const std::uint32_t p = shot[std::size_t(y) * at.width() + x];
                const int red = int(p >> 16), blue = int(p & 0xff);
                if (!inside(visible, x, y)) {
                    if (p != kBackground)
                        return false; // outside the fringe only the background
                } else if (!inside(input, x, y)) {
                    // A fringe pixel lies between the face (no red, full blue) and the grey.
                    if (red > 0x80 || blue < 0x80)
                        return false;
                    blended = blended || (red > 0 && red < 0x80);
                }
            }
        return blended;
    })) << "no fringe pixel blends the text colour with the background";

    // The pointer on a glyph's edge pixel is over the clock; one pixel further out, in the
    // fringe, over what lies behind.
    int fringeX = -1, fringeY = -1;
    for (int y = 0; y < at.height() && fringeX < 0; ++y)
        for (int x = 0; x + 1 < at.width() && fringeX < 0; ++x)
            if (inside(visible, x, y) && !inside(input, x, y) && inside(input, x + 1, y))
                fringeX = x, fringeY = y;
    ASSERT_GE(fringeX, 0) << "no fringe pixel left of a glyph";
    EXPECT_EQ(windowUnder(at.left + fringeX + 1, at.top + fringeY), clock);
    EXPECT_NE(windowUnder(at.left + fringeX, at.top + fringeY), clock);

    // The compositor ends: the 1-bit clock again, in the same program.
    kill(compositor->pid(), SIGTERM);
    compositor->exitStatus();
    ASSERT_TRUE(eventually([&] {
        clock = testing_x11::shownClocks(inspector).empty()
                    ? 0
                    : testing_x11::shownClocks(inspector).back();
        return clock && depthOf(clock) == 24;
    })) << "the clock kept the 32-bit visual";
    paintBackground(); // the root as it was before the compositor drew it
    ASSERT_TRUE(eventually([&] {
        input = inspector.shapeRectangles(clock, ShapeKind::Input);
        return inspector.shapeRectangles(clock, ShapeKind::Bounding) == input;
    }));
    // Inside the shape only the band's colours over blue: no red, full blue, one of six greens.
    const std::set<int> greens{0, 63, 127, 159, 191, 255};
    EXPECT_TRUE(eventually([&] {
        shot = inspector.pixels(at);
        for (int y = 0; y < at.height(); ++y)
            for (int x = 0; x < at.width(); ++x) {
                const std::uint32_t p = shot[std::size_t(y) * at.width() + x];
                if (!inside(input, x, y)
                        ? p != kBackground
                        : (p >> 16 || (p & 0xff) != 0xff || !greens.contains(int(p >> 8 & 0xff))))
                    return false;
            }
        return true;
    })) << "the 1-bit clock's pixels are not exact";
    EXPECT_EQ(kill(program.pid(), 0), 0) << "the program ended";
}

} // namespace
