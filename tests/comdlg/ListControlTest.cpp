// The common dialogs' list as a child of a plain window on the headless display: selection by
// keys, type-ahead, clicks, double-clicks and the scroll bar, and what it tells its parent; and
// the drop-down list made of it.
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/WinApi.h"
#include "platform/comdlg/controls/internal/DropList.h"
#include "platform/user/VirtualKeys.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace comdlg;
using testing_support::HeadlessSession;

namespace {

constexpr int ListId = 7;
std::vector<WORD> notifications;

LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == ListId)
        notifications.push_back(HIWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

class ListControlTest : public ::testing::Test {
protected:
    ListControlTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "ListParent";
        RegisterClassA(&wc);
        EXPECT_TRUE(ensureListClass());
        parent = CreateWindowExA(0, "ListParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        list = CreateWindowExA(0, ListClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10,
                               200, 120, parent, reinterpret_cast<HMENU>(ListId), nullptr, nullptr);
        for (const char* name :
             {"Apple", "Apricot", "Banana", "Blueberry", "Cherry", "Date",  "Elderberry",
              "Fig",   "Grape",   "Guava",  "Kiwi",      "Lemon",  "Lime",  "Mango",
              "Melon", "Orange",  "Peach",  "Pear",      "Plum",   "Quince"})
            listAdd(list, name);
        SetFocus(list);
        session.pump();
        notifications.clear();
    }
    ~ListControlTest() override { DestroyWindow(parent); }

    void key(int vk) {
        session.screen().pressKey(vk);
        session.screen().releaseKey(vk);
        session.pump();
    }
    void type(const std::string& text) {
        session.screen().typeText(text);
        session.pump();
    }
    POINT screenPoint(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(list, &p);
        return p;
    }

    HeadlessSession session;
    HWND parent = nullptr;
    HWND list = nullptr;
};

} // namespace

TEST_F(ListControlTest, KeysMoveTheSelectionAndTellTheParent) {
    EXPECT_EQ(listSelection(list), -1);
    key(VK_DOWN);
    EXPECT_EQ(listSelection(list), 0);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(listSelection(list), 2);
    key(VK_UP);
    EXPECT_EQ(listSelection(list), 1);
    key(VK_END);
    EXPECT_EQ(listSelection(list), 19);
    EXPECT_GT(SendMessageA(list, LM_GETTOP, 0, 0), 0); // scrolled to show it
    key(VK_DOWN);                                      // already at the end: no change
    EXPECT_EQ(listSelection(list), 19);
    key(VK_HOME);
    EXPECT_EQ(listSelection(list), 0);
    EXPECT_EQ(SendMessageA(list, LM_GETTOP, 0, 0), 0);
    key(VK_NEXT);
    EXPECT_GT(listSelection(list), 1);
    EXPECT_EQ(notifications, std::vector<WORD>(7, LN_SELCHANGE));

    // Selecting from the program tells nothing.
    notifications.clear();
    listSelect(list, 4);
    EXPECT_EQ(listSelection(list), 4);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(ListControlTest, TypeAheadFindsByPrefixAndStepsThroughOneLetter) {
    type("me");
    EXPECT_EQ(listText(list, listSelection(list)), "Melon");
    session.advance(std::chrono::seconds(2)); // a pause starts a new prefix
    type("p");
    EXPECT_EQ(listText(list, listSelection(list)), "Peach");
    type("p"); // the same letter again: the next item with it
    EXPECT_EQ(listText(list, listSelection(list)), "Pear");
    type("p");
    EXPECT_EQ(listText(list, listSelection(list)), "Plum");
    session.advance(std::chrono::seconds(2));
    type("GUA");
    EXPECT_EQ(listText(list, listSelection(list)), "Guava");
    session.advance(std::chrono::seconds(2));
    type("x"); // nothing starts with it: the selection stays
    EXPECT_EQ(listText(list, listSelection(list)), "Guava");
    EXPECT_EQ(listFindPrefix(list, "bl"), 3);
    EXPECT_EQ(listFind(list, "fig"), 7);
    EXPECT_EQ(listFind(list, "fi"), -1);
}

TEST_F(ListControlTest, ClickSelectsDoubleClickActivatesScrollBarScrolls) {
    const POINT second = screenPoint(40, 8 + 20); // inside the second row at any DPI >= 96
    session.screen().click(1, second.x, second.y);
    session.pump();
    const int clicked = listSelection(list);
    EXPECT_GE(clicked, 0);
    EXPECT_EQ(notifications, std::vector<WORD>{LN_SELCHANGE});

    notifications.clear();
    session.screen().click(1, second.x, second.y);
    session.screen().click(1, second.x, second.y);
    session.pump();
    EXPECT_EQ(listSelection(list), clicked);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back(), LN_DBLCLK);

    // A click low in the scroll bar pages down; dragging the thumb to the bottom shows the end.
    RECT client{};
    GetClientRect(list, &client);
    const POINT low = screenPoint(client.right - 4, client.bottom - 4);
    session.screen().click(1, low.x, low.y);
    session.pump();
    const LRESULT paged = SendMessageA(list, LM_GETTOP, 0, 0);
    EXPECT_GT(paged, 0);
    const POINT high = screenPoint(client.right - 4, 2);
    session.screen().click(1, high.x, high.y); // above the thumb: back up
    session.pump();
    EXPECT_LT(SendMessageA(list, LM_GETTOP, 0, 0), paged);
}

TEST_F(ListControlTest, DropListOpensChoosesAndClosesKeepingTheFocus) {
    ASSERT_TRUE(ensureDropListClass());
    HWND drop =
        CreateWindowExA(0, DropListClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 150, 200,
                        24, parent, reinterpret_cast<HMENU>(ListId), nullptr, nullptr);
    for (const char* name : {"Bitmap file (*.bmp)", "All file (*.*)", "Text (*.txt)"})
        listAdd(drop, name);
    listSelect(drop, 0);
    session.pump();
    notifications.clear();

    // Down changes the choice in place.
    SetFocus(drop);
    key(VK_DOWN);
    EXPECT_EQ(listSelection(drop), 1);
    EXPECT_EQ(notifications, std::vector<WORD>{LN_SELCHANGE});

    // A click opens the list below; a click on its third row chooses it and closes.
    RECT field{};
    GetWindowRect(drop, &field);
    session.screen().click(1, field.left + 20, field.top + 10);
    session.pump();
    ASSERT_TRUE(dropListOpen(drop));
    EXPECT_EQ(GetFocus(), drop);
    const int rowHeight = static_cast<int>(SendMessageA(drop, LM_ROWHEIGHT, 0, 0));
    session.screen().click(1, field.left + 20, field.bottom + 2 * rowHeight + rowHeight / 2);
    session.pump();
    EXPECT_FALSE(dropListOpen(drop));
    EXPECT_EQ(listSelection(drop), 2);
    EXPECT_EQ(notifications, (std::vector<WORD>{LN_SELCHANGE, LN_SELCHANGE}));
    EXPECT_EQ(GetFocus(), drop);

    // Opened again, moved about and closed with Escape: nothing chosen.
    key(VK_F1 + 3);
    ASSERT_TRUE(dropListOpen(drop));
    key(VK_UP);
    key(VK_UP);
    key(VK_ESCAPE);
    EXPECT_FALSE(dropListOpen(drop));
    EXPECT_EQ(listSelection(drop), 2);
    // A click outside closes it too.
    key(VK_F1 + 3);
    session.screen().click(1, field.right + 50, field.top);
    session.pump();
    EXPECT_FALSE(dropListOpen(drop));
    EXPECT_EQ(notifications.size(), 2u);
}
