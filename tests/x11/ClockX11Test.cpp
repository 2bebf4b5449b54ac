// The main clock on a real X server, bare and under openbox, driven from outside as a user would
// (xdotool) and looked at as another client sees it (the Inspector): its name, shape and place
// in the stacking, the seconds band in its pixels, the menu of a right-click and how it closes,
// dragging (slow and as one burst) and its end, and Close ending the program. The clock runs in
// ClockX11Host (next to this file) with the settings of a hive the fixture writes.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/GrabProbe.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using display::Box;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;
using ShapeKind = Inspector::ShapeKind;
using namespace std::chrono_literals;

constexpr int kClockX = 300; // where the settings put the clock
constexpr int kClockY = 200;
constexpr std::uint32_t kTextBlue = 0x0000ff;
constexpr std::uint32_t kSecondsCyan = 0x00ffff;

// Blue text, a cyan seconds band, a tick every second, and a font every machine of ours has.
const std::string kSettings = "REGEDIT4\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                              "\"x\"=dword:0000012c\n"
                              "\"y\"=dword:000000c8\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Font]\n"
                              "\"color\"=dword:00ff0000\n"
                              "\"height\"=dword:00000050\n"
                              "\"facename\"=\"DejaVu Sans\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Sec]\n"
                              "\"color\"=dword:00ffff00\n"
                              "\"interval\"=dword:00000001\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool inside(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

// The face's colour at column x of the band centred at `centre`: the band's layers from the
// innermost out, the seconds cyan mixed into the text blue less and less, then the text blue.
std::uint32_t faceColour(int x, int centre) {
    struct Layer {
        int halfWidth;
        std::uint32_t rgb;
    };
    constexpr Layer layers[] = {
        {1, 0x00ffff}, {5, 0x00bfff}, {8, 0x009fff}, {12, 0x007fff}, {20, 0x003fff}};
    for (const Layer& layer : layers)
        if (x >= centre - layer.halfWidth && x < centre + layer.halfWidth)
            return layer.rgb;
    return kTextBlue;
}

// Where the band's centre lies for second `s` of the minute on a face `width` pixels wide.
int bandCentre(long s, int width) {
    return static_cast<int>(((s % 60) * 100 / 60) * width / 100);
}

// ClockX11Host on the current display, its stdout and stderr kept in files.
class ClockHost {
public:
    ClockHost() {
        const std::string base = testing::TempDir() + "clockx11-" + std::to_string(getpid());
        m_out = base + ".out";
        m_err = base + ".err";
        const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = std::string(HLVRY_BINARY_DIR) + "/bin/ClockX11Host";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, err, 2);
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out);
        close(err);
    }
    ~ClockHost() { testing_x11::endProcess(m_pid); }
    ClockHost(const ClockHost&) = delete;
    ClockHost& operator=(const ClockHost&) = delete;

    // The clock's window once it is on screen with the shape of its text, 0 if it never comes.
    // The clock is shown before its first tick cuts it to its text, and a window without a
    // shape reports its whole rectangle as its one box; the shape comes after the clock's move
    // to its place.
    std::uint32_t window(Inspector& inspector) {
        std::uint32_t found = 0;
        eventually([&] {
            const std::vector<std::uint32_t> clocks = shownClocks(inspector);
            found = clocks.empty() ? 0 : clocks.back();
            return found != 0;
        });
        return found;
    }
    // What the host printed: the commands its main window received.
    std::string output() const { return readFile(m_out); }
    std::string errors() const { return readFile(m_err); }
    bool printed(const std::string& line) {
        return eventually([&] { return output().find(line + "\n") != std::string::npos; });
    }
    // The exit status, -1 if it has not ended within 5 s or died of a signal.
    int exitStatus() {
        int status = 0;
        if (!eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }))
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string m_out;
    std::string m_err;
    pid_t m_pid = -1;
};

// One display per test, bare or with openbox (the parameter), the settings in a hive of the
// test's own, and the clock started on it.
class ClockX11 : public testing::TestWithParam<bool> {
protected:
    ClockX11() : server(GetParam(), {}, "1280x800x24") {
        hive.write(kSettings);
        host.emplace();
        clock = host->window(inspector);
        if (clock)
            placedAt = *inspector.placement(clock);
    }

