// Both programs native beside a headless sway (CTest runs this through scripts/with-sway.sh),
// seen the way a user sees them: screenshots and a virtual pointer, over a window of one colour
// that fills the output. HlvryLite goes native by itself and sits at the top right, its glyphs
// over that window with nothing drawn between them, and a click between two glyphs reaches the
// window; the main clock, native by itself too (an X server beside sway goes unused, and one
// alone gets an X window), comes up where it was saved, follows a drag by a glyph,
// shows its tooltip below itself and its menu at the pointer, and "Close" ends it with the
// dragged position saved. Both end with 0 on SIGTERM and when the compositor goes away. The
// compositor blends: the glyphs' edges are shades between their colour and the window beneath.
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_wayland::Button;
using testing_wayland::Screenshot;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;
using testing_x11::eventually;

constexpr std::uint32_t kBeneath = 0x2080c0;   // the window under the clocks
constexpr std::uint32_t kGlyphBlue = 0x0000ff; // both clocks' text colour
constexpr std::uint32_t kCyan = 0x00ffff;      // HlvryLite's marker, the middle of Hlvry's band

// What a clock over the window beneath shows: the window, a face colour (blue, cyan, the band's
// blues between) or a blend of the two at a glyph's edge; never a menu's greys, nor black.
bool clockOrBeneath(std::uint32_t p) {
    return (p >> 16 & 0xff) <= (kBeneath >> 16 & 0xff) && (p & 0xff) >= (kBeneath & 0xff);
}
bool plainColour(std::uint32_t p) {
    return p == kGlyphBlue || p == kCyan || p == kBeneath;
}

std::string binary(const char* name) {
    return std::string(HLVRY_BINARY_DIR) + "/bin/" + name;
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left; }
    bool operator==(const Rect&) const = default;
};

// The pointer rests at the bottom left corner between the steps of a test; a shot shows it, as
// an image of a few pixels around that corner. What the tests look at is the output above it.
constexpr int kPointerRows = 32;

Rect whole(const Screenshot& shot) {
    return {0, 0, shot.width(), shot.height() - kPointerRows};
}

// The bounding box of the pixels within `area` for which `match` holds.
template <typename Match> Rect boundsWhere(const Screenshot& shot, Rect area, Match match) {
    Rect r{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (match(shot.pixel(x, y))) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x + 1);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.empty() ? Rect{} : r;
}

Rect boundsOf(const Screenshot& shot, std::uint32_t colour, Rect area) {
    return boundsWhere(shot, area, [colour](std::uint32_t p) { return p == colour; });
}

// What a clock draws: everything that is not the window beneath.
Rect drawnBounds(const Screenshot& shot, std::optional<Rect> area = std::nullopt) {
    return boundsWhere(shot, area.value_or(whole(shot)),
                       [](std::uint32_t p) { return p != kBeneath; });
}

// The middle of the first run of glyph pixels on the middle row of `box`.
std::optional<std::pair<int, int>> glyphPoint(const Screenshot& shot, const Rect& box) {
    const int y = (box.top + box.bottom) / 2;
    for (int x = box.left; x < box.right; ++x)
        if (shot.pixel(x, y) == kGlyphBlue) {
            int end = x;
            while (end < box.right && shot.pixel(end, y) == kGlyphBlue)
                ++end;
            return std::pair{(x + end) / 2, y};
        }
    return std::nullopt;
}

class OnSway : public ::testing::Test {
protected:
    OnSway() {
        // The pointer first, so that the window finds the seat's pointer when it starts.
        beneath.emplace(std::vector<std::string>{binary("HlvryTestWindowBeneath"), "2080c0"});
        ready = beneath->waitForLine("mapped " + std::to_string(pointer.width()) + " " +
                                         std::to_string(pointer.height()),
                                     10000) &&
                beneath->waitForLine("pointer");
        pointer.moveTo(0, pointer.height() - 1);
    }

    void start(const char* name, std::vector<std::string> environment = {}) {
        environment.push_back("XDG_CONFIG_HOME=" + hive.directory().string());
        clock.emplace(std::vector<std::string>{binary(name)}, environment);
    }

    // Waits until a shot satisfies `done`, which looks at `shot`.
    template <typename Done>
    bool shotShows(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return eventually(
            [&] {
                shot = Screenshot::take();
                return done(*shot);
            },
            limit);
    }

    // The clicks the window beneath got, in order.
    std::vector<std::string> clicks() const {
        std::vector<std::string> out;
        for (const std::string& line : beneath->lines())
            if (line.rfind("click ", 0) == 0)
                out.push_back(line);
        return out;
    }

    VirtualPointer pointer;
    std::optional<ChildProgram> beneath;
    bool ready = false;
    testing_support::TemporaryHive hive;
    std::optional<Screenshot> shot;
    std::optional<ChildProgram> clock;
};

