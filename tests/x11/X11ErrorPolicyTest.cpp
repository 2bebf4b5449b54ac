// The X error policy of the back end (platform/display/x11/ErrorHandler.cpp) on a real server:
// the errors a window destroyed by another client causes are ignored, every other error is
// reported on stderr once per request and error. The handler is the process's, so a second plain
// Xlib connection here makes the requests; the clipboard case goes through the back end itself.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Expose...) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A window of a client of its own, and one that client has destroyed.
struct Client {
    Display* display = XOpenDisplay(nullptr);
    Window live = 0;
    Window gone = 0;
    Client() {
        const Window root = DefaultRootWindow(display);
        live = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
        gone = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
        XDestroyWindow(display, gone);
        XSync(display, False);
    }
    ~Client() { XCloseDisplay(display); }
};

void putOneBitImage(Client& c) {
    // A 1-bit ZPixmap on a 24-bit window: BadMatch, as a put with the wrong visual would be.
    static char bits[8 * 8] = {};
    XImage* image =
        XCreateImage(c.display, DefaultVisual(c.display, 0), 1, ZPixmap, 0, bits, 8, 8, 8, 0);
    GC gc = XCreateGC(c.display, c.live, 0, nullptr);
    XPutImage(c.display, c.live, gc, image, 0, 0, 0, 0, 8, 8);
    XFreeGC(c.display, gc);
    image->data = nullptr; // static, not XDestroyImage's to free
    XDestroyImage(image);
}

void changeProperty(Client& c, Window window, Atom property) {
    const unsigned char byte = 0;
    XChangeProperty(c.display, window, property, XA_STRING, 8, PropModeReplace, &byte, 1);
}

TEST(X11ErrorPolicy, DestroyedWindowRacesAreIgnoredAndOtherErrorsReportedOnce) {
    testing_x11::VirtualDisplay server;
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot); // installs the handler
    ASSERT_TRUE(backend) << whyNot;
    Client client;
    ASSERT_TRUE(client.display);
    const Atom property = XInternAtom(client.display, "HLVRY_TEST", False);

    struct Case {
        const char* name;
        std::function<void(Client&)> requests;
        const char* report; // what stderr says once, nullptr: nothing
    };
    const std::vector<Case> cases = {
        {"answer into a vanished requestor's property",
         [&](Client& c) { changeProperty(c, c.gone, property); }, nullptr},
        {"SelectionNotify to a vanished requestor",
         [](Client& c) {
             XEvent event{};
             event.xselection.type = SelectionNotify;
             event.xselection.requestor = c.gone;
             XSendEvent(c.display, c.gone, False, NoEventMask, &event);
         },
         nullptr},
        {"a manager's check window that has gone",
         [&](Client& c) {
             Atom type = 0;
             int format = 0;
             unsigned long count = 0;
             unsigned long after = 0;
             unsigned char* data = nullptr;
             XGetWindowProperty(c.display, c.gone, property, 0, 1, False, AnyPropertyType, &type,
                                &format, &count, &after, &data);
             if (data)
                 XFree(data);
         },
         nullptr},
        {"a put that does not fit the window", putOneBitImage, "BadMatch"},
        {"a property change with an atom that does not exist",
         [](Client& c) { changeProperty(c, c.live, 0x7fffffff); }, "BadAtom"},
        {"moving a window that does not exist",
         [](Client& c) { XMoveWindow(c.display, c.gone, 1, 1); }, "BadWindow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned before = display::x11::unexpectedErrorCount();
        testing::internal::CaptureStderr();
        for (int twice = 0; twice < 2; ++twice) {
            c.requests(client);
            XSync(client.display, False);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.report) {
            EXPECT_EQ(countOf(said, "X error:"), 1) << said;
            EXPECT_EQ(countOf(said, c.report), 1) << said;
            EXPECT_EQ(display::x11::unexpectedErrorCount(), before + 2);
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(display::x11::unexpectedErrorCount(), before);
        }
    }
}

TEST(X11ErrorPolicy, AClipboardRequestorThatVanishesIsNoError) {
    testing_x11::VirtualDisplay server;
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    backend->setClipboardText("hello");
    Client client;
    ASSERT_TRUE(client.display);
    const Atom clipboard = XInternAtom(client.display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(client.display, "UTF8_STRING", False);
    const Atom property = XInternAtom(client.display, "HLVRY_TEST", False);
    // The request reaches the back end only after the requestor's window is gone, so its
    // answer (a property change and a SelectionNotify) meets a destroyed window.
    const Window requestor =
        XCreateSimpleWindow(client.display, DefaultRootWindow(client.display), 0, 0, 8, 8, 0, 0, 0);
    XConvertSelection(client.display, clipboard, utf8, property, requestor, CurrentTime);
    XDestroyWindow(client.display, requestor);
    XSync(client.display, False);

    const unsigned before = display::x11::unexpectedErrorCount();
    testing::internal::CaptureStderr();
    const auto deadline = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < deadline)
        backend->wait(deadline);
    display::x11::sync(*backend);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(display::x11::unexpectedErrorCount(), before);
}

} // namespace

namespace {

TEST(X11ErrorPolicy, ARequestorOfALargeTextThatVanishesIsNoError) {
    // A text sent in INCR pieces makes the back end watch the requestor's window, which is gone.
    testing_x11::VirtualDisplay server;
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    backend->setClipboardText(std::string(1 << 20, 'x'));
    Client client;
    ASSERT_TRUE(client.display);
    const Atom clipboard = XInternAtom(client.display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(client.display, "UTF8_STRING", False);
    const Atom property = XInternAtom(client.display, "HLVRY_TEST", False);
    const Window requestor =
        XCreateSimpleWindow(client.display, DefaultRootWindow(client.display), 0, 0, 8, 8, 0, 0, 0);
    XConvertSelection(client.display, clipboard, utf8, property, requestor, CurrentTime);
    XDestroyWindow(client.display, requestor);
    XSync(client.display, False);

    const unsigned before = display::x11::unexpectedErrorCount();
    testing::internal::CaptureStderr();
    const auto deadline = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < deadline)
        backend->wait(deadline);
    display::x11::sync(*backend);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(display::x11::unexpectedErrorCount(), before);
}

} // namespace