    bool managed() const { return GetParam(); }
    std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    // A point on a glyph of the clock, in screen coordinates: the middle of a run of its shape,
    // `fifth` fifths down the list of runs (which goes from the top rows to the bottom ones).
    std::pair<int, int> glyphPoint(std::size_t fifth = 2) {
        const std::vector<Box> shape = inspector.shapeRectangles(clock, ShapeKind::Bounding);
        const Box at = *inspector.placement(clock);
        const Box& run = shape[std::min(shape.size() - 1, fifth * shape.size() / 5)];
        return {at.left + (run.left + run.right) / 2, at.top + (run.top + run.bottom) / 2};
    }

    // The viewable popup-menu windows on the screen.
    std::vector<std::uint32_t> openMenus() {
        std::vector<std::uint32_t> menus;
        for (std::uint32_t w : inspector.stacking()) {
            if (!inspector.viewable(w))
                continue;
            const std::vector<std::string> type = inspector.atomList(w, "_NET_WM_WINDOW_TYPE");
            if (std::find(type.begin(), type.end(), "_NET_WM_WINDOW_TYPE_POPUP_MENU") != type.end())
                menus.push_back(w);
        }
        return menus;
    }
    // Right-clicks at (x, y) and returns the menu window that opens, 0 if none does.
    std::uint32_t rightClickForMenu(int x, int y) {
        run("xdotool mousemove " + point(x, y) + " click 3");
        std::uint32_t menu = 0;
        eventually([&] {
            const std::vector<std::uint32_t> menus = openMenus();
            menu = menus.empty() ? 0 : menus.front();
            return menu != 0;
        });
        return menu;
    }
    bool menuCloses() {
        return eventually([&] { return openMenus().empty(); });
    }
    bool grabsReleased() {
        return eventually([] {
            const testing_x11::GrabState now = testing_x11::probeGrabs();
            return !now.pointerTaken && !now.keyboardTaken;
        });
    }

    testing_x11::VirtualDisplay server;
    testing_support::TemporaryHive hive;
    Inspector inspector;
    std::optional<ClockHost> host;
    std::uint32_t clock = 0;
    Box placedAt{};
};

INSTANTIATE_TEST_SUITE_P(Display, ClockX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& display) {
                             return display.param ? "Openbox" : "Bare";
                         });

TEST_P(ClockX11, NamedHalvoryShapedLikeItsTextTopmostAndOffTheTaskBar) {
    ASSERT_NE(clock, 0u);
    EXPECT_EQ(inspector.text(clock, "WM_NAME"), "Halvory");
    EXPECT_EQ(inspector.text(clock, "_NET_WM_NAME"), "Halvory");
    EXPECT_EQ(placedAt.left, kClockX);
    EXPECT_EQ(placedAt.top, kClockY);

    // The shape: the same for drawing and input, inside the window, and cut between the glyphs
    // (some column of the window crosses no glyph at all).
    const std::vector<Box> bounding = inspector.shapeRectangles(clock, ShapeKind::Bounding);
    EXPECT_EQ(inspector.shapeRectangles(clock, ShapeKind::Input), bounding);
    const int width = placedAt.right - placedAt.left;
    const int height = placedAt.bottom - placedAt.top;
    std::vector<bool> columnCovered(width, false);
    for (const Box& b : bounding) {
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height);
        for (int x = std::max(0, b.left); x < std::min(width, b.right); ++x)
            columnCovered[x] = true;
    }
    EXPECT_GT(bounding.size(), 20u);
    const auto firstCovered = std::find(columnCovered.begin(), columnCovered.end(), true);
    const auto lastCovered = std::find(columnCovered.rbegin(), columnCovered.rend(), true).base();
    EXPECT_NE(std::find(firstCovered, lastCovered, false), lastCovered) << "no gap between glyphs";

    const std::vector<std::string> state = inspector.atomList(clock, "_NET_WM_STATE");
    for (const char* atom : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"})
        EXPECT_NE(std::find(state.begin(), state.end(), atom), state.end()) << atom;
    if (!managed())
        return;

    // Under the manager: undecorated, and above a normal window that is activated and raised
    // over it.
    EXPECT_EQ(inspector.placement(inspector.topLevelOf(clock)), placedAt);
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    display::SurfaceHints hints;
    hints.title = "normal";
    const Box over{placedAt.left - 50, placedAt.top - 50, placedAt.right + 50,
                   placedAt.bottom + 50};
    const display::SurfaceId normal = backend->createSurface(hints, over);
    backend->configure(normal, over, true, true);
    display::x11::sync(*backend);
    const std::uint32_t normalWindow = display::x11::nativeWindow(*backend, normal);
    ASSERT_TRUE(eventually([&] { return inspector.topLevelOf(normalWindow) != normalWindow; }));
    const std::string id = std::to_string(normalWindow);
    run("xdotool windowactivate --sync " + id + " windowraise " + id);
    backend->wait(std::chrono::steady_clock::now() + 200ms);
    const std::vector<std::uint32_t> order = inspector.stacking();
    auto position = [&](std::uint32_t w) {
        return std::find(order.begin(), order.end(), inspector.topLevelOf(w)) - order.begin();
    };
    EXPECT_GT(position(clock), position(normalWindow));
}