TEST_F(OnSway, LightClockAtTheTopRightShapedAndClickedThrough) {
    ASSERT_TRUE(ready) << "the window beneath did not come up";
    start("HlvryLite");
    const int width = pointer.width();
    const Rect box{width - 160, 0, width, 80}; // the light clock's window at the top right
    Rect glyphs;
    ASSERT_TRUE(shotShows([&](const Screenshot& s) {
        glyphs = boundsOf(s, kGlyphBlue, whole(s));
        return !glyphs.empty();
    })) << "no glyphs on the screen";
    EXPECT_EQ(drawnBounds(*shot, Rect{0, 0, box.left, shot->height() - kPointerRows}), Rect{})
        << "drawn left of the window";
    EXPECT_EQ(drawnBounds(*shot, Rect{0, box.bottom, width, shot->height() - kPointerRows}), Rect{})
        << "drawn below the window";
    EXPECT_GT(glyphs.right, width - 30) << "the minutes end near the right edge";

    // Within the window: glyphs, the marker, elsewhere the window beneath, and at the glyphs'
    // edges blends of the two.
    int between = 0, blends = 0;
    bool marker = false;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = shot->pixel(x, y);
            marker |= p == kCyan;
            between += p == kBeneath;
            blends += !plainColour(p);
            ASSERT_TRUE(clockOrBeneath(p))
                << std::hex << p << " at " << std::dec << x << "," << y << " off the glyphs";
        }
    EXPECT_GT(between, 160 * 80 / 3) << "the window's rectangle is drawn";
    EXPECT_GT(blends, 100) << "the glyphs' edges are not smooth";
    // The marker shows wherever it crosses a glyph, which at some seconds it does not.
    EXPECT_TRUE(marker ||
                shotShows([&](const Screenshot& s) { return !boundsOf(s, kCyan, box).empty(); }))
        << "no seconds marker";

    // A click between two glyphs (the colon's side) reaches the window beneath; a click on a
    // glyph does not.
    const auto onGlyph = glyphPoint(*shot, glyphs);
    ASSERT_TRUE(onGlyph);
    const int y = onGlyph->second;
    std::optional<int> gap;
    for (int x = glyphs.left + 40; x + 1 < glyphs.right && !gap; ++x)
        if (shot->pixel(x, y) == kBeneath && shot->pixel(x + 1, y) == kBeneath &&
            shot->pixel(x - 1, y) != kBeneath)
            gap = x + 1;
    ASSERT_TRUE(gap && shot->pixel(*gap, y) == kBeneath) << "no gap between glyphs";
    pointer.moveTo(onGlyph->first, y);
    pointer.click();
    pointer.moveTo(*gap, y);
    pointer.click();
    ASSERT_TRUE(eventually([&] { return !clicks().empty(); })) << "the click went nowhere";
    EXPECT_EQ(clicks().front(), "click " + std::to_string(*gap) + " " + std::to_string(y))
        << "the click on the glyph reached the window beneath";

    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

