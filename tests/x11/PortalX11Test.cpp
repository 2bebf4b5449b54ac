// The desktop's file chooser through the desktop portal, on a session bus of the test's own with
// a portal of the test's own (tests/support/x11/TestPortal.py): first the request itself
// (comdlg::PortalChooser) against each way a portal answers or does not; then the window
// system's loop around it (comdlg::chooseOnDesktop) on the X11 back end, as it waits; then the
// real Hlvry under Xvfb, whose picture "Ref..." opens the portal's chooser, modal to the options
// dialog, and takes its answer as the picture path, or opens its own dialog when the portal is
// silent or absent (whose places, preview and path bar are then checked on the X server).
#include "platform/comdlg/file/internal/DesktopChooser.h"
#include "platform/comdlg/file/internal/PortalChooser.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/user/Timer.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/ForwardingBackend.h"
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/TestSessionBus.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using comdlg::PortalChooser;
using display::Box;
using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::run;
using testing_x11::TestSessionBus;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = std::string(HLVRY_BINARY_DIR) + "/bin/Hlvry";
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kPortal[] = HLVRY_SOURCE_DIR "/tests/support/x11/TestPortal.py";
constexpr char kPicture[] = HLVRY_SOURCE_DIR "/tests/data/bmpsuite/g/rgb24.bmp";

// The program's filter as the file dialog parses it.
const std::vector<comdlg::FileFilter> kFilters = {{"Bitmap file (*.bmp)", {"*.bmp"}},
                                                  {"All file (*.*)", {"*.*"}}};
// And as the portal must get it: the patterns without regard to case, "*.*" as every file.
constexpr char kPortalFilters[] =
    R"j("filters": [["Bitmap file (*.bmp)", [[0, "*.[bB][mM][pP]"]]], )j"
    R"j(["All file (*.*)", [[0, "*"]]]])j";

// A folder for one test, removed with it.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "hlvry-portal-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The test portal on `bus`, answering as `mode` says; null when it did not come up.
std::unique_ptr<ChildProgram> startPortal(const TestSessionBus& bus, const std::string& record,
                                          const std::string& mode, const std::string& chosen = "",
                                          const std::string& go = "") {
    auto portal = std::make_unique<ChildProgram>(
        std::vector<std::string>{kPython, kPortal, record, mode, chosen, go},
        std::vector<std::string>{bus.environment()});
    if (!portal->waitForLine("ready", 10000))
        portal.reset();
    return portal;
}

// Steps the chooser as the window system's loop would, until it is finished (or 10 s passed).
PortalChooser::State finish(PortalChooser& chooser) {
    eventually(
        [&] {
            pollfd p{chooser.descriptor(), chooser.events(), 0};
            if (p.fd >= 0)
                poll(&p, 1, 20);
            chooser.step();
            return chooser.finished();
        },
        10s);
    return chooser.state();
}

PortalChooser::Request request() {
    return {"x11:2a0001f", "Open", kFilters, 0};
}

} // namespace

// Every way a portal answers, and the request it was sent.
TEST(PortalChooser, TakesEachAnswerOfThePortalAsItIsMeant) {
    using State = PortalChooser::State;
    struct Case {
        const char* mode;
        State expected;
    } const cases[] = {
        {"answer", State::Chosen},
        {"eager", State::Chosen}, // the Response before the call's reply is not lost
        {"cancel", State::Cancelled},
        {"fail", State::Failed},
        {"silent", State::Failed}, // no reply within the bound
        {"vanish", State::Failed}, // the portal left the bus with its chooser open
    };
    TestSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    bus.use();
    Scratch scratch;
    // A name that must travel percent-encoded and come back as it is.
    const std::string chosen = scratch.path + "/été photo #1.bmp";
    std::ofstream(chosen) << "BM";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string record = scratch.path + "/" + c.mode + ".json";
        std::unique_ptr<ChildProgram> portal = startPortal(bus, record, c.mode, chosen);
        ASSERT_TRUE(portal) << "the test portal did not start";
        PortalChooser chooser(request(), 500ms);
        EXPECT_EQ(finish(chooser), c.expected);
        if (c.expected == State::Chosen) {
            EXPECT_EQ(chooser.path(), chosen);
            EXPECT_EQ(chooser.chosenFilter(), std::optional<std::size_t>(0));
        }
        const std::vector<std::string> sent = linesOf(record);
        ASSERT_FALSE(sent.empty()) << "OpenFile never came";
        EXPECT_NE(sent.front().find(R"j("parent": "x11:2a0001f", "title": "Open")j"),
                  std::string::npos)
            << sent.front();
        EXPECT_NE(sent.front().find(kPortalFilters), std::string::npos) << sent.front();
        EXPECT_NE(sent.front().find(R"j("current_filter": ["Bitmap file (*.bmp)")j"),
                  std::string::npos)
            << sent.front();
        EXPECT_NE(sent.front().find(R"j("modal": true)j"), std::string::npos) << sent.front();
    }
}

