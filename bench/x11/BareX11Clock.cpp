// The least a clock on X can do, for bench/x11/idle-cost.sh to measure beside the real ones: a
// 160 x 80 window with a marker that moves every two seconds, as the light clock's does. Each tick
// it waits in one poll() on the connection, redraws its pixels in memory, puts the columns that
// changed with one XPutImage and flushes. No toolkit, no shape, no text: what it costs, it and
// the server, is what any client that wakes and sends a little every two seconds pays here.
//
//   BareX11Clock [milliseconds per tick, 2000 by default]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 80;
constexpr int kMarkerWidth = 4;
constexpr std::uint32_t kFace = 0x0000ff;
constexpr std::uint32_t kMarker = 0x00ffff;

} // namespace

int main(int argc, char** argv) {
    const int tickMs = argc > 1 ? std::atoi(argv[1]) : 2000;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("BareX11Clock: no display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    if (DefaultDepth(display, screen) != 24) {
        std::fputs("BareX11Clock: needs a 24-bit screen\n", stderr);
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWEventMask, &attributes);
    GC gc = XCreateGC(display, window, 0, nullptr);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, kFace);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), kWidth, kHeight, 32, 0);
    XMapWindow(display, window);
    XFlush(display);

    int marker = 0;
    for (;;) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (poll(&connection, 1, tickMs) < 0)
            continue;
        if (connection.revents & (POLLHUP | POLLERR))
            break;
        if (connection.revents & POLLIN) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == Expose && event.xexpose.count == 0)
                    XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
            }
            XFlush(display);
            continue;
        }
        // The tick: the whole face drawn again, the marker a few columns on.
        const int before = marker;
        marker = (marker + 5) % (kWidth - kMarkerWidth);
        for (int y = 0; y < kHeight; ++y) {
            std::uint32_t* row = pixels.data() + std::size_t(y) * kWidth;
            std::fill(row, row + kWidth, kFace);
            std::fill(row + marker, row + marker + kMarkerWidth, kMarker);
        }
        const int left = std::min(before, marker);
        const int right = std::max(before, marker) + kMarkerWidth;
        XPutImage(display, window, gc, image, left, 0, left, 0, unsigned(right - left), kHeight);
        XFlush(display);
    }
    image->data = nullptr; // the vector's
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