TEST_F(OnSway, MainClockAtItsPlaceDraggedMenuTooltipAndClose) {
    ASSERT_TRUE(ready) << "the window beneath did not come up";
    hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
               "\"x\"=dword:000000c8\n\"y\"=dword:00000096\n");
    start("Hlvry", {"HLVRY_DISPLAY=wayland"});
    ASSERT_TRUE(shotShows([](const Screenshot& s) {
        return !boundsOf(s, kGlyphBlue, whole(s)).empty();
    })) << "no glyphs on the screen";
    // Saved at (200, 150): what the clock draws starts a little inside that corner.
    const Rect drawn = drawnBounds(*shot);
    EXPECT_GE(drawn.left, 200);
    EXPECT_GE(drawn.top, 150);
    EXPECT_LT(drawn.left, 240);
    EXPECT_LT(drawn.top, 190);
    // The band passes through the glyphs: the seconds colour mixed into the text's (green into
    // the blue), somewhere along them, in the next seconds.
    EXPECT_TRUE(shotShows([&](const Screenshot& s) {
        return !boundsWhere(s, drawn, [](std::uint32_t p) {
                    return (p & 0xff) == 0xff && (p & 0xff00) != 0 && (p & 0xff0000) == 0;
                }).empty();
    })) << "no band in the glyphs";

    // A drag by a glyph moves the clock by the drag's distance.
    const auto grip = glyphPoint(*shot, drawnBounds(*shot));
    ASSERT_TRUE(grip);
    pointer.drag(grip->first, grip->second, grip->first + 60, grip->second + 42, 6);
    Rect dragged;
    EXPECT_TRUE(shotShows(
        [&](const Screenshot& s) {
            dragged = drawnBounds(s);
            return dragged.left == drawn.left + 60 && dragged.top == drawn.top + 42;
        },
        std::chrono::seconds(5)))
        << "at " << dragged.left << "," << dragged.top << ", not " << drawn.left + 60 << ","
        << drawn.top + 42;

    // Resting on a glyph shows the date below the clock, across its middle.
    const auto hover = glyphPoint(*shot, dragged);
    ASSERT_TRUE(hover);
    pointer.moveTo(hover->first, hover->second);
    pointer.moveTo(hover->first + 1, hover->second);
    ASSERT_TRUE(shotShows([&](const Screenshot& s) {
        const Rect now = drawnBounds(s);
        return now.bottom > dragged.bottom + 5 && now.top == dragged.top;
    })) << "no tooltip below the clock";
    const Rect tip = drawnBounds(
        *shot, Rect{0, dragged.bottom + 2, shot->width(), shot->height() - kPointerRows});
    EXPECT_LT(std::abs((tip.left + tip.right) - (dragged.left + dragged.right)), 40)
        << "the tooltip is not centred below the clock";

    // The menu opens at the pointer. A click on another window closes it (the compositor ends
    // its grab), and the clock goes on; opened again, its last item, "Close", ends the program.
    const int mx = hover->first + 20;
    const int my = hover->second + 10;
    auto menuShown = [&](const Screenshot& s) {
        const std::uint32_t p = s.pixel(mx, my);
        return !clockOrBeneath(p);
    };
    auto openMenu = [&] {
        pointer.moveTo(hover->first, hover->second);
        pointer.click(Button::Right);
        return shotShows(menuShown);
    };
    ASSERT_TRUE(openMenu()) << "no menu at the pointer";
    pointer.moveTo(20, 20);
    pointer.click();
    EXPECT_TRUE(shotShows([&](const Screenshot& s) { return !menuShown(s); }))
        << "the menu stays after a click elsewhere";
    EXPECT_EQ(clock->exitStatus(0), -1) << "the click elsewhere ended the clock";
    ASSERT_TRUE(openMenu()) << "no menu the second time";
    // The menu's face runs down its left margin to the last row (the pointer, which a shot
    // shows, moved off it first).
    pointer.moveTo(hover->first - 20, hover->second - 20);
    shot = Screenshot::take();
    const int faceX = hover->first + 4;
    const std::uint32_t face = shot->pixel(faceX, my);
    int last = my;
    while (last + 1 < shot->height() && shot->pixel(faceX, last + 1) == face)
        ++last;
    ASSERT_GT(last, my + 15) << "the menu has one row";
    pointer.moveTo(mx, last - 6);
    pointer.click();
    EXPECT_EQ(clock->exitStatus(10000), 0);
    // Saved where it was dragged: (200 + 60, 150 + 42).
    EXPECT_TRUE(hive.has("\"x\"=dword:00000104")) << hive.text();
    EXPECT_TRUE(hive.has("\"y\"=dword:000000c0")) << hive.text();
}

// At an output scale of 2 the clock has twice the pixels, each of its own a block of two by two
// (its text and shape stay in its own pixels): no edge blurred by the compositor's scaling.
TEST_F(OnSway, LightClockCrispAtScaleTwo) {
    ASSERT_TRUE(ready);
    ASSERT_EQ(std::system("swaymsg -q output HEADLESS-1 scale 2"), 0);
    start("HlvryLite");
    const int width = pointer.width(); // the output's own pixels, as the shot's
    const Rect box{width - 320, 0, width, 160};
    ASSERT_TRUE(shotShows([&](const Screenshot& s) {
        return s.width() == width && !boundsOf(s, kGlyphBlue, box).empty();
    })) << "no glyphs at the top right of the scaled output";
    for (int y = box.top; y < box.bottom; y += 2)
        for (int x = box.left; x < box.right; x += 2) {
            const std::uint32_t p = shot->pixel(x, y);
            ASSERT_TRUE(clockOrBeneath(p)) << std::hex << p << " at " << std::dec << x << "," << y;
            ASSERT_TRUE(shot->pixel(x + 1, y) == p && shot->pixel(x, y + 1) == p &&
                        shot->pixel(x + 1, y + 1) == p)
                << "not a block of its own pixel at " << x << "," << y;
        }
    std::system("swaymsg -q output HEADLESS-1 scale 1");
}

