// How the tests' own X clients answer a conversion of a selection they own: the SelectionNotify
// that tells the requestor the data is in `property`, or that it was refused (None). What the
// property holds is the caller's to write first.
#pragma once

#include <X11/Xlib.h>

namespace testing_x11 {

inline void answerSelection(Display* display, const XSelectionRequestEvent& request,
                            Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

} // namespace testing_x11
