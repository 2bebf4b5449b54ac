// Both programs native on a headless sway (scripts/with-wayland.sh sway), seen the way a user
// sees them: screenshots (grim) and a virtual pointer. HlvryLite goes native by itself and sits
// at the top right, its glyphs over the window below with nothing drawn between them, and a
// click between two glyphs reaches that window; the main clock, forced native, comes up where
// it was saved, follows a drag by a glyph, opens its menu at the pointer and its tooltip below
// it, and "Close" ends it with the dragged position saved. Both end with 0 on SIGTERM and when
// the compositor goes away. Under KWin, HlvryLite goes native too.
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_wayland::Screenshot;
using testing_wayland::takeScreenshot;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;
using testing_x11::Compositor;
using testing_x11::eventually;
using testing_x11::VirtualDisplay;

constexpr std::uint32_t kGlyphBlue = 0x0000ff; // both clocks' text colour
constexpr std::uint32_t kCyan = 0x00ffff;      // HlvryLite's marker, Hlvry's band

std::string program(const char* name) {
    return std::string(HLVRY_BINARY_DIR) + "/bin/" + name;
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left; }
};

// The bounding box of the pixels of `colour` within `area` of the shot.
Rect boundsOf(const Screenshot& shot, std::uint32_t colour, Rect area) {
    Rect r{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(x, y) == colour) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x + 1);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.empty() ? Rect{} : r;
}

Rect whole(const Screenshot& shot) {
    return {0, 0, shot.width, shot.height};
}

// A point of the shot's glyphs: the middle of the first run of glyph pixels on the box's middle
// row.
std::optional<std::pair<int, int>> glyphPoint(const Screenshot& shot, const Rect& box) {
    const int y = (box.top + box.bottom) / 2;
    for (int x = box.left; x < box.right; ++x)
        if (shot.at(x, y) == kGlyphBlue) {
            int end = x;
            while (end < box.right && shot.at(end, y) == kGlyphBlue)
                ++end;
            return std::pair{(x + end) / 2, y};
        }
    return std::nullopt;
}

class OnSway : public ::testing::Test {
protected:
    OnSway() {
        target.emplace(
            std::vector<std::string>{"/usr/bin/python3", std::string(HLVRY_SOURCE_DIR) +
                                                             "/tests/wayland/ClickTarget.py"},
            std::vector<std::string>{"GDK_BACKEND=wayland", "NO_AT_BRIDGE=1"});
        ready = target->waitForLine("ready", 15000);
        // What lies under the clocks, once the window below has drawn itself and the focus has
        // settled: two shots in a row alike.
        if (ready)
            eventually(
                [&] {
                    std::optional<Screenshot> last = std::exchange(below, takeScreenshot());
                    return below && last && below->rgb == last->rgb;
                },
                std::chrono::seconds(5));
    }

    void start(const char* name, std::vector<std::string> environment = {}) {
        environment.push_back("XDG_CONFIG_HOME=" + hive.directory().string());
        clock.emplace(std::vector<std::string>{program(name)}, environment);
    }

    // Waits until the shot shows glyphs within `area`; their bounds.
    Rect waitForGlyphs(Rect area, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        Rect found;
        eventually(
            [&] {
                shot = takeScreenshot();
                found = shot ? boundsOf(*shot, kGlyphBlue, area) : Rect{};
                return !found.empty();
            },
            limit);
        return found;
    }

