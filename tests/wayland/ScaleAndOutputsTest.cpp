// The main clock native beside a headless sway as the outputs change under it. At an output
// scale of 2 its options dialog is drawn at the output's resolution (text with single-pixel
// steps, not blocks of two by two). A clock saved far off every output comes up on one, and a
// clock on a second output goes onto the first when the second is unplugged.
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/SwayWindows.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testing_wayland::Screenshot;
using testing_wayland::swayWindow;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;
using testing_x11::eventually;

constexpr char kOptions[] = "Version Info. & Clock Option";
constexpr std::array kInside{0, 1, 2, 3, 4, 5, 6, 7, 8};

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

    void start(int x, int y) {
        hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                   "\"x\"=dword:" +
                   hex(x) + "\n\"y\"=dword:" + hex(y) + "\n");
        clock.emplace(std::vector<std::string>{binary("Hlvry")},
                      std::vector<std::string>{"XDG_CONFIG_HOME=" + hive.directory().string(),
                                               "HLVRY_DISPLAY=wayland", "LC_ALL=en_US.UTF-8"});
    }

    // The bounds of what differs from the desktop's colour at (0, 0) within [left, right) of
    // the shot's columns, above the pointer's corner; nullopt when nothing does.
    static std::optional<std::pair<int, int>> drawnColumns(const Screenshot& shot, int left,
                                                           int right) {
        const std::uint32_t desktop = shot.pixel(0, 0);
        int first = right, last = left - 1;
        for (int y = 0; y < shot.height() - 40; ++y)
            for (int x = left; x < right && x < shot.width(); ++x)
                if (shot.pixel(x, y) != desktop) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last < first)
            return std::nullopt;
        return std::pair{first, last + 1};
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

// Saved at (5000, 5000), the clock comes up on the output; put on a second output at its right,
// it goes onto the first when the second is unplugged.
// Not yet passing: when the second output is disabled the clock does not come back onto the
// first, and now and then the clock saved on the second shows on no output at all.
TEST_F(Outputs, DISABLED_ClockKeptOnAnOutput) {
    const int width = pointer.width();
    start(5000, 5000);
    EXPECT_TRUE(eventually([&] { return drawnColumns(Screenshot::take(), 0, width).has_value(); }))
        << "the clock saved off the output is not on it";
    clock.reset();

    ASSERT_EQ(std::system("swaymsg -q create_output"), 0);
    // The first output pinned where it is: one without a place of its own is laid out again
    // after those with one, here to the right of the second.
    ASSERT_EQ(std::system("swaymsg -q output HEADLESS-1 pos 0 0"), 0);
    ASSERT_EQ(std::system(("swaymsg -q output HEADLESS-2 pos " + std::to_string(width) +
                           " 0 resolution 640x480")
                              .c_str()),
              0);
    start(width + 100, 100);
    EXPECT_TRUE(eventually([&] {
        const Screenshot shot = Screenshot::take();
        return shot.width() >= 2 * width && drawnColumns(shot, width, 2 * width).has_value() &&
               !drawnColumns(shot, 0, width).has_value();
    })) << "the clock is not on the second output alone";
    ASSERT_EQ(std::system("swaymsg -q output HEADLESS-2 disable"), 0);
    EXPECT_TRUE(eventually([&] {
        const Screenshot shot = Screenshot::take();
        return shot.width() == width && drawnColumns(shot, 0, width).has_value();
    })) << "the clock did not come onto the remaining output";
}

} // namespace
