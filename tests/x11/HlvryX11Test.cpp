// The program Hlvry itself (build/bin/Hlvry) on a real X server with openbox, its settings in a
// hive of the test's own (XDG_CONFIG_HOME): what is mapped after the start, real files dragged
// from a GTK program onto the clock ending up on the clipboard (and staying there, with a
// clipboard manager, after the program ended), SIGTERM and the window manager's close of the
// clock saving the clock's real position and ending the program cleanly. Seen from outside as a
// user and other clients see it: the Inspector, xwininfo, xdotool and xclip.
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/MapWatch.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using display::Box;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = std::string(HLVRY_BINARY_DIR) + "/bin/Hlvry";
const std::string kClipboardManager =
    std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestClipboardManager";
const std::string kSelectionSource =
    std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestSelectionSource";
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kDragSource[] = HLVRY_SOURCE_DIR "/tests/x11/DragSource.py";

constexpr int kClockX = 300; // where the settings put the clock
constexpr int kClockY = 200;
const std::string kPos = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n";
const std::string kSettings = "REGEDIT4\n\n" + kPos +
                              "\"x\"=dword:0000012c\n"
                              "\"y\"=dword:000000c8\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Font]\n"
                              "\"height\"=dword:00000050\n"
                              "\"facename\"=\"DejaVu Sans\"\n";

std::string paste() {
    return run("timeout 10 xclip -o -selection clipboard 2>/dev/null");
}

// A figure of /proc/PID/status in KiB (VmRSS, VmHWM), 0 when there is none.
long memoryKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

std::string position(int x, int y) {
    char text[64];
    std::snprintf(text, sizeof text, "\"x\"=dword:%08x\n\"y\"=dword:%08x\n", x, y);
    return kPos + text;
}

// The program on the display, with a hive of its own that the fixture wrote.
class HlvryX11 : public ::testing::Test {
protected:
    HlvryX11() : server(true, {}, "1280x800x24") { hive.write(kSettings); }

    // Starts the program and waits for the clock: viewable and cut to its text.
    void startProgram() {
        program.emplace(std::vector<std::string>{kProgram});
        eventually([&] {
            const std::vector<std::uint32_t> clocks = shownClocks(inspector);
            clock = clocks.empty() ? 0 : clocks.back();
            return clock != 0;
        });
    }
    // Every window of the program's, by its _NET_WM_PID, among all windows of the screen.
    std::vector<std::uint32_t> windowsOfTheProgram() {
        std::vector<std::uint32_t> found;
        std::istringstream tree(run("xwininfo -root -tree"));
        for (std::string line; std::getline(tree, line);) {
            const std::size_t at = line.find("0x");
            if (at == std::string::npos)
                continue;
            const auto w = static_cast<std::uint32_t>(std::stoul(line.substr(at), nullptr, 16));
            if (inspector.cardinals(w, "_NET_WM_PID") == std::vector<long>{program->pid()})
                found.push_back(w);
        }
        return found;
    }
    std::pair<int, int> glyphPoint() { return clockGlyphPoint(inspector, clock); }
    // The viewable window of that title (other than `except`), 0 when none shows in time.
    std::uint32_t waitForWindow(const std::string& title, std::uint32_t except = 0) {
        std::uint32_t found = 0;
        eventually([&] {
            for (std::uint32_t w : inspector.windowsNamed(title))
                if (w != except && inspector.viewable(w))
                    found = w;
            return found != 0;
        });
        return found;
    }
    // A screenshot of the window with its frame, when HLVRY_SCREENSHOTS names a directory.
    void shoot(std::uint32_t window, const std::string& name) {
        const char* dir = std::getenv("HLVRY_SCREENSHOTS");
        if (dir && *dir)
            run("import -frame -window " + std::to_string(window) + " " + dir + "/" + name +
                ".png");
    }
    // The user drags the clock by a glyph `dx` pixels right and `dy` down; whether it moved so.
    bool dragBy(int dx, int dy) {
        const Box before = *inspector.placement(clock);
        const auto [x, y] = glyphPoint();
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " sleep 0.1 mousedown 1 sleep 0.1 mousemove " + std::to_string(x + dx / 2) + " " +
            std::to_string(y + dy / 2) + " sleep 0.1 mousemove " + std::to_string(x + dx) + " " +
            std::to_string(y + dy) + " sleep 0.2 mouseup 1");
        return eventually([&] {
            const Box at = *inspector.placement(clock);
            return at.left == before.left + dx && at.top == before.top + dy;
        });
    }
    // Ends the program as a logout or `kill` does; its exit code.
    int terminate() {
        kill(program->pid(), SIGTERM);
        return program->exitStatus();
    }

    testing_x11::VirtualDisplay server;
    testing_support::TemporaryHive hive;
    Inspector inspector;
    std::optional<ChildProgram> program;
    std::uint32_t clock = 0;
};

