// The end of the session as the display reports it: every top-level window is asked and told,
// a session manager's save leaves the program running, a cancel says so, and the ends quit with
// exit code 0.
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using display::EventKind;
using testing_support::HeadlessSession;

namespace {

// Sends the display's session requests to two top-level windows and compares what each was asked
// and told, in order. The window procedure writes one line per message into a shared record, made
// of the window's title and the kind of message. The result of pump shows whether the program goes
// on or has quit.
std::vector<std::string> seen;

LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        char title[16] = {};
        GetWindowTextA(window, title, sizeof title);
        // An end line carries wParam: 1 when the session is ending, 0 when the end was cancelled.
        seen.push_back(std::string(title) + (message == WM_QUERYENDSESSION
                                                 ? " query"
                                                 : " end " + std::to_string(wParam)));
    }
    // DefWindowProcA answers WM_QUERYENDSESSION with TRUE, so neither window objects to the end.
    return DefWindowProcA(window, message, wParam, lParam);
}

class SessionEndTest : public ::testing::Test {
protected:
    SessionEndTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "SessionProbe";
        RegisterClassA(&wc);
        // The windows are never shown, so being told does not depend on being visible.
        for (const char* title : {"a", "b"})
            m_windows.push_back(CreateWindowExA(0, "SessionProbe", title, WS_POPUP, 0, 0, 10, 10,
                                                nullptr, nullptr, nullptr, nullptr));
        seen.clear();
    }
    ~SessionEndTest() override {
        // The session member is still alive here, as members are destroyed after the destructor's
        // body.
        for (HWND w : m_windows)
            DestroyWindow(w);
    }

    HeadlessSession session;
    std::vector<HWND> m_windows;
};

TEST_F(SessionEndTest, SaveTellsEveryWindowAndTheProgramGoesOnUntilDie) {
    session.screen().sessionRequest(EventKind::SessionSave);
    EXPECT_TRUE(session.pump());
    EXPECT_EQ(seen, (std::vector<std::string>{"a query", "b query", "a end 1", "b end 1"}));
    seen.clear();
    session.screen().sessionRequest(EventKind::SessionCancelled);
    EXPECT_TRUE(session.pump());
    EXPECT_EQ(seen, (std::vector<std::string>{"a end 0", "b end 0"}));
    seen.clear();
    session.screen().sessionRequest(EventKind::SessionDie);
    EXPECT_FALSE(session.pump());
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_TRUE(seen.empty()) << "told by the save already";
}

TEST_F(SessionEndTest, AnEndOfSessionAsksTellsAndQuits) {
    session.screen().endSession();
    // Without a save beforehand, the end itself does the asking and telling, and both windows are
    // asked before either is told.
    EXPECT_FALSE(session.pump());
    EXPECT_EQ(session.exitCode(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a query", "b query", "a end 1", "b end 1"}));
}

} // namespace
