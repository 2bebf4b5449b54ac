// Drives a modal common dialog from inside its own loop: the steps given are run one by one on
// a timer of the owner window (timers keep being dispatched while the dialog, or a message box
// over it, runs), each step acting as a user would on the headless display.
#pragma once

#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace comdlg_testing {

class DialogDriver {
public:
    explicit DialogDriver(testing_support::HeadlessSession& session) : m_session(session) {
        s_current = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "DialogDriverOwner";
        RegisterClassA(&wc);
        m_owner = CreateWindowExA(0, "DialogDriverOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                                  40, nullptr, nullptr, nullptr, nullptr);
        session.pump();
    }
    ~DialogDriver() {
        KillTimer(m_owner, TimerId);
        DestroyWindow(m_owner);
        s_current = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    HWND owner() const { return m_owner; }
    testing_support::HeadlessSession& session() { return m_session; }

    // Queue a step; start() runs them once the dialog is up.
    void then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void start() { SetTimer(m_owner, TimerId, StepMs, &DialogDriver::tick); }
    bool finished() const { return m_next >= m_steps.size(); }

    // The window the user is looking at: the dialog, or a message box over it.
    static HWND active() { return GetActiveWindow(); }

    // Input as a user gives it.
    void key(int vk, const std::string& text = {}) {
        m_session.screen().pressKey(vk, text);
        m_session.screen().releaseKey(vk);
    }
    void type(const std::string& text) { m_session.screen().typeText(text); }
    void clickAt(HWND control, int x, int y) {
        POINT p{x, y};
        ClientToScreen(control, &p);
        m_session.screen().click(1, p.x, p.y);
    }
    void click(HWND control) {
        RECT r{};
        GetClientRect(control, &r);
        clickAt(control, static_cast<int>(r.right) / 2, static_cast<int>(r.bottom) / 2);
    }
    // Put the focus in an edit, as Tab does, select all its text and type over it.
    void typeInto(HWND edit, const std::string& text) {
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        type(text);
    }

private:
    static constexpr UINT_PTR TimerId = 77;
    static constexpr UINT StepMs = 50;
    static constexpr int GiveUpTicks = 40;

    static void tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = s_current;
        if (!d)
            return;
        if (!d->finished()) {
            d->m_steps[d->m_next++]();
            return;
        }
        // Every step ran but a window is still up: a step did not do what it meant to. Cancel
        // what is there rather than wait for ever.
        if (++d->m_idleTicks == GiveUpTicks) {
            ADD_FAILURE() << "the dialog was still open after the last step";
            d->m_idleTicks = 0;
            PostMessageA(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
        }
    }

    static inline DialogDriver* s_current = nullptr;
    testing_support::HeadlessSession& m_session;
    HWND m_owner = nullptr;
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
    int m_idleTicks = 0;
};

} // namespace comdlg_testing
