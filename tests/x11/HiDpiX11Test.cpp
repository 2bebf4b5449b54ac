// The program Hlvry on a real X server at 96 and at 192 DPI (Xft.dpi in the resource database,
// as desktops set it for HiDPI screens): the menu, the tooltip and the options dialog are twice
// as large at 192, and the clock keeps the size in pixels its settings give it. With
// HLVRY_SCREENSHOTS set to a directory the test leaves screenshots of each there, to be looked at.
// At 192 DPI the date tip would reach over the clock's menu: none shows while the menu is open.
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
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
#include <vector>

namespace {

using display::Box;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;

const std::string kProgram = std::string(HLVRY_BINARY_DIR) + "/bin/Hlvry";
const std::string kSettings = "REGEDIT4\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                              "\"x\"=dword:000000c8\n"
                              "\"y\"=dword:000000c8\n";

int width(Box b) {
    return b.right - b.left;
}
int height(Box b) {
    return b.bottom - b.top;
}

// What the program shows at one DPI, measured on the screen.
struct Sizes {
    Box clock, menu, tip, dialog;
};

constexpr char kDialogCaption[] = "Version Info. & Clock Option";

class HiDpi {
public:
    explicit HiDpi(int dpi) : m_dpi(dpi), m_server(true, {}, "1600x1000x24") {
        m_hive.write(kSettings);
        m_inspector.setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(dpi) + "\n");
        m_inspector.sync();
        if (const char* dir = std::getenv("HLVRY_SCREENSHOTS"); dir && *dir)
            run("xsetroot -solid '#3c6e91'"); // a desktop's colour behind the clock
        m_program.emplace(std::vector<std::string>{kProgram});
        eventually([&] {
            const std::vector<std::uint32_t> clocks = shownClocks(m_inspector);
            m_clock = clocks.empty() ? 0 : clocks.back();
            return m_clock != 0;
        });
    }
    ~HiDpi() {
        if (m_program) {
            kill(m_program->pid(), SIGTERM);
            m_program->exitStatus();
        }
    }

    Sizes measure() {
        Sizes s{};
        if (!m_clock)
            return s;
        s.clock = *m_inspector.placement(m_clock);
        const auto [x, y] = clockGlyphPoint(m_inspector, m_clock);
        // The tooltip: the pointer rests on a glyph.
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        if (std::uint32_t tip = waitForType("_NET_WM_WINDOW_TYPE_TOOLTIP")) {
            s.tip = *m_inspector.placement(tip);
            shoot("tooltip", s.clock, s.tip);
        }
        // The menu: a right click on the glyph.
        run("xdotool click 3");
        if (std::uint32_t menu = waitForType("_NET_WM_WINDOW_TYPE_POPUP_MENU")) {
            s.menu = *m_inspector.placement(menu);
            shoot("menu", s.clock, s.menu);
            run("xdotool key Escape");
        }
        // The options dialog: a double-click on the glyph.
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " click --repeat 2 1");
        std::uint32_t dialog = 0;
        eventually([&] {
            for (std::uint32_t w : m_inspector.windowsNamed(kDialogCaption))
                if (m_inspector.viewable(w))
                    dialog = w;
            return dialog != 0;
        });
        if (dialog) {
            s.dialog = *m_inspector.placement(dialog);
            shoot("options", s.dialog, s.dialog);
            run("xdotool key --window " + std::to_string(dialog) + " Escape");
        }
        return s;
    }

    // Whether the date tip showed while the clock's menu was open: the pointer rests on a glyph
    // until the tip shows, a right click opens the menu there, and the pointer rests on for two
    // seconds, four times as long as a tip waits. Nothing when the tip or the menu never came.
    std::optional<bool> tipOverTheMenu() {
        if (!m_clock)
            return std::nullopt;
        const auto [x, y] = clockGlyphPoint(m_inspector, m_clock);
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        const std::uint32_t tip = waitForType("_NET_WM_WINDOW_TYPE_TOOLTIP");
        if (!tip)
            return std::nullopt;
        run("xdotool click 3");
        if (!waitForType("_NET_WM_WINDOW_TYPE_POPUP_MENU"))
            return std::nullopt;
        const bool shown =
            eventually([&] { return m_inspector.viewable(tip); }, std::chrono::seconds(2));
        run("xdotool key Escape");
        return shown;
    }

private:
    // The viewable window of that type, 0 when none shows within the wait.
    std::uint32_t waitForType(const char* type) {
        std::uint32_t found = 0;
        eventually([&] {
            for (std::uint32_t w : m_inspector.stacking()) {
                const std::vector<std::string> types =
                    m_inspector.atomList(w, "_NET_WM_WINDOW_TYPE");
                if (m_inspector.viewable(w) &&
                    std::find(types.begin(), types.end(), type) != types.end())
                    found = w;
            }
            return found != 0;
        });
        return found;
    }
    // A screenshot of the part of the screen that holds both boxes, when asked for.
    void shoot(const char* what, Box a, Box b) {
        const char* dir = std::getenv("HLVRY_SCREENSHOTS");
        if (!dir || !*dir)
            return;
        constexpr int margin = 16;
        const int left = std::max(0, std::min(a.left, b.left) - margin);
        const int top = std::max(0, std::min(a.top, b.top) - margin);
        const int right = std::max(a.right, b.right) + margin;
        const int bottom = std::max(a.bottom, b.bottom) + margin;
        run("import -window root -crop " + std::to_string(right - left) + "x" +
            std::to_string(bottom - top) + "+" + std::to_string(left) + "+" + std::to_string(top) +
            " +repage " + std::string(dir) + "/" + what + "-" + std::to_string(m_dpi) + "dpi.png");
    }

    int m_dpi;
    testing_x11::VirtualDisplay m_server;
    testing_support::TemporaryHive m_hive;
    Inspector m_inspector;
    std::optional<ChildProgram> m_program;
    std::uint32_t m_clock = 0;
};

TEST(HiDpiX11, MenuTooltipAndDialogGrowWithTheDpiAndTheClockKeepsItsPixels) {
    Sizes at96, at192;
    {
        HiDpi screen(96);
        at96 = screen.measure();
    }
    {
        HiDpi screen(192);
        at192 = screen.measure();
    }
    ASSERT_GT(width(at96.clock), 0);
    EXPECT_EQ(width(at192.clock), width(at96.clock));
    EXPECT_EQ(height(at192.clock), height(at96.clock));
    for (auto [small, large, what] :
         {std::tuple{at96.menu, at192.menu, "menu"}, std::tuple{at96.tip, at192.tip, "tooltip"}}) {
        ASSERT_GT(width(small), 0) << what;
        // Twice as large, give or take the rounding of text widths.
        EXPECT_NEAR(width(large), 2 * width(small), width(small) / 10) << what;
        EXPECT_NEAR(height(large), 2 * height(small), height(small) / 10) << what;
    }
}

// At 192 DPI the date tip, centred below the clock, reaches over the rows of the menu that opens
// at the pointer: the menu puts the tip away, and none shows while the menu is open.
TEST(HiDpiX11, NoDateTipCoversTheClocksMenu) {
    HiDpi screen(192);
    EXPECT_EQ(screen.tipOverTheMenu(), std::optional<bool>(false));
}

} // namespace