// Without a portal on the bus, and with a chooser given up while the user is still in it.
TEST(PortalChooser, FailsWithoutAPortalAndClosesAChooserItGivesUp) {
    TestSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    bus.use();
    {
        PortalChooser chooser(request());
        EXPECT_EQ(finish(chooser), PortalChooser::State::Failed);
    }
    Scratch scratch;
    const std::string record = scratch.path + "/record.json";
    std::unique_ptr<ChildProgram> portal = startPortal(bus, record, "answer", kPicture);
    ASSERT_TRUE(portal);
    {
        PortalChooser chooser(request());
        ASSERT_TRUE(eventually([&] {
            pollfd p{chooser.descriptor(), chooser.events(), 0};
            poll(&p, 1, 20);
            return chooser.step() == PortalChooser::State::Choosing;
        }));
    }
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> lines = linesOf(record);
        return lines.size() == 2 && lines[1].find(R"j({"closed": ")j") == 0;
    })) << "the request was not closed";
}

namespace {

// A display that counts the waits of a loop that watches a descriptor of its own (the chooser's
// bus), and those of them that ended with nothing: no event, no descriptor ready.
class WatchedWaits final : public testing_support::ForwardingBackend {
public:
    using Backend::wait;
    using ForwardingBackend::ForwardingBackend;
    std::vector<display::Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                                     std::span<display::DescriptorWatch> watches) override {
        std::vector<display::Event> events = ForwardingBackend::wait(deadline, watches);
        if (!watches.empty()) {
            lastReady = std::any_of(watches.begin(), watches.end(),
                                    [](const display::DescriptorWatch& w) { return w.ready; });
            ++count;
            if (events.empty() && !lastReady)
                ++empty;
        }
        return events;
    }
    int count = 0;
    int empty = 0;
    bool lastReady = false; // the last of them ended with the descriptor ready
};

int ticks = 0;
std::string userChoosesAt; // the portal's "go" file, made at the eighth tick

} // namespace

// The chooser's loop sleeps in the window system's one wait, which watches the bus too. Over the
// 1.6 s the user takes, with a 200 ms timer running, the waits that end with nothing are the
// timer's ticks (a loop that looked at the bus itself would wake some 25 times a second more),
// and the portal's answer ends the wait it arrives in, the chooser's last.
TEST(DesktopChooser, SleepsUntilTheBusTheTimerOrTheDisplayHasSomething) {
    testing_x11::VirtualDisplay server;
    TestSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    bus.use();
    Scratch scratch;
    const std::string chosen = scratch.path + "/picture.bmp";
    std::ofstream(chosen) << "BM";
    userChoosesAt = scratch.path + "/go";
    std::unique_ptr<ChildProgram> portal =
        startPortal(bus, scratch.path + "/record.json", "answer", chosen, userChoosesAt);
    ASSERT_TRUE(portal);
    std::string whyNot;
    std::unique_ptr<display::Backend> x11 = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(x11) << whyNot;
    auto counting = std::make_unique<WatchedWaits>(std::move(x11));
    const WatchedWaits& waits = *counting;
    user::Desktop::instance().attach(std::move(counting));
    struct Detach {
        ~Detach() { user::Desktop::instance().detach(); }
    } detach;
    ticks = 0;
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++ticks == 8)
            std::ofstream(userChoosesAt) << "chosen";
    });

    const comdlg::DesktopChoice choice = comdlg::chooseOnDesktop(nullptr, "Open", kFilters, 0);
    EXPECT_EQ(choice.outcome, comdlg::DesktopChoice::Outcome::Chosen);
    EXPECT_EQ(choice.path, chosen);
    EXPECT_GE(ticks, 8) << "the timer stood still";
    EXPECT_GT(waits.count, 0) << "the loop never waited with the bus";
    EXPECT_LE(waits.empty, ticks + 2) << "of " << waits.count << " waits, " << ticks << " ticks";
    EXPECT_TRUE(waits.lastReady) << "the answer came in no wait of its own";
}

