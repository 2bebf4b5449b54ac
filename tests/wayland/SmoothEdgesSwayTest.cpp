// The clocks' smooth edges on sway (CTest runs this through scripts/with-sway.sh --xwayland),
// over a window of one colour that fills the output, as grim's shots show them. Through sway's
// XWayland (HLVRY_DISPLAY=x11) sway draws an X window's whole rectangle, whatever its bounding
// shape says, but its window manager holds the compositing selection: each clock's window has the
// 32-bit visual, every pixel of its rectangle outside the glyphs and their fringe is the window
// beneath (with an opaque visual that rectangle is black), and the glyphs' edges are blends
// strictly between the text colour and the window beneath. Natively the main clock's layer
// surface shows the same: its glyphs, blended at their edges, and the window beneath all around
// them (the light clock's native edges are looked at in NativeWaylandTest).
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using display::Box;
using testing_wayland::Screenshot;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;

constexpr std::uint32_t kBeneath = 0x2080c0;   // the window under the clocks
constexpr std::uint32_t kGlyphBlue = 0x0000ff; // both clocks' text colour

int red(std::uint32_t p) {
    return int(p >> 16 & 0xff);
}
int green(std::uint32_t p) {
    return int(p >> 8 & 0xff);
}
int blue(std::uint32_t p) {
    return int(p & 0xff);
}

// A face colour (the text's blue, the band's or the marker's blues and cyan) or a blend of one
// with the window beneath; never black, nor grey.
bool clockOrBeneath(std::uint32_t p) {
    return red(p) <= red(kBeneath) && blue(p) >= blue(kBeneath);
}

// Strictly between the text colour and the window beneath in every channel: a glyph's edge.
bool blend(std::uint32_t p) {
    auto between = [](int value, int a, int b) {
        return value > std::min(a, b) && value < std::max(a, b);
    };
    return between(red(p), red(kGlyphBlue), red(kBeneath)) &&
           between(green(p), green(kGlyphBlue), green(kBeneath)) &&
           between(blue(p), blue(kGlyphBlue), blue(kBeneath));
}

bool inside(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

// What a shot shows of a clock whose window lies at `at`, its glyphs and their fringe within
// `drawn` (in the window's coordinates).
struct Seen {
    int glyph = 0;     // pixels of the text colour itself
    int blends = 0;    // pixels strictly between it and the window beneath
    int beneath = 0;   // pixels of the window beneath, within the clock's rectangle
    std::string stray; // the first pixel that has no business where it is, and where
};

Seen look(const Screenshot& shot, const Box& at, const std::vector<Box>& drawn) {
    Seen seen;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const std::uint32_t p = shot.pixel(x, y);
            const bool inWindow = x >= at.left && x < at.right && y >= at.top && y < at.bottom;
            const bool onGlyphs = inWindow && inside(drawn, x - at.left, y - at.top);
            if (inWindow) {
                seen.glyph += p == kGlyphBlue;
                seen.blends += blend(p);
                seen.beneath += p == kBeneath;
            }
            if (seen.stray.empty() && !(onGlyphs ? clockOrBeneath(p) : p == kBeneath)) {
                char what[96];
                std::snprintf(what, sizeof what, "%06x at %d,%d, %s", p, x, y,
                              onGlyphs   ? "on the glyphs"
                              : inWindow ? "in the clock's window off its glyphs"
                                         : "outside the clock's window");
                seen.stray = what;
            }
        }
    return seen;
}

std::string binary(const char* name) {
    return std::string(HLVRY_BINARY_DIR) + "/bin/" + name;
}