TEST_F(HlvryX11, OnlyTheClockIsMappedAtItsSavedPlaceAndOffTheTaskBar) {
    startProgram();
    ASSERT_NE(clock, 0u);
    const Box placed = *inspector.placement(clock);
    EXPECT_EQ(placed.left, kClockX);
    EXPECT_EQ(placed.top, kClockY);
    const std::vector<std::string> state = inspector.atomList(clock, "_NET_WM_STATE");
    for (const char* atom : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE"})
        EXPECT_NE(std::find(state.begin(), state.end(), atom), state.end()) << atom;

    // The hidden frame is a window of the program too, never mapped.
    std::this_thread::sleep_for(500ms);
    const std::vector<std::uint32_t> windows = windowsOfTheProgram();
    EXPECT_GE(windows.size(), 2u) << "the clock and the frame";
    for (std::uint32_t w : windows)
        if (w != clock) {
            EXPECT_FALSE(inspector.viewable(w)) << std::hex << w;
        }
}

TEST_F(HlvryX11, FilesDraggedOntoTheClockStayOnTheClipboardAfterTheEnd) {
    ASSERT_EQ(run(std::string(kPython) +
                  " -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null && echo yes"),
              "yes\n")
        << "no GTK 3 for Python (python3-gi, gir1.2-gtk-3.0)";
    ChildProgram keeper({kClipboardManager});
    ASSERT_TRUE(keeper.waitForLine("ready"));
    startProgram();
    ASSERT_NE(clock, 0u);

    // Two real files, the second with a space in its name (percent-encoded in the URI).
    const fs::path dir = hive.directory() / "dropped";
    fs::create_directories(dir);
    const std::string first = (dir / "a.b").string(), second = (dir / "c d.e").string();
    std::ofstream(first) << "a";
    std::ofstream(second) << "c";
    const std::string dirUri = "file://" + dir.string();
    ChildProgram source(
        {kPython, kDragSource, "40", "40", "--uris", dirUri + "/a.b", dirUri + "/c%20d.e"});
    std::string ready;
    ASSERT_TRUE(eventually(
        [&] {
            for (const std::string& l : source.lines())
                if (l.rfind("ready ", 0) == 0)
                    ready = l;
            return !ready.empty();
        },
        10s))
        << "the drag source did not show up";
    int left = 0, top = 0, width = 0, height = 0;
    std::istringstream(ready.substr(6)) >> left >> top >> width >> height;

    // Press on the source, move in steps onto a glyph of the clock, let go.
    const auto [toX, toY] = glyphPoint();
    const int fromX = left + width / 2, fromY = top + height / 2;
    std::string input = "xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) +
                        " sleep 0.2 mousedown 1 sleep 0.1";
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
        input += " mousemove " + std::to_string(fromX + (toX - fromX) * i / kSteps) + " " +
                 std::to_string(fromY + (toY - fromY) * i / kSteps) + " sleep 0.05";
    run(input + " sleep 0.3 mouseup 1");
    ASSERT_TRUE(source.waitForLine("end 2", 10000)) << "the drop was not taken as a copy";

    const std::string expected = first + " " + second;
    EXPECT_TRUE(eventually([&] { return paste() == expected; })) << paste();

    // The program ends; the manager took the text over and serves it.
    EXPECT_EQ(terminate(), 0);
    EXPECT_EQ(paste(), expected) << "served by the clipboard manager";
}

// Drag sources that answer the drop with INCR and then send pieces without end: a flood of large
// ones (which once grew the clock by gigabytes) and a trickle that never reaches the 16 MiB cap.
// Each drop is refused, the clock's memory stays within a few times the cap, and the next drop
// works although those sources still write: its names, one of them not UTF-8, go to the clipboard
// as they are, with U+FFFD where UTF-8 is asked for and '?' in Latin-1.
TEST_F(HlvryX11, DropsWhoseDataNeverEndsAreRefusedAndTheNextOneWorks) {
    startProgram();
    ASSERT_NE(clock, 0u);
    const auto [x, y] = glyphPoint();
    auto drop = [&, x = x, y = y](std::vector<std::string> mode) {
        std::vector<std::string> argv{kSelectionSource, "drop", std::to_string(clock),
                                      std::to_string(x), std::to_string(y)};
        argv.insert(argv.end(), mode.begin(), mode.end());
        return argv;
    };
    const long peakBefore = memoryKiB(program->pid(), "VmHWM");
    std::list<ChildProgram> endless; // still writing pieces while the next drop comes
    for (const char* mode : {"flood", "trickle"}) {
        ChildProgram& source = endless.emplace_back(drop({mode}));
        ASSERT_TRUE(source.waitForLine("status 1")) << mode << ": the drag was not accepted";
        EXPECT_TRUE(source.waitForLine("finished 0", 10000)) << mode << ": no refusal";
    }
    // Within a few times the cap: the text read so far, its last copy while it grew, and, in the
    // sanitized build, the freed pieces its quarantine keeps. Unbounded, the flood alone grows
    // the clock by hundreds of MiB a second.
    const long grownKiB = memoryKiB(program->pid(), "VmHWM") - peakBefore;
    EXPECT_LT(grownKiB, 8 * 16 * 1024) << "KiB grown, from a peak of " << peakBefore;

    ChildProgram next(
        drop({"uris", "file:///home/ana/caf%E9.txt", "file:///home/ana/two%20words"}));
    ASSERT_TRUE(next.waitForLine("finished 1")) << "the next drop was refused";
    const std::string utf8 = "/home/ana/caf\uFFFD.txt /home/ana/two words";
    EXPECT_TRUE(eventually([&] { return paste() == utf8; })) << paste();
    EXPECT_EQ(run("timeout 10 xclip -o -selection clipboard -t UTF8_STRING"), utf8);
    EXPECT_EQ(run("timeout 10 xclip -o -selection clipboard -t STRING"),
              "/home/ana/caf?.txt /home/ana/two words");
}

TEST_F(HlvryX11, SigtermSavesTheClocksRealPositionAndExitsCleanly) {
    startProgram();
    ASSERT_NE(clock, 0u);
    ASSERT_FALSE(hive.has("\"interval\"")) << "nothing saved at the start";

    ASSERT_TRUE(dragBy(60, 40)) << "the clock did not move";

    EXPECT_EQ(terminate(), 0);
    EXPECT_TRUE(hive.has(position(kClockX + 60, kClockY + 40))) << hive.text();
    EXPECT_TRUE(hive.has("\"interval\"=dword:00000002"));
}

// The window manager's close of the clock (Alt+F4 on it, or a task switcher's close) ends the
// program as the clock's "Close" does: the settings saved with the clock's real position and
// exit code 0. Also while the options dialog is open, which ends as Cancel first.
TEST_F(HlvryX11, TheWindowManagersCloseOfTheClockEndsTheProgramAsCloseDoes) {
    struct Case {
        const char* name;
        bool dialogOpen;
        bool altF4; // else another client asks the manager (_NET_CLOSE_WINDOW)
    };
    const Case cases[] = {
        {"AltF4", false, true},
        {"AskedByAnotherClient", false, false},
        {"AltF4WithTheOptionsDialogOpen", true, true},
    };
    int dx = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hive.write(kSettings);
        startProgram();
        ASSERT_NE(clock, 0u);
        ASSERT_TRUE(dragBy(dx, 40)) << "the clock did not move";
        std::uint32_t dialog = 0;
        if (c.dialogOpen) {
            const auto [x, y] = glyphPoint();
            run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                " click --repeat 2 1");
            dialog = waitForWindow("Version Info. & Clock Option");
            ASSERT_NE(dialog, 0u) << "no options dialog";
            // The dialog has come up as a whole before the user turns to the clock.
            ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == dialog; }));
        }
        if (c.altF4)
            run("xdotool windowfocus --sync " + std::to_string(clock) + " key alt+F4");
        else
            inspector.requestClose(clock);
        EXPECT_EQ(program->exitStatus(), 0);
        EXPECT_TRUE(hive.has(position(kClockX + dx, kClockY + 40))) << hive.text();
        EXPECT_TRUE(hive.has("\"interval\"=dword:00000002")) << hive.text();
        program.reset();
        dx += 20;
    }
}