namespace {

// Hlvry with a picture to use, a bus and a portal of the test's own.
class PortalHlvry : public ::testing::Test {
protected:
    PortalHlvry() : server(true, {}, "1280x800x24") {
        hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                   "\"x\"=dword:0000012c\n\"y\"=dword:000000c8\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\PictImage]\n"
                   "\"UseBitmap\"=dword:00000001\n");
    }

    // Starts the program, opens the options dialog from the clock and presses its picture
    // "Ref..."; the dialog's window (0 when it did not come).
    std::uint32_t pressPictureRef() {
        std::vector<std::string> environment = extraEnvironment;
        environment.push_back(bus.environment());
        program.emplace(std::vector<std::string>{kProgram}, environment);
        std::uint32_t clock = 0;
        eventually([&] {
            const std::vector<std::uint32_t> clocks = testing_x11::shownClocks(inspector);
            clock = clocks.empty() ? 0 : clocks.back();
            return clock != 0;
        });
        if (!clock)
            return 0;
        const auto [x, y] = testing_x11::clockGlyphPoint(inspector, clock);
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " click --repeat 2 1");
        std::uint32_t dialog = 0;
        eventually([&] {
            for (std::uint32_t w : inspector.windowsNamed("Version Info. & Clock Option"))
                if (inspector.viewable(w))
                    dialog = w;
            return dialog != 0 && inspector.focusWindow() == dialog;
        });
        if (!dialog)
            return 0;
        // From the font's "Ref..." on: the colour's, the interval, OK, Cancel, the picture path,
        // the picture's "Ref...".
        run("xdotool key Tab Tab Tab Tab Tab Tab space");
        return dialog;
    }
    bool ownDialogShown() {
        for (std::uint32_t w : inspector.windowsNamed("Open"))
            if (inspector.viewable(w))
                return true;
        return false;
    }

    testing_x11::VirtualDisplay server;
    testing_support::TemporaryHive hive;
    Inspector inspector;
    TestSessionBus bus;
    Scratch scratch;
    std::string record = scratch.path + "/record.json";
    std::vector<std::string> extraEnvironment;
    std::optional<ChildProgram> program;
};

} // namespace

// The portal's chooser, modal to the options dialog, chooses the picture; no dialog of ours.
TEST_F(PortalHlvry, RefOpensThePortalsChooserForTheOptionsDialog) {
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    const std::string chosen = scratch.path + "/chosen picture.bmp";
    fs::copy_file(kPicture, chosen);
    const std::string go = scratch.path + "/go";
    std::unique_ptr<ChildProgram> portal = startPortal(bus, record, "answer", chosen, go);
    ASSERT_TRUE(portal);
    const std::uint32_t dialog = pressPictureRef();
    ASSERT_NE(dialog, 0u) << "no options dialog";
    ASSERT_TRUE(eventually([&] { return !linesOf(record).empty(); })) << "no OpenFile";
    char parent[32];
    std::snprintf(parent, sizeof parent, "\"parent\": \"x11:%x\"", dialog);
    EXPECT_NE(linesOf(record).front().find(parent), std::string::npos) << linesOf(record).front();
    EXPECT_NE(linesOf(record).front().find(kPortalFilters), std::string::npos);
    // The options dialog as it stands while the chooser is open (settled: the pressed button
    // drawn up again); the user chooses; the dialog shows the path.
    const Box area = *inspector.placement(dialog);
    std::vector<std::uint32_t> before = inspector.pixels(area);
    eventually([&] {
        std::this_thread::sleep_for(200ms);
        return std::exchange(before, inspector.pixels(area)) == before;
    });
    std::ofstream(go) << "chosen";
    ASSERT_TRUE(eventually([&] { return inspector.pixels(area) != before; })) << "no path shown";
    EXPECT_FALSE(ownDialogShown());
    // OK, from the path field, where Enter is the default button's, saves it.
    run("xdotool key shift+Tab Return");
    EXPECT_TRUE(eventually([&] { return hive.has("\"Path\"=\"" + chosen + "\""); })) << hive.text();
    EXPECT_FALSE(ownDialogShown());
}