TEST_P(ClockX11, ItsPixelsShowTheBandWhereTheSecondsPutIt) {
    ASSERT_NE(clock, 0u);
    const int width = placedAt.right - placedAt.left;
    const int height = placedAt.bottom - placedAt.top;
    // Screen reads until one is clean: every pixel inside the shape the face colour of a band
    // centred where a second around the read puts it (the last tick may be a second older than
    // the read, or come during it), and some of the band in sight. A read while the clock
    // repaints or reshapes for a new minute can mix two faces, hence the retries. The band's
    // cyan core, two columns wide, is out of sight while it crosses a gap between glyphs or the
    // margins at the minute's turn; its softer layers, 40 columns wide, are not.
    bool clean = false;
    std::string last;
    for (int attempt = 0; attempt < 25 && !clean; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(200ms);
        const std::time_t before = std::time(nullptr);
        const std::vector<Box> shape = inspector.shapeRectangles(clock, ShapeKind::Bounding);
        const std::vector<std::uint32_t> shot = inspector.pixels(placedAt);
        const std::time_t after = std::time(nullptr);
        ASSERT_EQ(shot.size(), static_cast<std::size_t>(width * height));
        std::vector<int> cyanColumns;
        int bandPixels = 0;
        for (int x = 0; x < width; ++x) {
            bool cyan = false;
            for (int y = 0; y < height; ++y)
                if (inside(shape, x, y) && shot[y * width + x] != kTextBlue) {
                    ++bandPixels;
                    cyan |= shot[y * width + x] == kSecondsCyan;
                }
            if (cyan)
                cyanColumns.push_back(x);
        }
        for (std::time_t t = before - 1; t <= after && !clean; ++t) {
            const int centre = bandCentre(static_cast<long>(t), width);
            bool matches = true;
            for (int y = 0; y < height && matches; ++y)
                for (int x = 0; x < width && matches; ++x)
                    if (inside(shape, x, y) && shot[y * width + x] != faceColour(x, centre)) {
                        std::ostringstream why;
                        why << "second " << t % 60 << ", centre " << centre << ": pixel (" << x
                            << "," << y << ") is " << std::hex << shot[y * width + x];
                        last = why.str();
                        matches = false;
                    }
            // The core of the band is its two cyan columns either side of the centre.
            clean = matches && bandPixels > 0 &&
                    std::all_of(cyanColumns.begin(), cyanColumns.end(),
                                [&](int x) { return x == centre - 1 || x == centre; });
        }
    }
    EXPECT_TRUE(clean) << last;
}

TEST_P(ClockX11, ARightClickOpensTheMenuUnderThePointerThatEscapeOrAClickOutsideCloses) {
    ASSERT_NE(clock, 0u);
    const auto [gx, gy] = glyphPoint();
    std::uint32_t menu = rightClickForMenu(gx, gy);
    ASSERT_NE(menu, 0u) << "no menu";
    EXPECT_TRUE(inspector.overrideRedirect(menu));
    const Box at = *inspector.placement(menu);
    EXPECT_EQ(at.left, gx);
    EXPECT_EQ(at.top, gy);
    const testing_x11::GrabState whileOpen = testing_x11::probeGrabs();
    EXPECT_TRUE(whileOpen.pointerTaken);
    EXPECT_TRUE(whileOpen.keyboardTaken);
    // A look at the menu with its first row under the pointer.
    run("xdotool mousemove " + point((at.left + at.right) / 2, at.top + (at.bottom - at.top) / 4) +
        " sleep 0.2");
    run(std::string("import -window root " HLVRY_BINARY_DIR "/clock-menu-x11-") +
        (managed() ? "openbox" : "bare") + ".png");
    run("xdotool key Escape");
    EXPECT_TRUE(menuCloses());
    EXPECT_TRUE(grabsReleased());

    menu = rightClickForMenu(gx, gy);
    ASSERT_NE(menu, 0u) << "no menu the second time";
    run("xdotool mousemove " + point(gx + 400, gy + 300) + " click 1");
    EXPECT_TRUE(menuCloses());
    EXPECT_TRUE(grabsReleased());
    EXPECT_EQ(inspector.placement(clock), placedAt);

    // Its first row, "Option...", sends its command to the main window.
    menu = rightClickForMenu(gx, gy);
    ASSERT_NE(menu, 0u) << "no menu the third time";
    const Box third = *inspector.placement(menu);
    run("xdotool mousemove " +
        point((third.left + third.right) / 2, third.top + (third.bottom - third.top) / 4) +
        " sleep 0.1 click 1");
    EXPECT_TRUE(host->printed("command 5000")) << host->output();
    EXPECT_TRUE(menuCloses());
    EXPECT_EQ(host->output(), "command 5000\n"); // Escape and the click outside chose nothing
}