// On a server without a window manager nothing stands between the program's map and the screen:
// the first frame of the clock there is already cut to its text and at its saved place.
TEST(HlvryBareX11, TheClockIsFirstMappedShapedAtItsPlace) {
    testing_x11::VirtualDisplay server(false, {}, "1280x800x24");
    testing_support::TemporaryHive hive;
    hive.write(kSettings);
    testing_x11::MapWatch watch;
    ChildProgram program({kProgram});
    const std::optional<testing_x11::MapWatch::FirstMap> first = watch.firstMap();
    ASSERT_TRUE(first.has_value()) << "nothing was mapped";
    EXPECT_TRUE(first->shaped) << "mapped as a plain rectangle";
    EXPECT_EQ(first->frame.left, kClockX);
    EXPECT_EQ(first->frame.top, kClockY);
    kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.exitStatus(), 0);
}

// Covered and uncovered (xrefresh lays a window over the whole screen and takes it away), the
// clock paints its face anew: the seconds band stands where the seconds are now, not where the
// last tick left it. With a tick a minute, nothing else repaints it meanwhile.
TEST_F(HlvryX11, AnUncoveredClockShowsTheSecondsOfNow) {
    hive.write(kSettings + "\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Sec]\n" +
               "\"interval\"=dword:0000003c\n");
    startProgram();
    ASSERT_NE(clock, 0u);
    const Box at = *inspector.placement(clock);
    std::this_thread::sleep_for(300ms); // the first frame is on the screen
    const std::vector<std::uint32_t> before = inspector.pixels(at);
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(inspector.pixels(at), before) << "repainted without a tick";

    run("xrefresh");
    EXPECT_TRUE(eventually([&] { return inspector.pixels(at) != before; }))
        << "the band stayed where it was three seconds ago";
    EXPECT_EQ(terminate(), 0);
}

