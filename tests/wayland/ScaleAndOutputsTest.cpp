// The main clock native beside a headless sway as the outputs change under it. At an output
// scale of 2 its options dialog is drawn at the output's resolution (text with single-pixel
// steps, not blocks of two by two). Beside a nested sway, whose outputs can be unplugged: a
// clock saved far off every output comes up on one, a clock on a second output goes onto the
// first when the second is unplugged, and one whose outputs all went shows on the next.
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/NestedSway.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/SwayWindows.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testing_wayland::NestedSway;
using testing_wayland::Screenshot;
using testing_wayland::swayWindow;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;
using testing_x11::eventually;

constexpr char kOptions[] = "Version Info. & Clock Option";
constexpr std::array kInside{0, 1, 2, 3, 4, 5, 6, 7, 8};

// Screen coordinates, right and bottom excluded.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Size {
    int width = 0, height = 0;
};

std::string binary(const char* name) {
    return std::string(HLVRY_BINARY_DIR) + "/bin/" + name;
}

std::string hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

class Outputs : public ::testing::Test {
protected:
    ~Outputs() override {
        clock.reset();
        std::system("swaymsg -q output HEADLESS-1 scale 1");
    }

    // Starts the clock saved at (x, y); its stderr kept, with the back end's trace, or shown.
    void start(int x, int y, ChildProgram::Errors errors = ChildProgram::Errors::Shown) {
        hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                   "\"x\"=dword:" +
                   hex(x) + "\n\"y\"=dword:" + hex(y) + "\n");
        std::vector<std::string> environment{"XDG_CONFIG_HOME=" + hive.directory().string(),
                                             "HLVRY_DISPLAY=wayland", "LC_ALL=en_US.UTF-8"};
        if (errors == ChildProgram::Errors::Kept)
            environment.push_back("HLVRY_WAYLAND_TRACE=1");
        clock.emplace(std::vector<std::string>{binary("Hlvry")}, environment, errors);
    }

    // The bounds of what differs from the desktop's colour at (0, 0); nullopt when nothing does.
    static std::optional<Box> drawnBox(const Screenshot& shot) {
        const std::uint32_t desktop = shot.pixel(0, 0);
        std::optional<Box> box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != desktop) {
                    if (!box)
                        box = Box{x, y, x + 1, y + 1};
                    box->left = std::min(box->left, x);
                    box->top = std::min(box->top, y);
                    box->right = std::max(box->right, x + 1);
                    box->bottom = std::max(box->bottom, y + 1);
                }
        return box;
    }

    VirtualPointer pointer;
    testing_support::TemporaryHive hive;
    std::optional<ChildProgram> clock;
};

// Somewhere in `area` of the shot a pixel differs from both its neighbours along a row and
// along a column: a rendering scaled up by two has none.
bool hasSinglePixelSteps(const Screenshot& shot, int left, int top, int right, int bottom) {
    bool across = false, down = false;
    for (int y = top + 1; y + 1 < bottom; ++y)
        for (int x = left + 1; x + 1 < right; ++x) {
            const std::uint32_t p = shot.pixel(x, y);
            across = across || (p != shot.pixel(x - 1, y) && p != shot.pixel(x + 1, y));
            down = down || (p != shot.pixel(x, y - 1) && p != shot.pixel(x, y + 1));
        }
    return across && down;
}

TEST_F(Outputs, OptionsDialogCrispAtScaleTwo) {
    ASSERT_EQ(std::system("swaymsg -q output HEADLESS-1 scale 2"), 0);
    start(10, 10);
    // The pointer's arrow out of the way, that it is not taken for the clock.
    pointer.moveTo(pointer.width() - 1, pointer.height() - 1);
    // Double-click the clock well inside a glyph (logical 10, 10 and on: 20, 20 and on in the
    // shot, which has the output's own pixels; the pointer goes by logical ones, half those).
    std::optional<std::pair<int, int>> glyph;
    ASSERT_TRUE(eventually([&] {
        const Screenshot shot = Screenshot::take();
        const std::uint32_t desktop = shot.pixel(0, 0);
        for (int y = 40; y < 160 && !glyph; ++y)
            for (int x = 24; x < 400 && !glyph; ++x)
                if (std::all_of(kInside.begin(), kInside.end(),
                                [&](int d) { return shot.pixel(x + d, y) != desktop; }))
                    glyph = std::pair{x + 4, y};
        return glyph.has_value();
    })) << "no clock at its saved place";
    pointer.moveTo(glyph->first / 2 - 1, glyph->second / 2);
    pointer.moveTo(glyph->first / 2, glyph->second / 2);
    pointer.doubleClick();
    std::optional<testing_wayland::SwayWindow> dialog;
    ASSERT_TRUE(eventually([&] {
        dialog = swayWindow(kOptions);
        return dialog && dialog->width > 0;
    })) << "no options dialog"
        << (dialog ? " (a window without its place)" : "");
    // Its own pixels in the shot, the output's twice the logical ones, cut to the output.
    const Screenshot shot = Screenshot::take();
    const int left = std::max(dialog->left * 2, 0), top = std::max(dialog->top * 2, 0);
    const int right = std::min((dialog->left + dialog->width) * 2, shot.width());
    const int bottom = std::min((dialog->top + dialog->height) * 2, shot.height());
    ASSERT_GT(right - left, 100);
    ASSERT_GT(bottom - top, 100);
    EXPECT_TRUE(hasSinglePixelSteps(shot, left, top, right, bottom))
        << "the dialog is a rendering scaled up by two";
}

