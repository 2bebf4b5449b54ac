// HlvryProbe as a session manager's client (XSMP) under the tests' own manager: it says how to
// restart it, answers a checkpoint without disturbing its windows, turns the save of an ending
// session into WM_QUERYENDSESSION and WM_ENDSESSION (TRUE) and goes on, a cancelled shutdown
// into WM_ENDSESSION (FALSE), and ends with exit code 0 when told to die.
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/VirtualDisplay.h"

#if HLVRY_HAVE_SM
#include "tests/support/x11/TestSessionManager.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_x11::ChildProgram;
using testing_x11::VirtualDisplay;
using Lines = std::vector<std::string>;

const std::string probe = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryProbe";
const Lines told = {"query first", "query second", "end first 1", "end second 1"};

Lines after(const Lines& head, const Lines& tail) {
    Lines all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

#if HLVRY_HAVE_SM

using testing_x11::TestSessionManager;

// The probe under the manager, registered and past its first checkpoint.
struct Session {
    TestSessionManager manager;
    ChildProgram program{{probe},
                         {"SESSION_MANAGER=" + manager.address(), "ICEAUTHORITY=/nonexistent"}};

    bool started() {
        return manager.pumpUntil([&] {
            return manager.registered() && manager.savesDone() >= 1 && !program.lines().empty();
        });
    }
    bool linesAre(const Lines& expected) {
        manager.pumpUntil([&] { return program.lines().size() >= expected.size(); });
        return program.lines() == expected;
    }
};

TEST(SessionManagerX11, SaveCancelAndDieOfALogOut) {
    VirtualDisplay server;
    Session session;
    ASSERT_TRUE(session.started());
    TestSessionManager& manager = session.manager;
    EXPECT_EQ(manager.savesFailed(), 0);
    EXPECT_TRUE(session.linesAre({"ready"})) << "a checkpoint tells the windows nothing";
    const auto& properties = manager.properties();
    ASSERT_TRUE(properties.count("RestartCommand"));
    EXPECT_NE(properties.at("RestartCommand").at(0).find("HlvryProbe"), std::string::npos);
    constexpr char restartIfRunning = 0;
    EXPECT_EQ(properties.at("RestartStyleHint"), (Lines{std::string(1, restartIfRunning)}));
    for (const char* name : {"CloneCommand", "Program", "UserID"})
        EXPECT_TRUE(properties.count(name)) << name;

    // The save of a log-out: asked and told, answered, and the program goes on.
    manager.saveYourself(true);
    ASSERT_TRUE(manager.pumpUntil([&] { return manager.savesDone() == 2; }));
    EXPECT_EQ(manager.savesFailed(), 0);
    EXPECT_TRUE(session.linesAre(after({"ready"}, told)));
    EXPECT_EQ(session.program.exitStatus(200), -1) << "still running";

    manager.shutdownCancelled();
    const Lines cancelled = after(after({"ready"}, told), {"end first 0", "end second 0"});
    EXPECT_TRUE(session.linesAre(cancelled));

    // The log-out again, this time to the end: told once, then gone with code 0.
    manager.saveYourself(true);
    ASSERT_TRUE(manager.pumpUntil([&] { return manager.savesDone() == 3; }));
    manager.die();
    EXPECT_TRUE(manager.pumpUntil([&] { return manager.closed(); }));
    EXPECT_EQ(session.program.exitStatus(), 0);
    EXPECT_EQ(session.program.lines(), after(cancelled, told));
}

TEST(SessionManagerX11, DieWithoutASaveStillTellsTheWindows) {
    VirtualDisplay server;
    Session session;
    ASSERT_TRUE(session.started());
    session.manager.die();
    session.manager.pumpUntil([&] { return session.manager.closed(); });
    EXPECT_EQ(session.program.exitStatus(), 0);
    EXPECT_EQ(session.program.lines(), after({"ready"}, told));
}

#else

TEST(SessionManagerX11, NeedsLibSM) {
    GTEST_SKIP() << "built without libSM";
}

#endif

TEST(SessionManagerX11, WithoutAManagerAddressNothingChanges) {
    VirtualDisplay server;
    ChildProgram program({probe, "closeafter=50"}, {"SESSION_MANAGER=unix/nowhere:/tmp/none"});
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.lines(), Lines{"ready"});
}

} // namespace