// A date far wider than the largest bitmap, at the largest font height the settings keep, its
// seconds first: the clock still comes up, cut at the right edge, its seconds change as the
// clock runs, and it ends cleanly.
TEST_F(HlvryX11, AClockWiderThanAnyBitmapStartsAndKeepsTime) {
    hive.write("REGEDIT4\n\n" + position(kClockX, kClockY) +
               "\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Font]\n"
               "\"height\"=dword:000001f3\n\"facename\"=\"DejaVu Sans\"\n\n"
               "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]\n"
               "\"Show\"=dword:00000001\n\"Format\"=\"%S " +
               std::string(100, 'W') + "\"\n");
    startProgram();
    ASSERT_NE(clock, 0u) << "no clock was mapped";
    // The two digits of the seconds, at the left end of the shape.
    auto seconds = [&] {
        std::vector<Box> digits;
        for (const Box& b : inspector.shapeRectangles(clock, Inspector::ShapeKind::Bounding))
            if (b.left < 700)
                digits.push_back(b);
        return digits;
    };
    const std::vector<Box> first = seconds();
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(eventually([&] { return seconds() != first; }, 10s)) << "the time stands still";
    EXPECT_EQ(terminate(), 0);
}

// A user changes the options with the keyboard alone: the dialog comes framed by the window
// manager with a task-bar entry of its own and the keyboard; it refuses an interval of 0 with
// the framework's message box, captioned with the program's name; the seconds colour is picked
// in the colour dialog and the face typed in the font dialog; OK repaints and reshapes the clock
// and saves the new values at once. With HLVRY_SCREENSHOTS set to a directory each dialog is
// left there as a screenshot.
TEST_F(HlvryX11, TheOptionsDialogChangesIntervalColourAndFontEndToEnd) {
    startProgram();
    ASSERT_NE(clock, 0u);
    const std::vector<Box> shapeBefore =
        inspector.shapeRectangles(clock, Inspector::ShapeKind::Bounding);
    const auto [x, y] = glyphPoint();
    run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 1");
    const std::uint32_t dialog = waitForWindow("Version Info. & Clock Option");
    ASSERT_NE(dialog, 0u) << "no options dialog";
    const std::vector<std::string> type = inspector.atomList(dialog, "_NET_WM_WINDOW_TYPE");
    EXPECT_NE(std::find(type.begin(), type.end(), "_NET_WM_WINDOW_TYPE_DIALOG"), type.end());
    const std::vector<std::string> state = inspector.atomList(dialog, "_NET_WM_STATE");
    EXPECT_EQ(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end());
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == dialog; }))
        << "the dialog did not get the keyboard";
    shoot(dialog, "options");

    // The focus starts on the first tab stop, the font's "Ref..."; the interval is two on.
    run("xdotool key Tab Tab ctrl+a type 0");
    run("xdotool key Return");
    const std::uint32_t message = waitForWindow("Hlvry", clock);
    ASSERT_NE(message, 0u) << "0 was taken";
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == message; }));
    // Over the dialog, where the user sees it: the window manager's stacking, bottom to top.
    EXPECT_TRUE(eventually([&] {
        const std::vector<long> stack =
            inspector.cardinals(inspector.rootWindow(), "_NET_CLIENT_LIST_STACKING");
        const auto box = std::find(stack.begin(), stack.end(), static_cast<long>(message));
        const auto below = std::find(stack.begin(), stack.end(), static_cast<long>(dialog));
        return box != stack.end() && below != stack.end() && box > below;
    })) << "the message box is below the dialog";
    shoot(message, "message");
    run("xdotool key Return");
    ASSERT_TRUE(eventually([&] { return !inspector.viewable(message); }));
    EXPECT_TRUE(inspector.viewable(dialog)) << "the dialog stays open";
    EXPECT_FALSE(hive.has("\"interval\"")) << "nothing saved yet";

    // The interval's text is selected again: typing replaces it.
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == dialog; }));
    run("xdotool type 5");
    // The seconds colour's "Ref..." is one back: the colour dialog starts on the basic swatch of
    // the colour now (cyan); the arrow picks the next one.
    run("xdotool key shift+Tab space");
    const std::uint32_t colours = waitForWindow("Colour");
    ASSERT_NE(colours, 0u) << "no colour dialog";
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == colours; }));
    run("xdotool key Right");
    shoot(colours, "colour");
    run("xdotool key Return");
    ASSERT_TRUE(eventually([&] { return !inspector.viewable(colours); }));
    // The font's "Ref..." is one further back: the font dialog starts in its face field.
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == dialog; }));
    run("xdotool key shift+Tab space");
    const std::uint32_t fonts = waitForWindow("Font");
    ASSERT_NE(fonts, 0u) << "no font dialog";
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == fonts; }));
    run("xdotool key ctrl+a type 'Liberation Sans'");
    shoot(fonts, "font");
    run("xdotool key Return");
    ASSERT_TRUE(eventually([&] { return !inspector.viewable(fonts); })) << "the face was refused";

    // Back to the interval, where Enter is the dialog's default button, OK.
    ASSERT_TRUE(eventually([&] { return inspector.focusWindow() == dialog; }));
    run("xdotool key Tab Tab Return");
    EXPECT_TRUE(eventually([&] { return !inspector.viewable(dialog); })) << "OK refused";
    EXPECT_TRUE(eventually([&] { return hive.has("\"interval\"=dword:00000005"); })) << hive.text();
    EXPECT_TRUE(hive.has("\"facename\"=\"Liberation Sans\"")) << hive.text();
    EXPECT_FALSE(hive.has("[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Sec]\n"
                          "\"color\"=dword:00ffff00"))
        << hive.text();
    EXPECT_TRUE(eventually([&] {
        return inspector.shapeRectangles(clock, Inspector::ShapeKind::Bounding) != shapeBefore;
    })) << "the clock kept its shape";
    EXPECT_EQ(terminate(), 0);
}