// A portal that takes the call and never replies: our own dialog opens after the bound.
TEST_F(PortalHlvry, ASilentPortalLeavesTheChoiceToOurOwnDialog) {
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    std::unique_ptr<ChildProgram> portal = startPortal(bus, record, "silent");
    ASSERT_TRUE(portal);
    ASSERT_NE(pressPictureRef(), 0u) << "no options dialog";
    ASSERT_TRUE(eventually([&] { return !linesOf(record).empty(); })) << "no OpenFile";
    EXPECT_TRUE(eventually([&] { return ownDialogShown(); }, 10s)) << "our dialog did not open";
    run("xdotool key Escape");
}

// No portal on the bus: our own dialog, as the user meets it. A folder typed into the name field
// opens; the first file chosen from the list shows in the preview in its own colours; the path
// bar, reached by its mnemonic, opens the folder above, where a name typed is the choice.
TEST_F(PortalHlvry, OurOwnDialogPreviewsThePictureAndItsPathBarOpensFolders) {
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon";
    const std::string home = scratch.path + "/home";
    fs::create_directories(home + "/Pictures/Shots");
    // The settings' folder (the hive's, XDG_CONFIG_HOME) holds the user folders and bookmarks.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(config + "/gtk-3.0");
    std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    std::ofstream(config + "/gtk-3.0/bookmarks") << "file://" << home << "/Pictures/Shots\n";
    // Red over the left half, blue over the right: 0xRRGGBB as the screen reads it.
    constexpr std::uint32_t Red = 0xE02020, Blue = 0x2040C0;
    {
        const int w = 160, h = 80, stride = w * 3;
        std::vector<unsigned char> file(54 + stride * h);
        const unsigned char header[54] = {'B', 'M', 0, 0,   0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,
                                          0,   0,   0, 160, 0, 0, 0, 80, 0, 0, 0,  1, 0, 24};
        std::copy(std::begin(header), std::end(header), file.begin());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = x < w / 2 ? Red : Blue;
                unsigned char* p = &file[54 + y * stride + 3 * x];
                p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c >> 16;
            }
        std::ofstream(home + "/Pictures/Shots/halves.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    std::ofstream(home + "/Pictures/face.bmp") << "BM";
    extraEnvironment = {"HOME=" + home};
    ASSERT_NE(pressPictureRef(), 0u) << "no options dialog";
    std::uint32_t dialog = 0;
    ASSERT_TRUE(eventually([&] {
        for (std::uint32_t w : inspector.windowsNamed("Open"))
            if (inspector.viewable(w) && inspector.focusWindow() == w)
                dialog = w;
        return dialog != 0;
    })) << "our dialog did not open";
    run("xdotool type --delay 5 '" + home + "/Pictures/Shots'");
    run("xdotool key Return alt+f Down");
    const Box area = *inspector.placement(dialog);
    auto count = [&](std::uint32_t colour) {
        const std::vector<std::uint32_t> pixels = inspector.pixels(area);
        return std::count_if(pixels.begin(), pixels.end(),
                             [&](std::uint32_t p) { return (p & 0xFFFFFF) == colour; });
    };
    // The picture fits the preview whole, each half at least 40 by 30 pixels.
    EXPECT_TRUE(eventually([&] { return count(Red) > 1200 && count(Blue) > 1200; }))
        << "no preview: " << count(Red) << " red, " << count(Blue) << " blue";
    if (const char* shots = std::getenv("HLVRY_SCREENSHOTS"))
        run(std::string("import -window root ") + shots + "/FileDialogX11.png");
    run("xdotool key alt+i Left Return alt+n");
    run("xdotool type --delay 5 face.bmp");
    run("xdotool key Return");
    // Back in the options dialog: OK, from the path field, where Enter is the default button's.
    ASSERT_TRUE(eventually([&] { return !inspector.viewable(dialog); })) << "still open";
    run("xdotool key shift+Tab Return");
    EXPECT_TRUE(eventually([&] { return hive.has("\"Path\"=\"" + home + "/Pictures/face.bmp\""); }))
        << hive.text();
}
