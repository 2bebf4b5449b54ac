// A plain top-level window for the tests of the standard controls: it records the WM_COMMAND
// notifications and the mouse presses that reach it, answers WM_CTLCOLOR* with a brush the
// test chooses (the defaults when none), and reads back what the screen shows.
#pragma once

#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <cstdint>
#include <vector>

namespace testing_support {

class ControlParent {
public:
    struct Command {
        int id;
        WORD code;
        HWND from;
    };

    // A shown, active popup at (Left, Top) of Width x Height.
    explicit ControlParent(HeadlessSession& session);
    ~ControlParent();
    ControlParent(const ControlParent&) = delete;
    ControlParent& operator=(const ControlParent&) = delete;

    static constexpr int Left = 100, Top = 100, Width = 640, Height = 480;

    HWND window() const { return m_window; }
    // A child control at client (x, y), shown.
    HWND add(const char* className, const char* text, DWORD style, int x, int y, int width,
             int height, int id, HINSTANCE instance = nullptr);

    // Answer WM_CTLCOLORSTATIC / WM_CTLCOLORBTN with this brush (null: leave it to the defaults).
    void setStaticBrush(HBRUSH brush) { m_staticBrush = brush; }
    void setButtonBrush(HBRUSH brush) { m_buttonBrush = brush; }

    std::vector<Command> commands;
    int parentPresses = 0; // WM_LBUTTONDOWN that reached the parent itself

    // Mouse and keys, in client coordinates of `control`; each dispatches what follows.
    void press(HWND control, int x, int y);
    void move(HWND control, int x, int y);
    void release(HWND control, int x, int y);
    void click(HWND control, int x, int y);
    void key(int vk, bool down);

    // The screen's colour at client (x, y) of `control`, as a COLORREF.
    COLORREF pixel(HWND control, int x, int y);

private:
    static LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    POINT onScreen(HWND control, int x, int y) const;

    HeadlessSession& m_session;
    HWND m_window = nullptr;
    HBRUSH m_staticBrush = nullptr;
    HBRUSH m_buttonBrush = nullptr;
};

} // namespace testing_support
