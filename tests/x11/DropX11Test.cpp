// Files dragged from a real GTK program (tests/x11/DragSource.py) and dropped on our windows,
// under Xvfb with openbox: the XDND target of the X11 back end, the window system's routing to
// the window taking files and the drop handle, together. The windows are arranged as the clock
// program's: a hidden frame that takes files, owning a visible popup that does not.
#include "platform/WinApi.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/shell/DroppedFiles.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/RawDragSource.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using testing_x11::Inspector;
using testing_x11::RawAnswers;
using testing_x11::RawDrag;

// The system's interpreter, which the Debian GTK bindings belong to.
constexpr char python[] = "/usr/bin/python3";
constexpr char dragSourceScript[] = HLVRY_SOURCE_DIR "/tests/x11/DragSource.py";
constexpr char windowClass[] = "DropTarget";
constexpr int popupLeft = 420, popupTop = 300, popupWidth = 200, popupHeight = 150;

std::vector<std::vector<std::string>> drops; // the names of each WM_DROPFILES, in order

LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::string> names;
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[MAX_PATH];
            DragQueryFileA(drop, i, name, MAX_PATH);
            names.emplace_back(name);
        }
        DragFinish(drop);
        drops.push_back(names);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool haveGtk() {
    return testing_x11::run(std::string(python) +
                            " -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null "
                            "&& echo yes") == "yes\n";
}

// The GTK drag source, its report lines read as they come.
class DragSource {
public:
    explicit DragSource(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> argv{python, dragSourceScript, "40", "40"};
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = testing_x11::spawnProcess(argv, fds[1], true);
        close(fds[1]);
        m_out = fds[0];
        fcntl(m_out, F_SETFL, O_NONBLOCK);
    }
    ~DragSource() {
        testing_x11::endProcess(m_pid);
        if (m_out >= 0)
            close(m_out);
    }
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // Takes what the source printed so far.
    void read() {
        char buffer[512];
        ssize_t n = 0;
        while (m_out >= 0 && (n = ::read(m_out, buffer, sizeof buffer)) > 0) {
            m_partial.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
                m_lines.push_back(m_partial.substr(0, end));
                m_partial.erase(0, end + 1);
            }
        }
    }
    // The first line said so far that starts with `word`, or empty.
    std::string line(const std::string& word) const {
        for (const std::string& l : m_lines)
            if (l.rfind(word, 0) == 0)
                return l;
        return {};
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
};

class DropX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        auto backend = display::openX11Backend(nullptr, whyNot);
        ASSERT_TRUE(backend) << whyNot;
        m_x11 = backend.get();
        user::Desktop::instance().attach(std::move(backend));
        drops.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = windowClass;
        RegisterClassA(&wc);
        m_frame = CreateWindowExA(WS_EX_TOOLWINDOW, windowClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
        m_popup =
            CreateWindowExA(WS_EX_TOPMOST, windowClass, "target", WS_POPUP | WS_VISIBLE, popupLeft,
                            popupTop, popupWidth, popupHeight, m_frame, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_popup);
        DragAcceptFiles(m_frame, TRUE);
        pumpUntil([] { return false; }, 300);
    }
    void TearDown() override {
        if (m_x11) {
            DestroyWindow(m_frame);
            user::Desktop::instance().detach();
            user::unregisterAllClasses();
        }
    }

    // Runs the window system until `done` or `ms` passed; true when `done`.
    bool pumpUntil(const std::function<bool()>& done, int ms, DragSource* source = nullptr) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (source)
                source->read();
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (done())
                return true;
            if (Clock::now() >= deadline)
                return false;
            user::Desktop::instance().pumpDisplay(Clock::now() + std::chrono::milliseconds(20));
        }
    }

    std::uint32_t nativeWindow(HWND window) {
        return display::x11::nativeWindow(*m_x11,
                                          user::Desktop::instance().window(window)->surface);
    }

    // Starts the source, presses on it, drags to the middle of the popup and lets go; returns
    // once the source says the drag is over.
    void drag(DragSource& source) {
        ASSERT_TRUE(haveGtk()) << "no GTK 3 for Python (python3-gi, gir1.2-gtk-3.0)";
        ASSERT_TRUE(pumpUntil([&] { return !source.line("ready").empty(); }, 10000, &source))
            << "the drag source did not show up";
        int left = 0, top = 0, width = 0, height = 0;
        std::istringstream(source.line("ready").substr(6)) >> left >> top >> width >> height;
        const int fromX = left + width / 2, fromY = top + height / 2;
        const int toX = popupLeft + popupWidth / 2, toY = popupTop + popupHeight / 2;
        std::vector<std::string> argv{
            "xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY),
            "sleep",   "0.2",       "mousedown",           "1",
            "sleep",   "0.1"};
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            for (const std::string& word :
                 {std::string("mousemove"), std::to_string(fromX + (toX - fromX) * i / steps),
                  std::to_string(fromY + (toY - fromY) * i / steps), std::string("sleep"),
                  std::string("0.05")})
                argv.push_back(word);
        }
        for (const char* word : {"sleep", "0.3", "mouseup", "1"})
            argv.push_back(word);
        pid_t input = testing_x11::spawnProcess(argv, -1, true);
        ASSERT_GT(input, 0);
        const bool ended = pumpUntil([&] { return !source.line("end").empty(); }, 10000, &source);
        testing_x11::endProcess(input);
        ASSERT_TRUE(ended) << "the drag did not end";
        // What the drop brings is posted after the source heard of its end: let it come.
        pumpUntil([] { return !drops.empty(); }, 500, &source);
    }

    // Runs the raw source against the popup while the window system runs here.
    RawAnswers rawDrag(const RawDrag& drag) {
        testing_x11::RawDragSource source(nativeWindow(m_popup), popupLeft + popupWidth / 2,
                                          popupTop + popupHeight / 2, drag);
        pumpUntil([&] { return source.finished(); }, 15000);
        const std::optional<RawAnswers> answers = source.answers();
        if (!answers)
            ADD_FAILURE() << "the raw drag source reported nothing";
        pumpUntil([] { return !drops.empty(); }, 300);
        return answers.value_or(RawAnswers{});
    }

    testing_x11::VirtualDisplay m_server{true};
    display::Backend* m_x11 = nullptr;
    HWND m_frame = nullptr;
    HWND m_popup = nullptr;
};

