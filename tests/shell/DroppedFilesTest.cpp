// Dropped files on the headless display: which surfaces are drop targets, where a drop goes
// (the first window taking files from the one under the point up through parents and owners),
// and the drop handle's calls.
#include "platform/shell/DroppedFiles.h"
#include "platform/WinApi.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::HeadlessSession;

namespace {

struct Dropped {
    HWND window;
    HDROP drop;
};
// Global because the window procedure is a plain function without access to the fixture. It is
// cleared when each fixture is built; the handles in it stay open until a test calls DragFinish or
// their window or the display goes.
std::vector<Dropped> dropped;

// Records the drop without finishing it, so that the test body can still query the handle after
// the pump.
LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES)
        dropped.push_back({window, reinterpret_cast<HDROP>(wParam)});
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::string> namesOf(HDROP drop) {
    std::vector<std::string> names;
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH];
        DragQueryFileA(drop, i, name, MAX_PATH);
        names.emplace_back(name);
    }
    return names;
}

// The program's arrangement: a hidden frame that takes files, owning a visible popup at
// (100, 100)-(300, 200) that does not.
class DroppedFilesTest : public ::testing::Test {
protected:
    // The session member is built before this body runs, so the windows are created on a live
    // display. With WS_POPUP, the frame passed as parent becomes the owner. The closing pump puts
    // the popup on the display, where its surface can be looked up.
    DroppedFilesTest() {
        dropped.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "DropProbe";
        RegisterClassA(&wc);
        frame = CreateWindowExA(WS_EX_TOOLWINDOW, "DropProbe", "", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
        popup = CreateWindowExA(0, "DropProbe", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                frame, nullptr, nullptr, nullptr);
        DragAcceptFiles(frame, TRUE);
        session.pump();
    }

    // The surface found is used at once, so the window must already be on the display: pump after
    // creating it.
    bool isDropTarget(HWND window) {
        return session.screen().surface(session.surfaceOf(window))->dropTarget;
    }
    std::size_t openDrops() { return user::Desktop::instance().drops().openCount(); }

    HeadlessSession session;
    HWND frame = nullptr;
    HWND popup = nullptr;
};

TEST_F(DroppedFilesTest, AFileDroppedOnTheOwnedPopupGoesToTheFrameThatTakesFiles) {
    EXPECT_TRUE(GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(GetWindowLongA(popup, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // The popup's own style bit is clear, but its surface counts as a target because its owner
    // takes files.
    EXPECT_TRUE(isDropTarget(popup));

    // dropFiles tells whether the surface took the drop; WM_DROPFILES reaches the window procedure
    // only in the pump that follows.
    ASSERT_TRUE(session.screen().dropFiles(150, 120, {"/tmp/a b.txt", "/home/ana/\xE6\x97\xA5"}));
    session.pump();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].window, frame);
    EXPECT_EQ(namesOf(dropped[0].drop),
              (std::vector<std::string>{"/tmp/a b.txt", "/home/ana/\xE6\x97\xA5"}));
    // The point in the frame's client coordinates, which the hidden frame's client area holds.
    POINT at{-1, -1};
    POINT expected{150, 120};
    ScreenToClient(frame, &expected);
    EXPECT_TRUE(DragQueryPoint(dropped[0].drop, &at));
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
    DragFinish(dropped[0].drop);
    EXPECT_EQ(openDrops(), 0u);
}

TEST_F(DroppedFilesTest, QueryingNamesCountsLengthsAndCutsOnCharacterBoundaries) {
    const std::string longName = "/" + std::string(299, 'x');
    const std::string japanese = "/tmp/\xE6\x97\xA5\xE6\x9C\xAC"; // 5 + 3 + 3 bytes
    ASSERT_TRUE(session.screen().dropFiles(150, 120, {"/tmp/a", longName, japanese}));
    session.pump();
    ASSERT_EQ(dropped.size(), 1u);
    const HDROP drop = dropped[0].drop;

    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 3u);
    char buffer[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, buffer, MAX_PATH), 3u);
    // With a null buffer the full length comes back, without the terminator. MAX_PATH is 260, so
    // in the next call 259 of the 300 bytes fit beside the terminator.
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 300u);
    EXPECT_EQ(DragQueryFileA(drop, 1, buffer, MAX_PATH), 259u);
    EXPECT_EQ(std::string(buffer), longName.substr(0, 259));

    struct Case {
        UINT size;
        UINT copied;
        std::string text;
    };
    // The terminator takes one byte of the size, and a character that does not fit whole is
    // dropped. Size 11 leaves room for 10 bytes, which would split the last three-byte character,
    // so the copy stops at 8; size 8 leaves 7, which would split the first one, so 5 remain.
    const Case cuts[] = {
        {12, 11, japanese},
        {11, 8, "/tmp/\xE6\x97\xA5"},
        {10, 8, "/tmp/\xE6\x97\xA5"},
        {9, 8, "/tmp/\xE6\x97\xA5"},
        {8, 5, "/tmp/"},
        {1, 0, ""},
    };
    for (const Case& c : cuts) {
        // Filled with '?' so that a missing terminator would show up as extra characters in the
        // comparison.
        std::string out(c.size, '?');
        EXPECT_EQ(DragQueryFileA(drop, 2, out.data(), c.size), c.copied) << c.size;
        EXPECT_EQ(std::string(out.c_str()), c.text) << c.size;
    }
    EXPECT_EQ(DragQueryFileA(drop, 2, buffer, 0), 0u);
    EXPECT_EQ(DragQueryFileA(drop, 3, buffer, MAX_PATH), 0u);
    EXPECT_EQ(DragQueryFileA(drop, 3, nullptr, 0), 0u);

    // A finished handle is no handle: every query fails and finishing it again does nothing.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, MAX_PATH), 0u);
    POINT at{7, 7};
    EXPECT_FALSE(DragQueryPoint(drop, &at));
    EXPECT_EQ(at.x, 7);
    DragFinish(drop);
    DragFinish(nullptr);
    EXPECT_EQ(openDrops(), 0u);
}

