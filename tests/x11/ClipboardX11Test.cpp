// The clipboard of a program on a real X server: text set through OpenClipboard, EmptyClipboard,
// SetClipboardData and CloseClipboard in HlvryProbe is read back by xclip in every target, a
// megabyte comes through INCR, and with a clipboard manager running the text stays pasteable
// after the program ended, whichever way it ended.
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/NumberedText.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <string>

namespace {

using testing_x11::ChildProgram;
using testing_x11::run;
using testing_x11::VirtualDisplay;

// Each test starts its own X display, runs the probe on it as a child process and waits for the
// line "ready" before touching the clipboard. What the probe offers is then judged from outside,
// through xclip or through a plain Xlib connection that finds the server by DISPLAY. The display
// is declared before the children, so destruction ends them first and the server last. How a
// program ended is read from its exit status and the exact lines it printed.
const std::string probe = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryProbe";
const std::string manager = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestClipboardManager";
constexpr std::size_t megabyte = 1 << 20;

// Without a target the -t option is left out and xclip picks its own. The quotes keep the
// semicolon of "text/plain;charset=utf-8" inside the argument, and the timeout turns an owner that
// never answers into a failed comparison instead of a hang.
std::string paste(const std::string& target = "") {
    return run("timeout 10 xclip -o -selection clipboard" +
               (target.empty() ? std::string() : " -t '" + target + "'"));
}

TEST(ClipboardX11, TextSetThroughTheClipboardCallsIsServedInEveryTarget) {
    VirtualDisplay server;
    // Mixes ASCII, two characters outside Latin-1 and one inside it. STRING is Latin-1, so each
    // kanji becomes a single "?", not one per UTF-8 byte, and the é becomes the byte E9.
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

TEST(ClipboardX11, EmptyingTheClipboardLeavesNoOwner) {
    VirtualDisplay server;
    ChildProgram program({probe, "clip=first", "clip="});
    ASSERT_TRUE(program.waitForLine("ready"));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    // Asks the server for the owner itself, since an empty paste could also come from an owner
    // serving empty text.
    EXPECT_EQ(XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)),
              static_cast<Window>(None));
    XCloseDisplay(display);
}

TEST(ClipboardX11, AMegabyteComesInIncrPieces) {
    VirtualDisplay server;
    ChildProgram program({probe, "clipbytes=" + std::to_string(megabyte)});
    ASSERT_TRUE(program.waitForLine("ready"));
    const std::string expected = testing_x11::numberedText(megabyte);
    // Both targets must give identical bytes, which holds only while the numbered text is pure
    // ASCII.
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        SCOPED_TRACE(target);
        const std::string got = paste(target);
        EXPECT_EQ(got.size(), expected.size());
        // Compared as a bool so that a mismatch prints 40 characters and not two megabytes.
        EXPECT_TRUE(got == expected) << got.substr(0, 40);
    }
}

