// Keys on the headless display: key messages to the focus window with their virtual-key codes
// and lParam bits, WM_CHAR bytes from the typed UTF-8 text, GetKeyState, and the focus following
// the activation.
#include "platform/WinApi.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::HeadlessSession;

namespace {

struct KeyMessage {
    SHORT control; // GetKeyState(VK_CONTROL) while the message was handled
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<KeyMessage> keys;

LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_KEYDOWN && message <= WM_SYSCHAR)
        keys.push_back({GetKeyState(VK_CONTROL), window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "Keys";
        RegisterClassA(&wc);
        first = make(100);
        second = make(400);
        session.pump();
        keys.clear();
    }
    HWND make(int x) {
        return CreateWindowExA(0, "Keys", "", WS_POPUP | WS_VISIBLE, x, 100, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    }
    std::string typed(HWND window) const {
        std::string out;
        for (const KeyMessage& k : keys)
            if (k.window == window && k.message == WM_CHAR)
                out += static_cast<char>(k.wParam);
        return out;
    }

    HeadlessSession session;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(KeyboardTest, AKeyGoesToTheFocusAsDownCharAndUp) {
    ASSERT_EQ(GetFocus(), second); // shown last, so active, so focused
    session.screen().pressKey('A', "a");
    session.screen().pressKey('A', "a"); // held: the display repeats it
    session.screen().releaseKey('A');
    session.pump();
    ASSERT_EQ(keys.size(), 5u);
    const UINT expected[] = {WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].window, second);
        EXPECT_EQ(keys[i].message, expected[i]);
    }
    EXPECT_EQ(keys[0].wParam, WPARAM{'A'});
    EXPECT_EQ(keys[1].wParam, WPARAM{'a'});
    EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);            // repeat count
    EXPECT_EQ(keys[0].lParam & (LPARAM{1} << 30), 0); // was up
    EXPECT_NE(keys[2].lParam & (LPARAM{1} << 30), 0); // a repeat: was down
    EXPECT_NE(keys[4].lParam & (LPARAM{1} << 31), 0); // released
}

TEST_F(KeyboardTest, TypedTextArrivesAsItsUtf8BytesOneCharEach) {
    const std::string text = "Aé€😀 1";
    session.screen().typeText(text);
    session.pump();
    EXPECT_EQ(typed(second), text);
}

TEST_F(KeyboardTest, AltMakesSystemKeysAndGetKeyStateFollowsTheKeys) {
    session.screen().pressKey(VK_MENU);
    session.screen().pressKey('F', "f");
    session.pump();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_LMENU), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    session.screen().releaseKey('F');
    session.screen().releaseKey(VK_MENU);
    session.pump();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(keys[1].message, WM_SYSKEYDOWN);
    EXPECT_NE(keys[1].lParam & (LPARAM{1} << 29), 0);
    EXPECT_EQ(keys[2].message, WM_SYSCHAR);
    // Caps Lock toggles on a press, not on its repeat or release.
    session.screen().pressKey(VK_CAPITAL);
    session.screen().pressKey(VK_CAPITAL);
    session.screen().releaseKey(VK_CAPITAL);
    session.pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

// A program's chord (xdotool key ctrl+c) comes from the display as one batch of four events; each
// key message still sees the keys as they were when its own event came, while
// GetAsyncKeyState tells the state now.
TEST_F(KeyboardTest, GetKeyStateIsTheStateOfTheMessageHandledNotOfTheLastEvent) {
    session.screen().pressKey(VK_CONTROL);
    session.screen().pressKey('C');
    session.screen().releaseKey('C');
    session.screen().releaseKey(VK_CONTROL);
    session.pump();
    ASSERT_EQ(keys.size(), 4u);
    const bool controlHeld[] = {true, true, true, false};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].control < 0, controlHeld[i]);
    }
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// AltGr (VK_RMENU from the display) is Control with the right Alt: the keys typed with it are
// WM_KEYDOWN and WM_CHAR, never system keys, and Control goes up with it unless a Control key of
// its own is still held.
TEST_F(KeyboardTest, AltGrIsControlAndAltAndTypesCharacters) {
    struct Message {
        UINT message;
        WPARAM wParam;
        bool control;
    };
    session.screen().pressKey(VK_RMENU);
    session.screen().pressKey('Q', "\xC3\xA4"); // ä
    session.pump();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_RMENU), 0);
    session.screen().releaseKey('Q');
    session.screen().releaseKey(VK_RMENU);
    // With a Control key of its own held, AltGr's release leaves Control down.
    session.screen().pressKey(VK_CONTROL);
    session.screen().pressKey(VK_RMENU);
    session.screen().releaseKey(VK_RMENU);
    session.pump();
    const Message expected[] = {
        {WM_KEYDOWN, VK_CONTROL, true}, {WM_KEYDOWN, VK_MENU, true},
        {WM_KEYDOWN, 'Q', true},        {WM_CHAR, 0xC3, true},
        {WM_CHAR, 0xA4, true},          {WM_KEYUP, 'Q', true},
        {WM_KEYUP, VK_MENU, false},     {WM_KEYUP, VK_CONTROL, false},
        {WM_KEYDOWN, VK_CONTROL, true}, {WM_KEYDOWN, VK_MENU, true},
        {WM_KEYUP, VK_MENU, true},
    };
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, expected[i].message);
        EXPECT_EQ(keys[i].wParam, expected[i].wParam);
        EXPECT_EQ(keys[i].control < 0, expected[i].control);
    }
    EXPECT_NE(keys[1].lParam & (LPARAM{1} << 24), 0); // the right-hand Alt
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(typed(second), "\xC3\xA4");
}

TEST_F(KeyboardTest, TheFocusFollowsTheActivationUnlessAChildHasIt) {
    HWND child = CreateWindowExA(0, "Keys", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, first, nullptr,
                                 nullptr, nullptr);
    SetActiveWindow(first);
    EXPECT_EQ(GetFocus(), first);
    SetFocus(child);
    SetActiveWindow(second);
    EXPECT_EQ(GetFocus(), second);
    SetFocus(child); // a child of the inactive window takes the focus back
    SetActiveWindow(first);
    EXPECT_EQ(GetFocus(), child);
    keys.clear();
    session.screen().typeText("x");
    session.pump();
    EXPECT_EQ(typed(child), "x");
    EXPECT_EQ(typed(first), "");
}

} // namespace