TEST_P(ClockX11, CloseFromTheMenuEndsTheProgram) {
    ASSERT_NE(clock, 0u);
    const auto [gx, gy] = glyphPoint();
    const std::uint32_t menu = rightClickForMenu(gx, gy);
    ASSERT_NE(menu, 0u);
    const Box at = *inspector.placement(menu);
    run("xdotool mousemove " +
        point((at.left + at.right) / 2, at.bottom - (at.bottom - at.top) / 4) +
        " sleep 0.1 click 1");
    EXPECT_EQ(host->exitStatus(), 0);
    EXPECT_EQ(host->output(), "close\n");
    EXPECT_EQ(host->errors(), ""); // no X error, no sanitizer report
}

TEST_P(ClockX11, ADragByAGlyphMovesItByTheDragsDistanceAndThenLetsGo) {
    ASSERT_NE(clock, 0u);
    auto movedBy = [&](int dx, int dy) {
        return Box{placedAt.left + dx, placedAt.top + dy, placedAt.right + dx,
                   placedAt.bottom + dy};
    };
    // After a drag the clock is no longer held: the pointer going over it moves nothing, and a
    // right-click there opens the menu (a clock still holding the capture would take the
    // pointer's moves for its drag, and the click for a client click).
    auto letGo = [&](const Box& expected, const char* which) {
        SCOPED_TRACE(which);
        std::ostringstream wander;
        wander << "xdotool";
        for (std::size_t fifth = 0; fifth < 5; ++fifth) {
            const auto [x, y] = glyphPoint(fifth);
            wander << " mousemove " << x << " " << y << " sleep 0.02";
        }
        run(wander.str());
        const auto [gx, gy] = glyphPoint(1);
        const std::uint32_t menu = rightClickForMenu(gx, gy);
        EXPECT_NE(menu, 0u) << "no menu after the drag";
        EXPECT_EQ(inspector.placement(clock), expected);
        run("xdotool key Escape");
        EXPECT_TRUE(menuCloses());
        EXPECT_TRUE(grabsReleased());
        EXPECT_EQ(inspector.placement(clock), expected);
    };

    // A drag in steps, as a hand makes it.
    auto [gx, gy] = glyphPoint();
    std::ostringstream drag;
    drag << "xdotool mousemove " << gx << " " << gy << " mousedown 1";
    for (int step = 1; step <= 10; ++step)
        drag << " mousemove " << gx + step * 6 << " " << gy + step * 4 << " sleep 0.02";
    drag << " mouseup 1";
    run(drag.str());
    Box expected = movedBy(60, 40);
    EXPECT_TRUE(eventually([&] { return inspector.placement(clock) == expected; }))
        << "at " << inspector.placement(clock)->left << "," << inspector.placement(clock)->top;
    letGo(expected, "after the drag in steps");

    // The whole drag sent as one burst: press, move and release may all be in before the clock
    // handles the press.
    std::tie(gx, gy) = glyphPoint();
    run("xdotool mousemove " + point(gx, gy) + " mousedown 1 mousemove " + point(gx - 90, gy + 70) +
        " mouseup 1");
    expected = movedBy(60 - 90, 40 + 70);
    EXPECT_TRUE(eventually([&] { return inspector.placement(clock) == expected; }))
        << "at " << inspector.placement(clock)->left << "," << inspector.placement(clock)->top;
    letGo(expected, "after the burst");
    EXPECT_EQ(host->output(), "");
}

} // namespace