// The clock beside a sway of its own whose outputs are plugged and unplugged (NestedSway): it
// never stays wholly off them, and ends saving where it really was.
class KeptOnTheOutputs : public Outputs {
protected:
    // Starts the clock saved at (x, y) and waits for its layer surface, whose size it takes.
    void startAt(int x, int y) {
        start(x, y, ChildProgram::Errors::Kept);
        ASSERT_TRUE(eventually(
            [&] {
                const std::string trace = clock->errors();
                const std::size_t at = trace.find("wayland: layer surface of ");
                return at != std::string::npos &&
                       std::sscanf(trace.c_str() + at, "wayland: layer surface of %dx%d",
                                   &window.width, &window.height) == 2;
            },
            std::chrono::seconds(10)))
            << clock->errors();
    }

    // Whether the screen is `screenWidth` wide and what it shows of the clock lies within its
    // window placed at (x, y).
    bool shownAt(int x, int y, int screenWidth) const {
        const Screenshot shot = Screenshot::take();
        const std::optional<Box> drawn = drawnBox(shot);
        return shot.width() == screenWidth && drawn && drawn->left >= x && drawn->top >= y &&
               drawn->right <= x + window.width && drawn->bottom <= y + window.height;
    }

    // Ends the clock; the position it saved.
    std::optional<std::pair<int, int>> endAndReadPosition() {
        EXPECT_EQ(kill(clock->pid(), SIGTERM), 0);
        EXPECT_EQ(clock->exitStatus(), 0) << clock->errors();
        clock.reset();
        const std::string text = hive.text();
        const std::size_t at = text.find("\\Hlvry\\Pos]");
        unsigned x = 0, y = 0;
        if (at == std::string::npos || std::sscanf(text.c_str() + text.find('\n', at),
                                                   " \"x\"=dword:%x \"y\"=dword:%x", &x, &y) != 2)
            return std::nullopt;
        return std::pair{static_cast<int>(x), static_cast<int>(y)};
    }

    Size window; // the clock's
};

// Saved far beyond the only output, the clock comes up at its bottom right corner.
TEST_F(KeptOnTheOutputs, SavedOffTheOutputItStartsOnIt) {
    NestedSway sway(640, 480);
    ASSERT_NO_FATAL_FAILURE(startAt(5000, 5000));
    EXPECT_TRUE(eventually([&] { return shownAt(640 - window.width, 480 - window.height, 640); }))
        << "not at the output's corner";
    EXPECT_EQ(endAndReadPosition(), std::pair(640 - window.width, 480 - window.height));
}

// On a second output at the first one's right it stays there; when that output is unplugged it
// comes onto the first at the same height.
TEST_F(KeptOnTheOutputs, OnAnOutputUnpluggedItComesOntoTheOneLeft) {
    NestedSway sway(640, 480);
    const std::string second = sway.plug({640, 0, 640, 480});
    ASSERT_NO_FATAL_FAILURE(startAt(740, 100));
    EXPECT_TRUE(eventually([&] { return shownAt(740, 100, 1280); })) << "not at its saved place";
    sway.unplug(second);
    EXPECT_TRUE(eventually([&] { return shownAt(640 - window.width, 100, 640); }))
        << "not at the remaining output's edge";
    EXPECT_EQ(endAndReadPosition(), std::pair(640 - window.width, 100));
}

// With every output unplugged it waits, and shows again on the next one plugged in.
TEST_F(KeptOnTheOutputs, ItShowsOnTheNextOutputAfterAllWent) {
    NestedSway sway(640, 480);
    ASSERT_NO_FATAL_FAILURE(startAt(100, 100));
    EXPECT_TRUE(eventually([&] { return shownAt(100, 100, 640); })) << "not at its saved place";
    sway.unplug("WL-1");
    sway.plug({0, 0, 640, 480});
    EXPECT_TRUE(eventually([&] { return shownAt(100, 100, 640); })) << "not on the new output";
    EXPECT_EQ(endAndReadPosition(), std::pair(100, 100));
}

} // namespace
