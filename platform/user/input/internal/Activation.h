// The window system's record of the active top-level window and the keyboard focus. The
// Windows-style calls over it (SetActiveWindow, SetFocus, ...) are declared in Window.h.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

class Activation {
public:
    HWND active() const { return m_active; }
    HWND focus() const { return m_focus; }

    // Make the top-level window of `window` active, with WM_ACTIVATE to the window that loses
    // it and to the one that gains it; it gets the keyboard focus unless a window inside it
    // has it already. Returns the previously active window, null for a
    // window that does not exist.
    HWND activate(HWND window);
    // Give the keyboard focus to `window` (null: nobody), with WM_KILLFOCUS and WM_SETFOCUS.
    // Returns the previous focus, null for a window that does not exist.
    HWND setFocus(HWND window);

    // The display gave this top-level window the keyboard (the user picked it in the window
    // manager): it becomes active as on activate(), with WM_ACTIVATE to both windows, and the
    // focus goes inside it unless a window there has it already (a dialog puts it back on the
    // control that had it when it answers WM_ACTIVATE).
    void gainedFromDisplay(HWND window);
    // The display took the keyboard from this window (to another program's, or to none): if it
    // is the active one, it hears WM_ACTIVATE with WA_INACTIVE and nothing is active any more.
    // The focus stays where it is, so that it comes back to the same place.
    void lostToDisplay(HWND window);
    // If this window is the active one, nothing is active any more (it was hidden, or the
    // display gave the activation elsewhere). No message is sent.
    void noteDeactivated(HWND window);
    // A window that is gone is neither active nor focused.
    void forget(HWND window);
    void clear();

private:
    void focusActive();

    HWND m_active = nullptr;
    HWND m_focus = nullptr;
};

} // namespace user
