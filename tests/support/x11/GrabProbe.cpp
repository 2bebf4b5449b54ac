/*
 * Tries to take the pointer and keyboard grabs on a short-lived connection and reads from a
 * refusal whether another client holds them. A grab that succeeds is released again before the
 * next step.
 */
#include "tests/support/x11/GrabProbe.h"

#include <X11/Xlib.h>

namespace testing_x11 {

GrabState probeGrabs(const char* displayName) {
    GrabState state;
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return state;
    const Window root = DefaultRootWindow(display);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    // Other refusals, such as GrabNotViewable, say nothing about another holder and leave the flag
    // false.
    state.pointerTaken = pointer == AlreadyGrabbed || pointer == GrabFrozen;
    if (pointer == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    const int keyboard =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    state.keyboardTaken = keyboard == AlreadyGrabbed || keyboard == GrabFrozen;
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return state;
}

} // namespace testing_x11