// Two copies share one set of settings: the last to save wins, and neither loses or breaks the
// file, also when both save at the same moment.
TEST_F(HlvryX11, TwoCopiesEndingAtOnceLeaveOneWholeFile) {
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\n\"kept\"=\"yes\"\n";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        hive.write(kSettings + "\n" + other);
        ChildProgram first({kProgram}), second({kProgram});
        ASSERT_TRUE(eventually([&] { return shownClocks(inspector).size() == 2; }))
            << "both clocks show";
        kill(first.pid(), SIGTERM);
        kill(second.pid(), SIGTERM);
        EXPECT_EQ(first.exitStatus(), 0);
        EXPECT_EQ(second.exitStatus(), 0);

        const std::string text = hive.text();
        EXPECT_TRUE(hive.has(position(kClockX, kClockY))) << text;
        EXPECT_TRUE(hive.has("\"interval\"=dword:00000002")) << text;
        EXPECT_TRUE(hive.has("\"facename\"=\"DejaVu Sans\"")) << text;
        EXPECT_TRUE(hive.has(other)) << "another program's key survives both saves";
        // The file and its lock file, and nothing set aside or half written.
        for (const auto& entry : fs::directory_iterator(hive.file().parent_path())) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(name == "registry.reg" || name == "registry.reg.lock") << name;
        }
    }
}

