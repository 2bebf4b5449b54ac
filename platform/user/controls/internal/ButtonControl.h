// user::ButtonControl: the state and behaviour of one window of the "BUTTON" class (Button.cpp
// registers the class and keeps one of these per window). It tracks the mouse and the space
// bar to show itself pushed, clicks when they are released over it, keeps the check state of
// check boxes and radio buttons, and paints itself with the flat look in the colours its parent
// gives it through WM_CTLCOLORBTN or WM_CTLCOLORSTATIC.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

class ButtonControl {
public:
    explicit ButtonControl(HWND window) : m_window(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const;
    DWORD kind() const;
    bool isPush() const;
    bool isCheckBox() const;
    bool isRadio() const;
    bool isGroupBox() const;

    void paint(HDC dc);
    void paintPush(HDC dc, const RECT& client, HBRUSH brush);
    void paintMarked(HDC dc, const RECT& client, HBRUSH brush);
    void paintGroup(HDC dc, const RECT& client, HBRUSH brush);
    // The label laid out in `area` by the BS_ alignment bits (horizontal default `defaultAlign`);
    // returns where it went, the empty rectangle at its place when there is no text.
    RECT placeLabel(HDC dc, const RECT& area, DWORD defaultAlign, UINT* format) const;

    // The automatic change of state that a click makes, then BN_CLICKED to the parent.
    void click();
    void setPushed(bool pushed);
    void setCheck(UINT check);
    void cancelTracking();
    void notify(WORD code);
    void redraw();

    HWND m_window;
    UINT m_check = 0;
    bool m_pushed = false;
    bool m_focused = false;
    bool m_mouseDown = false; // the mouse pressed on the button and is held
    bool m_spaceDown = false;
    HFONT m_font = nullptr; // given with WM_SETFONT, not owned
};

} // namespace user