// Files dragged from a GTK 3 window native beside the clock onto one of its glyphs are put on the
// clipboard, their paths apart by spaces, as another client (wl-paste) reads it; a web link
// dragged the same way leaves the clipboard as it was.
TEST_F(OnSway, FilesDroppedOnTheMainClockGoToTheClipboard) {
    ASSERT_TRUE(ready);
    hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
               "\"x\"=dword:000000c8\n\"y\"=dword:00000096\n");
    start("Hlvry", {"HLVRY_DISPLAY=wayland"});
    ASSERT_TRUE(shotShows([](const Screenshot& s) {
        return !boundsOf(s, kGlyphBlue, whole(s)).empty();
    })) << "no glyphs on the screen";
    const auto glyph = glyphPoint(*shot, drawnBounds(*shot));
    ASSERT_TRUE(glyph);
    const std::string dir = hive.directory().string();
    const std::string uri = "file://" + dir;
    const std::string files = dir + "/a.b " + dir + "/c d.e";
    struct Row {
        const char* name;
        std::vector<std::string> uris;
        std::string clipboard; // afterwards
    } rows[] = {
        {"files", {uri + "/a.b", uri + "/c%20d.e"}, files},
        {"web link", {"https://example.org/page"}, files},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(HLVRY_SOURCE_DIR) + "/tests/x11/DragSource.py",
                                         "0", "0", "--uris"};
        argv.insert(argv.end(), row.uris.begin(), row.uris.end());
        ChildProgram source(argv, {"GDK_BACKEND=wayland"});
        ASSERT_TRUE(eventually([&] {
            const auto lines = source.lines();
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("ready ", 0) == 0; });
        })) << "the drag source did not show up";
        // sway tiles it beside the window beneath: the right half of the output.
        const int fromX = pointer.width() - 80, fromY = pointer.height() - 120;
        pointer.moveTo(fromX, fromY);
        pointer.press();
        for (int step = 1; step <= 12; ++step)
            pointer.moveTo(fromX + (glyph->first - fromX) * step / 12,
                           fromY + (glyph->second - fromY) * step / 12);
        // Held there a moment, as a hand would, for the clock to answer the drag.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        pointer.release();
        EXPECT_TRUE(eventually([&] {
            return testing_x11::run("timeout 5 wl-paste -n 2>/dev/null") == row.clipboard;
        })) << testing_x11::run("timeout 5 wl-paste -n 2>&1");
        pointer.moveTo(0, pointer.height() - 1);
    }
    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

// With no override the main clock picks sway, whose layer shell it needs, over an X server
// there beside it (XWayland in a session), and an X server alone when no compositor is named.
TEST(MainClockChoosesItsDisplay, WaylandWithTheLayerShellElseX11) {
    const char* named = std::getenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(named) << "not started by with-sway.sh";
    const std::string sway = named;
    testing_support::TemporaryHive hive;
    {
        testing_x11::VirtualDisplay xvfb; // names itself alone in this process's environment
        for (const bool withSway : {true, false}) {
            SCOPED_TRACE(withSway ? "sway and an X server" : "an X server alone");
            std::vector<std::string> environment{"XDG_CONFIG_HOME=" + hive.directory().string(),
                                                 "HLVRY_WAYLAND_TRACE=1"};
            if (withSway)
                environment.push_back("WAYLAND_DISPLAY=" + sway);
            ChildProgram clock({"/bin/sh", "-c", "exec \"$0\" 2>&1", binary("Hlvry")}, environment);
            testing_x11::Inspector inspector;
            if (withSway) {
                EXPECT_TRUE(eventually([&] {
                    for (const std::string& line : clock.lines())
                        if (line.rfind("wayland: layer surface of ", 0) == 0)
                            return true;
                    return false;
                })) << "no layer surface";
                EXPECT_TRUE(inspector.windowsNamed("Halvory").empty()) << "an X window too";
            } else {
                EXPECT_TRUE(eventually([&] {
                    const auto windows = inspector.windowsNamed("Halvory");
                    return !windows.empty() && inspector.viewable(windows.front());
                })) << "no X window";
            }
            kill(clock.pid(), SIGTERM);
            EXPECT_EQ(clock.exitStatus(10000), 0);
        }
    }
    setenv("WAYLAND_DISPLAY", sway.c_str(), 1);
}

// Last: the compositor does not come back for the tests after it.
TEST_F(OnSway, BothClocksEndWithZeroWhenTheCompositorGoes) {
    ASSERT_TRUE(ready);
    start("HlvryLite");
    ChildProgram main({binary("Hlvry")},
                      {"XDG_CONFIG_HOME=" + hive.directory().string(), "HLVRY_DISPLAY=wayland"});
    ASSERT_TRUE(
        shotShows([](const Screenshot& s) { return !boundsOf(s, kGlyphBlue, whole(s)).empty(); }));
    ASSERT_TRUE(eventually([&] { return hive.has("Pos"); }, std::chrono::seconds(10)));
    const char* sway = std::getenv("HLVRY_SWAY_PID");
    ASSERT_TRUE(sway) << "not started by with-sway.sh";
    kill(std::atoi(sway), SIGKILL);
    EXPECT_EQ(clock->exitStatus(10000), 0);
    EXPECT_EQ(main.exitStatus(10000), 0);
}

} // namespace