// The property `name` of `window`, as bytes, deleted after reading.
std::string takeProperty(Display* display, Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so LONG_MAX / 4 asks for the whole property in one read. The
    // server deletes a property only when nothing of it is left unread.
    XGetWindowProperty(display, window, name, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    // Xlib hands out format 32 items as longs, whatever the size of long: six atoms take 48 bytes
    // where long has 8. A missing property has count 0 and gives an empty string.
    const std::size_t unit = format == 32 ? sizeof(long) : 1;
    std::string bytes(reinterpret_cast<const char*>(data), data ? count * unit : 0);
    if (data)
        XFree(data);
    return bytes;
}

TEST(ClipboardX11, MultipleConvertsEachPairAndMarksTheOnesItCannot) {
    VirtualDisplay server;
    ChildProgram program({probe, "clip=several_at_once"});
    ASSERT_TRUE(program.waitForLine("ready"));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    // Never mapped; it only carries the properties through which request and answers travel.
    const Window requestor =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
    const Atom list = atom("HLVRY_LIST");
    const Atom first = atom("HLVRY_FIRST");
    const Atom second = atom("HLVRY_SECOND");
    const Atom third = atom("HLVRY_THIRD");
    // Target and destination property alternate. The array is of long because Xlib reads format 32
    // data that way, and the count of 6 passed below is in items, not bytes.
    const long pairs[] = {static_cast<long>(atom("UTF8_STRING")), static_cast<long>(first),
                          static_cast<long>(XA_STRING),           static_cast<long>(second),
                          static_cast<long>(atom("image/png")),   static_cast<long>(third)};
    XChangeProperty(display, requestor, list, atom("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs), 6);
    // The list must be on the window before this request, as the owner reads the pairs from it and
    // writes its verdict back into the same property.
    XConvertSelection(display, atom("CLIPBOARD"), atom("MULTIPLE"), list, requestor, CurrentTime);
    XFlush(display);
    XEvent event{};
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 20);
        // Runs whatever poll returned, because events Xlib has already read from the socket sit in
        // its queue and no longer make the descriptor readable.
        while (!answered && XPending(display) > 0) {
            XNextEvent(display, &event);
            answered = event.type == SelectionNotify;
        }
    }
    ASSERT_TRUE(answered);
    // A refused request would carry None here.
    EXPECT_EQ(event.xselection.property, list);
    const std::string answer = takeProperty(display, requestor, list);
    // Fatal on a mismatch, since the checks below index up to the sixth item.
    ASSERT_EQ(answer.size(), sizeof pairs);
    const auto* converted = reinterpret_cast<const long*>(answer.data());
    // Odd positions hold the destination properties: one left as it was means converted, None
    // means that pair failed while the others still count.
    EXPECT_EQ(converted[1], static_cast<long>(first));
    EXPECT_EQ(converted[3], static_cast<long>(second));
    EXPECT_EQ(converted[5], static_cast<long>(None)) << "no picture to give";
    EXPECT_EQ(takeProperty(display, requestor, first), "several_at_once");
    EXPECT_EQ(takeProperty(display, requestor, second), "several_at_once");
    XCloseDisplay(display);
}

// How a program ends; `signal` 0 is its own close.
struct Ending {
    const char* name;
    int signal;
};
// The name also goes into the text, such as "left_by_SIGTERM", so text kept from an earlier round
// cannot pass for the current one.
constexpr Ending endings[] = {
    {"close", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

TEST(ClipboardX11, TheClipboardManagerKeepsTheTextAfterEveryEnd) {
    VirtualDisplay server;
    // One manager serves all the rounds, so it has to take over anew from each program in turn.
    ChildProgram keeper({manager});
    ASSERT_TRUE(keeper.waitForLine("ready"));
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const std::string text = std::string("left_by_") + ending.name;
        std::vector<std::string> argv{probe, "clip=" + text};
        // No signal is sent in this case, so the probe is told to close by itself.
        if (!ending.signal)
            argv.push_back("closeafter=100");
        ChildProgram program(argv);
        ASSERT_TRUE(program.waitForLine("ready"));
        if (ending.signal)
            kill(program.pid(), ending.signal);
        // Checked before pasting: with the program gone, only the manager can answer. Status 0
        // also shows that the signal did not kill the process outright.
        EXPECT_EQ(program.exitStatus(), 0);
        if (ending.signal) {
            // The whole output in order: both windows are queried before either is told of the
            // end.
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
    // The manager's own report gives the size it received, 1048576 bytes.
    EXPECT_TRUE(keeper.waitForLine("saved UTF8_STRING " + std::to_string(megabyte)));
}

TEST(ClipboardX11, ALostConnectionEndsTheProgramCleanly) {
    VirtualDisplay server;
    ChildProgram program({probe});
    ASSERT_TRUE(program.waitForLine("ready"));
    server.killServer();
    // Xlib's default reaction to a lost connection is to exit with status 1, so 0 together with
    // the end lines shows the program went through its own shutdown.
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_EQ(program.lines(), (std::vector<std::string>{"ready", "query first", "query second",
                                                         "end first 1", "end second 1"}));
}

} // namespace
