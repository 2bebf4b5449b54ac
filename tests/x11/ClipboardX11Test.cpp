// The clipboard of a program on a real X server: text set through OpenClipboard, EmptyClipboard,
// SetClipboardData and CloseClipboard in HlvryProbe is read back by xclip in every target, a
// megabyte comes through INCR, and with a clipboard manager running the text stays pasteable
// after the program ended, whichever way it ended.
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/NumberedText.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using testing_x11::ChildProgram;
using testing_x11::run;
using testing_x11::VirtualDisplay;

const std::string probe = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryProbe";
const std::string manager = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestClipboardManager";
constexpr std::size_t megabyte = 1 << 20;

std::string paste(const std::string& target = "") {
    return run("timeout 10 xclip -o -selection clipboard" +
               (target.empty() ? std::string() : " -t '" + target + "'"));
}

TEST(ClipboardX11, TextSetThroughTheClipboardCallsIsServedInEveryTarget) {
    VirtualDisplay server;
    const std::string text = "12:34_時計_café";
    ChildProgram program({probe, "clip=" + text});
    ASSERT_TRUE(program.waitForLine("ready"));
    struct Case {
        const char* target;
        std::string expected;
    } cases[] = {
        {"", text},     {"UTF8_STRING", text},          {"text/plain;charset=utf-8", text},
        {"TEXT", text}, {"STRING", "12:34_??_caf\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(paste(c.target), c.expected);
    }
    const std::string targets = paste("TARGETS");
    for (const char* target : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING",
                               "text/plain;charset=utf-8", "STRING", "TEXT"})
        EXPECT_NE(targets.find(target), std::string::npos) << target;
}

TEST(ClipboardX11, AMegabyteComesInIncrPieces) {
    VirtualDisplay server;
    ChildProgram program({probe, "clipbytes=" + std::to_string(megabyte)});
    ASSERT_TRUE(program.waitForLine("ready"));
    const std::string expected = testing_x11::numberedText(megabyte);
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        SCOPED_TRACE(target);
        const std::string got = paste(target);
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected) << got.substr(0, 40);
    }
}

// How a program ends; `signal` 0 is its own close.
struct Ending {
    const char* name;
    int signal;
};
constexpr Ending endings[] = {
    {"close", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

TEST(ClipboardX11, TheClipboardManagerKeepsTheTextAfterEveryEnd) {
    VirtualDisplay server;
    ChildProgram keeper({manager});
    ASSERT_TRUE(keeper.waitForLine("ready"));
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const std::string text = std::string("left_by_") + ending.name;
        std::vector<std::string> argv{probe, "clip=" + text};
        if (!ending.signal)
            argv.push_back("closeafter=100");
        ChildProgram program(argv);
        ASSERT_TRUE(program.waitForLine("ready"));
        if (ending.signal)
            kill(program.pid(), ending.signal);
        EXPECT_EQ(program.exitStatus(), 0);
        if (ending.signal) {
            EXPECT_EQ(program.lines(),
                      (std::vector<std::string>{"ready", "query first", "query second",
                                                "end first 1", "end second 1"}));
        }
        EXPECT_EQ(paste(), text) << "served by the manager";
        EXPECT_EQ(paste("STRING"), text);
    }
    // A megabyte goes over in INCR pieces too.
    ChildProgram large({probe, "clipbytes=" + std::to_string(megabyte), "closeafter=100"});
    EXPECT_EQ(large.exitStatus(), 0);
    EXPECT_TRUE(keeper.waitForLine("saved UTF8_STRING " + std::to_string(megabyte)));
}

TEST(ClipboardX11, ALostConnectionEndsTheProgramCleanly) {
    VirtualDisplay server;
    ChildProgram program({probe});
    ASSERT_TRUE(program.waitForLine("ready"));
    server.killServer();
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.lines(), (std::vector<std::string>{"ready", "query first", "query second",
                                                         "end first 1", "end second 1"}));
}

} // namespace