TEST_F(DroppedFilesTest, TheDeepestWindowTakingFilesWinsOverItsParentsAndOwners) {
    // The child covers screen (110, 110)-(160, 160) and `inner` (115, 115)-(135, 135). A drop at
    // (120, 120) hits `inner`, which takes no files, and climbs one step to the child, at client
    // point (10, 10).
    HWND child = CreateWindowExA(WS_EX_ACCEPTFILES, "DropProbe", "", WS_CHILD | WS_VISIBLE, 10, 10,
                                 50, 50, popup, nullptr, nullptr, nullptr);
    HWND inner = CreateWindowExA(0, "DropProbe", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, child,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(inner);
    session.pump();
    ASSERT_TRUE(session.screen().dropFiles(120, 120, {"/x"})); // in `inner`, in `child`
    ASSERT_TRUE(session.screen().dropFiles(250, 180, {"/y"})); // the popup alone
    session.pump();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].window, child);
    EXPECT_EQ(dropped[1].window, frame);
    POINT at{};
    EXPECT_TRUE(DragQueryPoint(dropped[0].drop, &at));
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 10);
    for (const Dropped& d : dropped)
        DragFinish(d.drop);
}

TEST_F(DroppedFilesTest, DropTargetsFollowWhoTakesFiles) {
    // A popup of its own, unrelated to the frame: no drop target until a child takes files.
    HWND lone = CreateWindowExA(0, "DropProbe", "", WS_POPUP | WS_VISIBLE, 500, 100, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
    session.pump();
    EXPECT_FALSE(isDropTarget(lone));
    EXPECT_FALSE(session.screen().dropFiles(550, 150, {"/z"}));
    HWND child = CreateWindowExA(0, "DropProbe", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, lone,
                                 nullptr, nullptr, nullptr);
    DragAcceptFiles(child, TRUE);
    // The target flag follows at once, without a pump.
    EXPECT_TRUE(isDropTarget(lone));
    // The point is on the surface but off the child, and nothing above it takes files.
    ASSERT_TRUE(session.screen().dropFiles(580, 180, {"/z"}));
    // The surface is a target because of the child, so the drop is accepted; with no window to
    // give it to, nothing is posted and no handle stays open.
    session.pump();
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(openDrops(), 0u);
    DestroyWindow(child);
    EXPECT_FALSE(isDropTarget(lone));

    DragAcceptFiles(frame, FALSE);
    EXPECT_FALSE(isDropTarget(popup));
    EXPECT_FALSE(session.screen().dropFiles(150, 120, {"/z"}));
    DragAcceptFiles(frame, TRUE);
    EXPECT_TRUE(isDropTarget(popup));
}

TEST_F(DroppedFilesTest, ADropWithoutFilesPostsNothing) {
    // An empty list is accepted by the surface, yet no message and no open handle come of it.
    ASSERT_TRUE(session.screen().dropFiles(150, 120, {}));
    session.pump();
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(openDrops(), 0u);
}

TEST_F(DroppedFilesTest, DropsNotYetFinishedEndWithTheirWindowOrTheDisplay) {
    ASSERT_TRUE(session.screen().dropFiles(150, 120, {"/a"}));
    session.pump();
    ASSERT_TRUE(session.screen().dropFiles(150, 120, {"/b"}));
    user::Desktop::instance().pumpArrived(); // its WM_DROPFILES waits in the queue, unread
    // Two are open: /a was delivered but never finished, and /b is still queued. Destroying the
    // frame ends both, so the handle kept in `dropped` must not be used after it.
    ASSERT_EQ(openDrops(), 2u);
    DestroyWindow(frame);
    EXPECT_EQ(openDrops(), 0u);

    HWND other = CreateWindowExA(WS_EX_ACCEPTFILES, "DropProbe", "", WS_POPUP | WS_VISIBLE, 500,
                                 100, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    session.pump(); // painted, and so on the display
    ASSERT_TRUE(session.screen().dropFiles(550, 150, {"/c"}));
    session.pump();
    ASSERT_EQ(openDrops(), 1u);
    // Detaching ends a delivered drop even though its window was not destroyed first.
    user::Desktop::instance().detach();
    EXPECT_EQ(openDrops(), 0u);
}

} // namespace