TEST_F(DropX11, FilesFromAGtkSourceArrivePercentDecodedAtTheFrame) {
    Inspector inspector;
    // The popup is a drop target because its owner takes files.
    EXPECT_EQ(inspector.cardinals(nativeWindow(m_popup), "XdndAware"), std::vector<long>{5});

    DragSource source({"--uris", "file:///tmp/two%20words.txt",
                       "file://localhost/home/ana/%E6%97%A5%E6%9C%AC%E8%AA%9E.bmp",
                       "http://example.com/skipped", "file:///tmp/plain"});
    drag(source);
    EXPECT_EQ(source.line("data"), "data text/uri-list");
    EXPECT_EQ(source.line("end"), "end 2"); // the drop was taken as a copy
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::vector<std::string>{
                            "/tmp/two words.txt",
                            "/home/ana/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.bmp", "/tmp/plain"}));
    EXPECT_EQ(user::Desktop::instance().drops().openCount(), 0u);
    EXPECT_EQ(display::x11::unexpectedErrorCount(), 0u);

    DragAcceptFiles(m_frame, FALSE);
    display::x11::sync(*m_x11);
    EXPECT_TRUE(inspector.cardinals(nativeWindow(m_popup), "XdndAware").empty());
}

TEST_F(DropX11, AWebLinkBringsNoDrop) {
    DragSource source({"--uris", "http://example.com/page.html"});
    drag(source);
    // The list was read (the types allowed it), and held no local file.
    EXPECT_EQ(source.line("data"), "data text/uri-list");
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(user::Desktop::instance().drops().openCount(), 0u);
}

TEST_F(DropX11, PlainTextIsRefusedBeforeTheDrop) {
    DragSource source({"--text", "just some words"});
    drag(source);
    // Refused in every XdndStatus, so the source never dropped and never gave its data.
    EXPECT_EQ(source.line("data"), "");
    EXPECT_EQ(source.line("end"), "end 0");       // no action was ever accepted
    EXPECT_EQ(source.line("failed"), "failed 1"); // GTK_DRAG_RESULT_NO_TARGET
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropX11, EveryPositionAndDropIsAnsweredAndOnlyLocalFilesAreTaken) {
    constexpr long accepts = 1;
    struct Case {
        const char* what;
        RawDrag drag;
        bool statusAccepts;
        bool finishedAccepts;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"text only", {{"text/plain", "UTF8_STRING"}, std::string("words")}, false, false, {}},
        {"a web link, types in XdndTypeList",
         {{"text/plain", "UTF8_STRING", "TEXT", "text/uri-list"},
          std::string("http://example.com/\r\n")},
         true,
         false,
         {}},
        {"a file, percent-encoded",
         {{"text/uri-list"}, std::string("# from a test\r\nfile:///tmp/x%20y\r\n")},
         true,
         true,
         {"/tmp/x y"}},
        {"a position without an enter",
         {{"text/uri-list"}, std::string("file:///a"), false},
         false,
         false,
         {}},
        {"a source that never delivers", {{"text/uri-list"}, std::nullopt}, true, false, {}},
    };
    for (const Case& c : cases) {
        drops.clear();
        const RawAnswers answers = rawDrag(c.drag);
        ASSERT_TRUE(answers.gotStatus) << c.what;
        ASSERT_TRUE(answers.gotFinished) << c.what;
        EXPECT_EQ(answers.status[0], static_cast<long>(nativeWindow(m_popup))) << c.what;
        EXPECT_EQ((answers.status[1] & accepts) != 0, c.statusAccepts) << c.what;
        EXPECT_EQ(answers.status[4], c.statusAccepts ? answers.copyAction : 0) << c.what;
        EXPECT_EQ((answers.finished[1] & accepts) != 0, c.finishedAccepts) << c.what;
        EXPECT_EQ(answers.finished[2], c.finishedAccepts ? answers.copyAction : 0) << c.what;
        if (c.names.empty())
            EXPECT_TRUE(drops.empty()) << c.what;
        else
            EXPECT_EQ(drops, std::vector<std::vector<std::string>>{c.names}) << c.what;
    }
    EXPECT_EQ(display::x11::unexpectedErrorCount(), 0u);
}

TEST_F(DropX11, ASourceThatVanishesAfterDroppingIsHarmless) {
    const RawAnswers answers = rawDrag({{"text/uri-list"}, std::nullopt, true, true});
    EXPECT_TRUE(answers.gotStatus);
    EXPECT_TRUE(drops.empty());
    // Our XdndFinished went to a window that no longer exists: ignored, not reported.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(display::x11::unexpectedErrorCount(), 0u);
    // And the next drag works.
    const RawAnswers next = rawDrag({{"text/uri-list"}, std::string("file:///tmp/after\r\n")});
    EXPECT_TRUE(next.gotFinished && (next.finished[1] & 1));
    EXPECT_EQ(drops, std::vector<std::vector<std::string>>{{"/tmp/after"}});
}

} // namespace
