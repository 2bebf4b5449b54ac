// Start-ups that must not hang, seen from outside: Hlvry and HlvryLite under a session manager
// that accepts the connection and never answers, and Hlvry with a FIFO as its picture path. The
// clock is mapped in its normal time all the same, and SIGTERM, SIGINT and SIGHUP each end the
// program with code 0 and Hlvry's settings saved, also when the signal comes in the middle of the
// start-up.
#include "tests/support/TemporaryHive.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/ClockWindow.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/SilentSessionManager.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::Inspector;
using testing_x11::SilentSessionManager;

const std::string kBin = std::string(HLVRY_BINARY_DIR) + "/bin/";
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\";
// Saved only by the program's own save, never written by the tests.
const std::string kSaved = "\"interval\"=dword:00000002";

std::string settings(const std::string& picture = "") {
    std::string text = "REGEDIT4\n\n" + kKey + "Font]\n\"facename\"=\"DejaVu Sans\"\n";
    if (!picture.empty())
        text += "\n" + kKey + "PictImage]\n\"UseBitmap\"=dword:00000001\n\"Path\"=\"" + picture +
                "\"\n";
    return text;
}

bool hlvryShown(Inspector& inspector) {
    return !testing_x11::shownClocks(inspector).empty();
}

bool liteShown(Inspector& inspector) {
    for (std::uint32_t w : inspector.windowsNamed("HalvoryLight"))
        if (inspector.viewable(w) &&
            !inspector.shapeRectangles(w, Inspector::ShapeKind::Bounding).empty())
            return true;
    return false;
}

struct Program {
    const char* name;
    std::function<bool(Inspector&)> shown;
    bool savesSettings;
};

class StartupX11 : public ::testing::Test {
protected:
    testing_x11::VirtualDisplay server;
    testing_support::TemporaryHive hive;
    Inspector inspector;
};

TEST_F(StartupX11, ASilentSessionManagerNeitherHoldsBackTheClockNorItsEnd) {
    const Program programs[] = {{"Hlvry", hlvryShown, true}, {"HlvryLite", liteShown, false}};
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        hive.write(settings());
        SilentSessionManager manager;
        ChildProgram child({kBin + program.name}, {"SESSION_MANAGER=" + manager.address()});
        ASSERT_TRUE(eventually([&] { return manager.accepted() > 0; })) << "never called";
        EXPECT_TRUE(eventually([&] { return program.shown(inspector); })) << "no clock";
        kill(child.pid(), SIGTERM);
        EXPECT_EQ(child.exitStatus(), 0);
        if (program.savesSettings) {
            EXPECT_TRUE(hive.has(kSaved)) << hive.text();
        }
    }
}

TEST_F(StartupX11, AFifoAsThePictureLeavesTheClockAndEachSignalEndsIt) {
    const std::string fifo = (hive.directory() / "picture.bmp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        hive.write(settings(fifo));
        ChildProgram child({kBin + "Hlvry"});
        EXPECT_TRUE(eventually([&] { return hlvryShown(inspector); })) << "no clock";
        kill(child.pid(), signal);
        EXPECT_EQ(child.exitStatus(), 0);
        EXPECT_TRUE(hive.has(kSaved)) << hive.text();
        EXPECT_TRUE(hive.has("\"Path\"=\"" + fifo + "\"")) << "the picture is tried again";
    }
}

// The signal comes the moment the program calls the manager, with its settings still to be read
// and its window still to be made.
TEST_F(StartupX11, ASigtermInTheMiddleOfTheStartUpEndsItWithTheSettingsSaved) {
    const std::string fifo = (hive.directory() / "picture.bmp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    hive.write(settings(fifo));
    SilentSessionManager manager;
    ChildProgram child({kBin + "Hlvry"}, {"SESSION_MANAGER=" + manager.address()});
    ASSERT_TRUE(eventually([&] { return manager.accepted() > 0; }, std::chrono::seconds(10)));
    kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.exitStatus(), 0);
    EXPECT_TRUE(hive.has(kSaved)) << hive.text();
}

} // namespace