bool hasLine(const ChildProgram& program, const std::string& start) {
    for (const std::string& line : program.lines())
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// What a shot of a smooth clock over the window beneath must show: nothing but the face, its
// blends and the window beneath, that window through much of the rectangle, and real blends.
void expectGlyphsOnly(const Seen& seen, const Box& at) {
    EXPECT_EQ(seen.stray, "");
    EXPECT_GT(seen.beneath, at.width() * at.height() / 3)
        << "the window beneath does not show through the clock's rectangle";
    EXPECT_GT(seen.blends, 100) << "the glyphs' edges are not smooth";
}

void endClock(ChildProgram& clock) {
    kill(clock.pid(), SIGTERM);
    EXPECT_EQ(clock.exitStatus(10000), 0);
}

class SmoothOnSway : public ::testing::Test {
protected:
    SmoothOnSway()
        : beneath({binary("HlvryTestWindowBeneath"), "2080c0"}),
          ready(eventually([&] { return hasLine(beneath, "mapped "); }, std::chrono::seconds(10))) {
    }

    ChildProgram beneath;
    bool ready;
};

TEST_F(SmoothOnSway, BothClocksThroughXWaylandAreTheirGlyphsWithSmoothEdges) {
    ASSERT_TRUE(ready) << "the window beneath did not come up";
    struct Row {
        const char* program;
        const char* title; // of its clock's window
    } rows[] = {{"Hlvry", "Halvory"}, {"HlvryLite", "HalvoryLight"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        testing_support::TemporaryHive hive;
        ChildProgram clock({binary(row.program)},
                           {"XDG_CONFIG_HOME=" + hive.directory().string(), "HLVRY_DISPLAY=x11"});
        Inspector inspector; // on sway's XWayland, which with-sway.sh names as DISPLAY
        ASSERT_TRUE(inspector.connected()) << "no XWayland: not started by with-sway.sh --xwayland";
        std::uint32_t window = 0;
        ASSERT_TRUE(eventually(
            [&] {
                for (std::uint32_t w : inspector.windowsNamed(row.title))
                    if (inspector.viewable(w) &&
                        inspector.shapeRectangles(w, Inspector::ShapeKind::Bounding).size() > 1)
                        window = w;
                return window != 0;
            },
            std::chrono::seconds(15)))
            << "no clock window cut to its glyphs";
        EXPECT_EQ(inspector.depth(window), 32) << "the clock's window has no alpha";

        // A shot between two reads of the same place and shape: once sway has moved the window
        // from where the program put it to the middle of the output, and not across a new minute.
        Box at;
        std::vector<Box> drawn;
        Seen seen;
        auto placed = [&] {
            return std::pair{inspector.placement(window).value_or(Box{}),
                             inspector.shapeRectangles(window, Inspector::ShapeKind::Bounding)};
        };
        ASSERT_TRUE(eventually(
            [&] {
                std::tie(at, drawn) = placed();
                seen = look(Screenshot::take(), at, drawn);
                return seen.glyph > 0 && placed() == std::pair{at, drawn};
            },
            std::chrono::seconds(10)))
            << "no glyphs in the clock's window at " << at.left << "," << at.top;
        expectGlyphsOnly(seen, at);
        endClock(clock);
    }
}

TEST_F(SmoothOnSway, MainClockNativeIsItsGlyphsWithSmoothEdges) {
    ASSERT_TRUE(ready) << "the window beneath did not come up";
    testing_support::TemporaryHive hive;
    hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
               "\"x\"=dword:000000c8\n\"y\"=dword:00000096\n");
    ChildProgram clock({"/bin/sh", "-c", "exec \"$0\" 2>&1", binary("Hlvry")},
                       {"XDG_CONFIG_HOME=" + hive.directory().string(), "HLVRY_DISPLAY=wayland",
                        "HLVRY_WAYLAND_TRACE=1"});
    // Its layer surface lies where it was saved, (200, 150), at the size it tells.
    const std::string mapped = "wayland: layer surface of ";
    ASSERT_TRUE(eventually([&] { return hasLine(clock, mapped); }, std::chrono::seconds(15)))
        << "no layer surface";
    int width = 0, height = 0;
    for (const std::string& line : clock.lines())
        if (line.rfind(mapped, 0) == 0 && !width)
            std::sscanf(line.c_str() + mapped.size(), "%dx%d", &width, &height);
    const Box at{200, 150, 200 + width, 150 + height};
    ASSERT_FALSE(at.empty());

    // No shape to read from outside: within the whole rectangle only the face, its blends and
    // the window beneath, and outside it the window beneath alone.
    Seen seen;
    ASSERT_TRUE(eventually(
        [&] {
            seen = look(Screenshot::take(), at, {Box{0, 0, at.width(), at.height()}});
            return seen.glyph > 0;
        },
        std::chrono::seconds(10)))
        << "no glyphs on the screen";
    expectGlyphsOnly(seen, at);
    endClock(clock);
}

} // namespace
