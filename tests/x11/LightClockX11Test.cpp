// HlvryLite on a real X server: the shaped topmost window at the work area's corner, its pixels,
// input only on the glyphs, dragging, and a clean end on the manager's close and on SIGTERM.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <ctime>

#include <sstream>
#include <thread>

namespace {

using namespace display;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::run;
using testing_x11::VirtualDisplay;
using Inspector = testing_x11::Inspector;
using ShapeKind = Inspector::ShapeKind;

bool inside(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

// HlvryLite started on the current display, its stderr kept for the checks that it says nothing.
class LightClock : public ChildProgram {
public:
    LightClock()
        : ChildProgram({std::string(HLVRY_BINARY_DIR) + "/bin/HlvryLite"}, {}, Errors::Kept) {}

    // The clock's window once it is on screen and shaped, 0 if it never comes.
    static std::uint32_t window(Inspector& inspector) {
        std::uint32_t found = 0;
        eventually([&] {
            for (std::uint32_t w : inspector.windowsNamed("HalvoryLight"))
                if (inspector.viewable(w) &&
                    !inspector.shapeRectangles(w, ShapeKind::Bounding).empty()) {
                    found = w;
                    return true;
                }
            return false;
        });
        return found;
    }
};

TEST(LightClockX11, ShapedTopmostWindowAtTheWorkAreaCorner) {
    VirtualDisplay server(false, {}, "1280x800x24");
    Inspector inspector;
    inspector.setRootCardinals("_NET_WORKAREA", {0, 30, 1200, 740});
    LightClock clock;
    std::uint32_t window = clock.window(inspector);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(inspector.placement(window), (Box{1040, 30, 1200, 110}));
    std::vector<Box> bounding = inspector.shapeRectangles(window, ShapeKind::Bounding);
    EXPECT_EQ(inspector.shapeRectangles(window, ShapeKind::Input), bounding);
    EXPECT_NE(bounding, (std::vector<Box>{{0, 0, 160, 80}}));
    std::vector<std::string> state = inspector.atomList(window, "_NET_WM_STATE");
    for (const char* atom : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"})
        EXPECT_NE(std::find(state.begin(), state.end(), atom), state.end()) << atom;

    // Screenshots: inside the shape only the glyph blue and the marker cyan, the marker where the
    // seconds of a recent tick put it (ticks come every two seconds). The shape is read again
    // with each shot, in case a new minute reshaped the clock in between.
    int blue = 0;
    int cyan = 0;
    int other = 0;
    for (int attempt = 0; attempt < 20 && cyan == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<Box> shape = inspector.shapeRectangles(window, ShapeKind::Bounding);
        std::string shot = run("import -window root -crop 160x80+1040+30 -depth 8 rgb:-");
        const std::time_t now = std::time(nullptr);
        ASSERT_EQ(shot.size(), 160u * 80 * 3);
        auto markerMayBeAt = [&](int x) {
            for (int back = 0; back <= 4; ++back) {
                const int s = static_cast<int>((now - back) % 60);
                const int left = ((s * 100) / 60) * 140 / 100 + 8;
                if (x >= left && x < left + 4)
                    return true;
            }
            return false;
        };
        other = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x) {
                if (!inside(shape, x, y))
                    continue;
                const auto* p = reinterpret_cast<const unsigned char*>(&shot[(y * 160 + x) * 3]);
                const std::uint32_t rgb = (p[0] << 16) | (p[1] << 8) | p[2];
                if (rgb == 0x0000ff) {
                    ++blue;
                } else if (rgb == 0x00ffff) {
                    ++cyan;
                    EXPECT_TRUE(markerMayBeAt(x)) << "cyan at column " << x;
                } else {
                    ++other;
                }
            }
        // A shot taken while the clock reshapes can mix two minutes; only a clean one counts.
        if (other != 0)
            cyan = 0;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(cyan, 0);
    EXPECT_EQ(other, 0) << "pixels neither glyph blue nor marker cyan";
}

TEST(LightClockX11, PressesInHolesFallThroughAndDragsMoveTheClock) {
    VirtualDisplay server(false, {}, "1280x800x24");
    Inspector inspector;
    LightClock clock;
    std::uint32_t window = clock.window(inspector);
    ASSERT_NE(window, 0u);
    const Box at = *inspector.placement(window);
    std::vector<Box> shape = inspector.shapeRectangles(window, ShapeKind::Bounding);

    // A window of our own underneath receives the press in a hole.
    std::string whyNot;
    auto backend = openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    SurfaceHints hints;
    hints.title = "underneath";
    SurfaceId below = backend->createSurface(hints, at);
    backend->configure(below, at, true, true);
    backend->wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    run("xdotool search --name HalvoryLight windowraise");
    int hx = -1;
    int hy = -1;
    for (int y = 10; y < 70 && hx < 0; ++y)
        for (int x = 20; x < 150; ++x)
            if (!inside(shape, x, y) && inside(shape, x - 3, y) && inside(shape, x + 6, y)) {
                hx = x;
                hy = y;
                break;
            }
    ASSERT_GE(hx, 0) << "no hole between glyphs";
    run("xdotool mousemove " + std::to_string(at.left + hx) + " " + std::to_string(at.top + hy) +
        " click 1");
    bool pressed = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!pressed && std::chrono::steady_clock::now() < until)
        for (const Event& e : backend->wait(until))
            pressed |= e.kind == EventKind::ButtonPress && e.surface == below;
    EXPECT_TRUE(pressed);
    backend.reset();

    // A drag on a glyph moves the clock by the drag's distance; leftwards and down, as the clock
    // sits at the top right corner and the pointer stops at the screen's edge.
    const Box& glyph = shape[shape.size() / 2];
    int gx = at.left + (glyph.left + glyph.right) / 2;
    int gy = at.top + (glyph.top + glyph.bottom) / 2;
    std::ostringstream drag;
    drag << "xdotool mousemove " << gx << " " << gy << " mousedown 1";
    for (int step = 1; step <= 10; ++step)
        drag << " mousemove " << gx - step * 4 << " " << gy + step * 3 << " sleep 0.02";
    drag << " mouseup 1";
    run(drag.str());
    const Box dragged{at.left - 40, at.top + 30, at.right - 40, at.bottom + 30};
    eventually([&] { return inspector.placement(window) == dragged; });
    EXPECT_EQ(inspector.placement(window), dragged);
}

TEST(LightClockX11, UnderAWindowManagerUndecoratedAboveAndClosable) {
    VirtualDisplay server(true, {}, "1280x800x24");
    Inspector inspector;
    LightClock clock;
    std::uint32_t window = clock.window(inspector);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::uint32_t frame = inspector.topLevelOf(window);
    EXPECT_EQ(inspector.placement(frame), inspector.placement(window)); // no decorations
    EXPECT_EQ(inspector.placement(window), (Box{1120, 0, 1280, 80}));   // where it asked to be
    // The icon its desktop entry names, at every size the package installs, and its class.
    EXPECT_EQ(inspector.iconSizes(window), (std::vector<int>{16, 32, 48, 64, 128, 256}));
    EXPECT_EQ(inspector.text(window, "WM_CLASS"), std::string("HlvryLite\0HlvryLite\0", 20));

    std::string whyNot;
    auto backend = openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    SurfaceHints hints;
    hints.title = "normal";
    const Box over{1000, 0, 1280, 300};
    SurfaceId normal = backend->createSurface(hints, over);
    backend->configure(normal, over, true, true);
    x11::sync(*backend);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string id = std::to_string(x11::nativeWindow(*backend, normal));
    run("xdotool windowactivate --sync " + id + " windowraise " + id);
    backend->wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    std::vector<std::uint32_t> order = inspector.stacking();
    auto position = [&](std::uint32_t w) {
        return std::find(order.begin(), order.end(), inspector.topLevelOf(w)) - order.begin();
    };
    EXPECT_GT(position(window), position(x11::nativeWindow(*backend, normal)));
    EXPECT_TRUE(inspector.viewable(window)); // still managed and mapped

    // The manager's close (_NET_CLOSE_WINDOW, as wmctrl -c sends it) ends the program.
    inspector.requestClose(window);
    EXPECT_EQ(clock.exitStatus(), 0);
    EXPECT_EQ(clock.errors(), ""); // no X error, no sanitizer report
}

TEST(LightClockX11, SigtermEndsItCleanly) {
    VirtualDisplay server;
    Inspector inspector;
    LightClock clock;
    ASSERT_NE(clock.window(inspector), 0u);
    kill(clock.pid(), SIGTERM);
    EXPECT_EQ(clock.exitStatus(), 0);
    EXPECT_EQ(clock.errors(), ""); // no X error, no sanitizer report
}

} // namespace
