// The message queue's order, timers on the manual clock, the quit message, and a loop's own
// descriptor in the one wait.
#include "platform/WinApi.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <span>
#include <vector>

using testing_support::HeadlessSession;

namespace {

// Runs a window on a headless session with a manual clock and checks which messages reach its
// procedure, in what order and how often. The fixture opens a visible window, drains the messages
// of its creation and empties the shared list; a test then raises timers, input or posts, pumps,
// and compares what recordingProc added. Advancing the kernel clock directly leaves a due timer
// waiting for the next pump, while the session's own advance delivers it as well. The quit and
// descriptor tests bypass the list and drive GetMessageA and the desktop's wait themselves.
std::vector<UINT> seen;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Just the four kinds the tests compare are kept, so hit tests, activation and the like cannot
    // upset an exact match.
    if (message == WM_PAINT || message == WM_TIMER || message == WM_USER ||
        message == WM_LBUTTONDOWN)
        seen.push_back(message);
    // Makes a press anywhere in the window arrive as WM_LBUTTONDOWN and not as a nonclient
    // message.
    if (message == WM_NCHITTEST)
        return HTCLIENT;
    // WM_PAINT has to come here too: the default handling validates the window, so one
    // invalidation is recorded as one paint.
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Creation leaves a first paint pending; it is delivered here and then dropped from the
        // list, so a test sees just what it caused.
        session.pump();
        seen.clear();
    }

    HeadlessSession session;
    HWND window = nullptr;
};

TEST_F(MessageQueueTest, PostedAndInputComeBeforePaintAndPaintBeforeTimers) {
    SetTimer(window, 7, 1000, nullptr);
    session.advance(std::chrono::milliseconds(999));
    seen.clear();
    // The clock moves without a pump, so the timer falls due but stays undelivered while the other
    // three are added. They are raised in the reverse of the expected order, so delivery by
    // arrival would fail.
    kernel::Clock::instance().advance(std::chrono::milliseconds(1)); // the timer is due now
    InvalidateRect(window, nullptr, FALSE);
    session.screen().pressButton(1, 10, 10);
    PostMessageA(window, WM_USER, 0, 0);
    session.pump();
    const std::vector<UINT> expected = {WM_USER, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER};
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageQueueTest, TimersTickOnTheirIntervalAndClampOutOfRangeIntervals) {
    struct Case {
        UINT asked;
        int ticksIn100ms;
    };
    // Intervals under 10 ms count as 10, hence ten ticks in 100 ms. 25 ticks at 25, 50, 75 and
    // 100, so a tick due exactly at the end counts. The largest value must stay a long interval
    // and not wrap round to a short one.
    const Case cases[] = {{0, 10}, {1, 10}, {10, 10}, {25, 4}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.asked);
        ASSERT_EQ(SetTimer(window, 1, c.asked, nullptr), 1u);
        seen.clear();
        session.advance(std::chrono::milliseconds(100));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_TIMER), c.ticksIn100ms);
        EXPECT_TRUE(KillTimer(window, 1));
    }
    EXPECT_FALSE(KillTimer(window, 1)) << "already killed";
}

TEST_F(MessageQueueTest, ALateTimerFiresOnceNotInABurst) {
    SetTimer(window, 1, 10, nullptr);
    // 500 intervals pass before anything is pumped, yet the missed ticks collapse into one
    // message.
    kernel::Clock::instance().advance(std::chrono::seconds(5));
    session.pump();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_TIMER), 1);
}

TEST_F(MessageQueueTest, QuitEndsGetMessageWithItsCodeAfterPostedMessages) {
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, SettingTheClockSendsTimeChangeToTopLevelWindows) {
    int changes = 0;
    // A lambda converted to a plain window procedure cannot capture, so it reaches the local count
    // through a static pointer.
    static int* counter;
    counter = &changes;
    SetWindowLongPtrA(
        window, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_TIMECHANGE)
                ++*counter;
            return DefWindowProcA(w, m, wp, lp);
        }));
    session.setTime(testing_support::utc(2027, 1, 1, 0, 0, 0));
    // Read without a pump: the message must have been delivered by the time setTime returns.
    EXPECT_EQ(changes, 1);
}

// A loop's own descriptor in the one wait, on the manual clock: it is real, so it is looked at
// and never waited for, while the clock jumps to the next timer as ever; once it is ready the
// wait says so and the clock stays. With no timer set the wait comes back after the look.
TEST_F(MessageQueueTest, ALoopsOwnDescriptorIsLookedAtNotWaitedForOnTheManualClock) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    user::Desktop& desktop = user::Desktop::instance();
    const kernel::Clock& clock = kernel::Clock::instance();
    const auto start = clock.monotonic();
    // This limit is on the real clock, unlike `start`, so the last check can tell a quick look
    // from a real ten-second wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    display::DescriptorWatch watch{fds[0], POLLIN};
    SetTimer(window, 1, 3'600'000, nullptr); // an hour
    desktop.waitForWork(std::span(&watch, 1), until);
    EXPECT_EQ(watch.ready, 0);
    EXPECT_EQ(clock.monotonic() - start, std::chrono::hours(1)) << "the clock jumps as ever";
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    desktop.waitForWork(std::span(&watch, 1), until);
    EXPECT_EQ(watch.ready, POLLIN);
    EXPECT_EQ(clock.monotonic() - start, std::chrono::hours(1)) << "a ready descriptor is work";
    KillTimer(window, 1);
    char byte;
    // With the timer killed and the byte read, nothing is left to wake the wait; an unread byte
    // would keep the descriptor ready.
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
    desktop.waitForWork(std::span(&watch, 1), until);
    EXPECT_EQ(watch.ready, 0);
    EXPECT_LT(std::chrono::steady_clock::now(), until) << "it waited in real time";
    close(fds[0]);
    close(fds[1]);
}

} // namespace

TEST(ThreadTimerTest, EachFreshDisplayNumbersThreadTimersFromTheStart) {
    std::vector<UINT_PTR> firstIds;
    for (int run = 0; run < 2; ++run) {
        HeadlessSession session;
        firstIds.push_back(SetTimer(nullptr, 0, 100, nullptr));
        // Uses up another number, so a counter carried over into the second session would give
        // that run a different first id.
        EXPECT_NE(SetTimer(nullptr, 0, 100, nullptr), firstIds.back()) << "a second timer";
    }
    EXPECT_EQ(firstIds[0], firstIds[1]) << "the second display starts where the first did";
}
