// The XDND messages a test's drag source sends: a client message of `type` (XdndEnter,
// XdndPosition, XdndDrop...) to `target`, from the source window `source`, with the four words
// after it, sent at once.
#pragma once

#include <X11/Xlib.h>

namespace testing_x11 {

inline void sendXdnd(Display* display, Window target, Window source, const char* type, long l1,
                     long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = XInternAtom(display, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

} // namespace testing_x11