    // The bounding box of what differs from the window below within `area` (all of the shot).
    Rect drawnBounds(const Screenshot& now, std::optional<Rect> area = std::nullopt) const {
        const Rect a = area.value_or(whole(now));
        Rect r{a.right, a.bottom, a.left, a.top};
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                if (now.at(x, y) != below->at(x, y)) {
                    r.left = std::min(r.left, x);
                    r.right = std::max(r.right, x + 1);
                    r.top = std::min(r.top, y);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r.empty() ? Rect{} : r;
    }

    // The lines the window below printed for presses.
    std::vector<std::string> presses() const {
        std::vector<std::string> out;
        for (const std::string& line : target->lines())
            if (line.rfind("press ", 0) == 0)
                out.push_back(line);
        return out;
    }

    VirtualDisplay compositor{Compositor::Sway};
    testing_support::TemporaryHive hive;
    std::optional<ChildProgram> target;
    bool ready = false;
    std::optional<Screenshot> below;
    std::optional<Screenshot> shot;
    std::optional<ChildProgram> clock;
};

TEST_F(OnSway, LightClockAtTheTopRightShapedAndClickedThrough) {
    ASSERT_TRUE(ready && below) << "the window below did not come up";
    start("HlvryLite");
    const int width = below->width;
    const Rect box{width - 160, 0, width, 80}; // the light clock's window at the top right
    const Rect glyphs = waitForGlyphs(whole(*below));
    ASSERT_FALSE(glyphs.empty()) << "no glyphs on the screen";
    EXPECT_GE(glyphs.left, box.left);
    EXPECT_LE(glyphs.bottom, box.bottom);
    EXPECT_GT(glyphs.right, width - 30) << "the minutes end near the right edge";

    // Within the window: glyphs, the marker, and elsewhere exactly what lies below.
    int between = 0;
    bool marker = false;
    std::optional<std::pair<int, int>> gap; // a point below, between two glyph pixels of a row
    for (int y = box.top; y < box.bottom; ++y) {
        int lastGlyph = -1;
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = shot->at(x, y);
            if (p == kGlyphBlue) {
                lastGlyph = x;
                continue;
            }
            if (p == kCyan) {
                marker = true;
                continue;
            }
            ASSERT_EQ(p, below->at(x, y)) << "drawn at " << x << "," << y << " off the glyphs";
            ++between;
            if (!gap && lastGlyph >= 0 && x > glyphs.left + 40 && x + 1 < box.right &&
                shot->at(x + 1, y) != kGlyphBlue && y == (glyphs.top + glyphs.bottom) / 2)
                for (int r = x + 1; r < box.right; ++r)
                    if (shot->at(r, y) == kGlyphBlue) {
                        gap = std::pair{x, y};
                        break;
                    }
        }
    }
    // The marker shows wherever it crosses a glyph, which at some seconds it does not.
    EXPECT_TRUE(marker || eventually(
                              [&] {
                                  const auto later = takeScreenshot();
                                  return later && !boundsOf(*later, kCyan, box).empty();
                              },
                              std::chrono::seconds(8)))
        << "no seconds marker";
    EXPECT_GT(between, 160 * 80 / 3) << "the window's rectangle is drawn";

    // A click between glyphs reaches the window below; a click on a glyph does not.
    ASSERT_TRUE(gap) << "no gap between glyphs on the middle row";
    VirtualPointer pointer;
    const auto onGlyph = glyphPoint(*shot, glyphs);
    ASSERT_TRUE(onGlyph);
    pointer.click(onGlyph->first, onGlyph->second);
    pointer.click(gap->first, gap->second);
    ASSERT_TRUE(eventually([&] { return !presses().empty(); })) << "the click went nowhere";
    EXPECT_EQ(presses().front(),
              "press 1 " + std::to_string(gap->first) + " " + std::to_string(gap->second))
        << "the click on the glyph reached the window below";

    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

TEST_F(OnSway, MainClockAtItsPlaceDraggedMenuTooltipAndClose) {
    ASSERT_TRUE(ready && below) << "the window below did not come up";
    hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
               "\"x\"=dword:000000c8\n\"y\"=dword:00000096\n");
    start("Hlvry", {"HLVRY_DISPLAY=wayland"});
    ASSERT_FALSE(waitForGlyphs(whole(*below)).empty()) << "no glyphs on the screen";
    // Saved at (200, 150): what the clock draws starts a little inside that corner.
    const Rect drawn = drawnBounds(*shot);
    EXPECT_GE(drawn.left, 200);
    EXPECT_GE(drawn.top, 150);
    EXPECT_LT(drawn.left, 240);
    EXPECT_LT(drawn.top, 190);
    // The band passes through the glyphs: pixels of its colour among them in the next shots.
    EXPECT_TRUE(eventually(
        [&] {
            shot = takeScreenshot();
            return shot && !boundsOf(*shot, kCyan, drawn).empty();
        },
        std::chrono::seconds(10)))
        << "no band in the glyphs";