// The clock and the options dialog show the icon the package installs, at each of its sizes,
// transparent around the round face and opaque at its centre, and name the program in WM_CLASS.
TEST_F(HlvryX11, TheClockAndTheOptionsDialogCarryTheDesktopIconAtEverySize) {
    startProgram();
    ASSERT_NE(clock, 0u);
    const auto [x, y] = glyphPoint();
    run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 1");
    const std::uint32_t dialog = waitForWindow("Version Info. & Clock Option");
    ASSERT_NE(dialog, 0u) << "no options dialog";
    for (const std::uint32_t window : {clock, dialog}) {
        SCOPED_TRACE(window == clock ? "clock" : "dialog");
        const std::vector<long> icon = inspector.cardinals(window, "_NET_WM_ICON");
        EXPECT_EQ(inspector.iconSizes(window), (std::vector<int>{16, 32, 48, 64, 128, 256}));
        const std::size_t last = icon.size() - 256 * 256; // the 256-pixel image
        ASSERT_GT(icon.size(), 256u * 256u);
        EXPECT_EQ(static_cast<std::uint32_t>(icon[last]) >> 24, 0u) << "the corner";
        EXPECT_EQ(static_cast<std::uint32_t>(icon[last + 128 * 256 + 128]) >> 24, 0xFFu)
            << "the centre";
        EXPECT_EQ(inspector.text(window, "WM_CLASS"), std::string("Hlvry\0Hlvry\0", 12));
    }
    EXPECT_EQ(terminate(), 0);
}

// A clock saved far beyond the screen starts wholly on it, at the corner nearest to its saved
// place, and the end saves where it really was.
TEST_F(HlvryX11, AClockSavedFarOffTheScreenStartsOnIt) {
    hive.write(kSettings + position(5000, 5000));
    startProgram();
    ASSERT_NE(clock, 0u);
    const Box placed = *inspector.placement(clock);
    EXPECT_EQ(placed.right, 1280);
    EXPECT_EQ(placed.bottom, 800);
    EXPECT_EQ(terminate(), 0);
    EXPECT_NE(hive.text().find(position(placed.left, placed.top)), std::string::npos)
        << hive.text();
}

// Two monitors side by side (RandR's, as xrandr sets them), the clock on the right one: it stays
// there; when that monitor goes and the manager's work area changes with it, the clock comes onto
// the left one at the same height.
TEST_F(HlvryX11, AClockOnAMonitorThatGoesComesOntoTheOneLeft) {
    run("xrandr --setmonitor Left 640/169x800/211+0+0 screen && "
        "xrandr --setmonitor Right 640/169x800/211+640+0 none");
    hive.write(kSettings + position(700, 100));
    startProgram();
    ASSERT_NE(clock, 0u);
    EXPECT_EQ(inspector.placement(clock)->left, 700);
    run("xrandr --delmonitor Right && xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "
        "'0, 0, 1280, 800'");
    EXPECT_TRUE(eventually([&] {
        const Box at = *inspector.placement(clock);
        return at.right == 640 && at.top == 100;
    })) << inspector.placement(clock)->left;
    EXPECT_EQ(terminate(), 0);
}

// --help and --version answer on standard output and end with 0 before any window is made,
// with or without a display; other arguments are left alone.
TEST(HlvryInformationOptions, AnswerAndEndWithoutAWindow) {
    struct Case {
        const std::string program;
        const char* option;
        const char* firstLine;
        const char* display; // DISPLAY for the program; null: the test's server
    };
    const std::string lite = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryLite";
    const Case cases[] = {
        {kProgram, "--help", "Usage: Hlvry [--help | --version]", nullptr},
        {kProgram, "--version", "Hlvry 1.5", nullptr},
        {lite, "--help", "Usage: HlvryLite [--help | --version]", nullptr},
        {lite, "--version", "HlvryLite 1.5", ""},
    };
    testing_x11::VirtualDisplay server(false, {}, "640x480x24");
    testing_support::TemporaryHive hive;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.option);
        testing_x11::MapWatch watch;
        std::vector<std::string> environment;
        if (c.display)
            environment.push_back(std::string("DISPLAY=") + c.display);
        ChildProgram program({c.program, c.option, "ignored"}, environment);
        EXPECT_EQ(program.exitStatus(), 0);
        const std::vector<std::string> lines = program.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.firstLine);
        EXPECT_FALSE(watch.firstMap(300).has_value()) << "a window was mapped";
    }
    EXPECT_FALSE(std::filesystem::exists(hive.directory() / "hlvry")) << "no settings read";
}

} // namespace