    // A drag by a glyph moves the clock by the drag's distance.
    VirtualPointer pointer;
    const auto grip = glyphPoint(*shot, drawn);
    ASSERT_TRUE(grip);
    pointer.moveTo(grip->first, grip->second);
    pointer.press(1);
    for (int step = 1; step <= 6; ++step)
        pointer.moveTo(grip->first + 10 * step, grip->second + 7 * step);
    pointer.release(1);
    const Rect expected{drawn.left + 60, drawn.top + 42, drawn.right + 60, drawn.bottom + 42};
    Rect dragged;
    EXPECT_TRUE(eventually([&] {
        shot = takeScreenshot();
        dragged = shot ? drawnBounds(*shot) : Rect{};
        return dragged.left == expected.left && dragged.top == expected.top;
    })) << "at "
        << dragged.left << "," << dragged.top << ", not " << expected.left << "," << expected.top;

    // Resting on a glyph shows the date below the clock, across its middle.
    const auto hover = glyphPoint(*shot, dragged);
    ASSERT_TRUE(hover);
    pointer.moveTo(hover->first, hover->second);
    pointer.moveTo(hover->first + 1, hover->second);
    EXPECT_TRUE(eventually(
        [&] {
            shot = takeScreenshot();
            const Rect now = shot ? drawnBounds(*shot) : Rect{};
            return now.bottom > dragged.bottom + 5 && now.top == dragged.top;
        },
        std::chrono::seconds(10)))
        << "no tooltip below the clock";
    const Rect tip = drawnBounds(*shot, Rect{0, dragged.bottom + 2, shot->width, shot->height});
    EXPECT_LT(std::abs((tip.left + tip.right) - (dragged.left + dragged.right)), 40)
        << "the tooltip is not centred below the clock";

    // The menu opens at the pointer; its last item, "Close", ends the program.
    pointer.click(hover->first, hover->second, 3);
    const int mx = hover->first + 20;
    const int my = hover->second + 10;
    ASSERT_TRUE(eventually([&] {
        shot = takeScreenshot();
        return shot && shot->at(mx, my) != below->at(mx, my) && shot->at(mx, my) != kGlyphBlue &&
               shot->at(mx, my) != kCyan;
    })) << "no menu at the pointer";
    // The menu's face runs down its left margin to the last row, "Close" (the pointer, which a
    // shot shows, moved off it first).
    pointer.moveTo(hover->first - 20, hover->second - 20);
    shot = takeScreenshot();
    const int faceX = hover->first + 4;
    const std::uint32_t face = shot->at(faceX, my);
    int last = my;
    while (last + 1 < shot->height && shot->at(faceX, last + 1) == face)
        ++last;
    ASSERT_GT(last, my + 15) << "the menu has one row";
    pointer.click(mx, last - 6);
    EXPECT_EQ(clock->exitStatus(10000), 0);
    // Saved where it was dragged: (200 + 60, 150 + 42).
    EXPECT_TRUE(hive.has("\"x\"=dword:00000104")) << hive.text();
    EXPECT_TRUE(hive.has("\"y\"=dword:000000c0")) << hive.text();
}

TEST_F(OnSway, BothClocksEndWithZeroWhenTheCompositorGoes) {
    ASSERT_TRUE(ready);
    start("HlvryLite");
    ChildProgram main({program("Hlvry")},
                      {"XDG_CONFIG_HOME=" + hive.directory().string(), "HLVRY_DISPLAY=wayland"});
    ASSERT_FALSE(waitForGlyphs(whole(*below)).empty());
    ASSERT_TRUE(eventually([&] { return hive.has("Pos"); }, std::chrono::seconds(10)));
    compositor.killServer();
    EXPECT_EQ(clock->exitStatus(10000), 0);
    EXPECT_EQ(main.exitStatus(10000), 0);
}

} // namespace
