// HlvryTestSelectionSource: a selection owner for the X11 tests that can misbehave as a hostile
// or broken client does: it answers every conversion with INCR and then sends pieces without
// end, or serves a plain text/uri-list. Two uses:
//
//   HlvryTestSelectionSource drop WINDOW X Y MODE   a drag by XDND (version 5) onto WINDOW at
//                                                   the root point (X, Y), then the drop
//   HlvryTestSelectionSource clipboard MODE         owns CLIPBOARD
//
// MODE is one of
//   flood            INCR, then a 200 KiB piece each time the requestor takes the last one
//   trickle          INCR, then a 1 KiB piece every 10 ms, each after the last one was taken
//   uris URI...      the URIs as one text/uri-list, each line ended by CRLF, in one property
//
// It prints, one line each, flushed: "ready" once it owns its selection (and, for a drop, has
// entered), "status ACCEPTS" for the first XdndStatus (1 when the target would take the drop),
// "finished ACCEPTED" for XdndFinished. It keeps serving until it is ended (SIGTERM) or a minute
// has passed; the pieces it writes to a requestor's window that is gone are dropped silently.
#include "tests/support/x11/SelectionAnswer.h"
#include "tests/support/x11/XdndMessage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t floodPiece = 200 * 1024;
constexpr std::size_t tricklePiece = 1024;
constexpr auto trickleGap = std::chrono::milliseconds(10);
constexpr auto lifetime = std::chrono::minutes(1);

Display* g_display = nullptr;
Window g_window = 0;
std::string g_mode;
std::string g_uriList;

// An INCR transfer in progress: where the next piece goes.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
};
std::vector<Transfer> g_transfers;

Atom atom(const char* name) {
    return XInternAtom(g_display, name, False);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// BadWindow from a requestor that has gone (or replaced its window): forget its transfers.
int onError(Display*, XErrorEvent* error) {
    std::erase_if(g_transfers, [&](const Transfer& t) { return t.requestor == error->resourceid; });
    return 0;
}

void notify(const XSelectionRequestEvent& request, Atom property) {
    testing_x11::answerSelection(g_display, request, property);
}

void onRequest(const XSelectionRequestEvent& request) {
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == atom("TARGETS")) {
        const Atom targets[] = {atom("TARGETS"), atom("UTF8_STRING"), XA_STRING,
                                atom("text/uri-list")};
        XChangeProperty(g_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
        notify(request, property);
        return;
    }
    if (g_mode == "uris") {
        XChangeProperty(g_display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(g_uriList.data()),
                        static_cast<int>(g_uriList.size()));
        notify(request, property);
        return;
    }
    // INCR with a modest size announced, as a source that does not know its size yet does.
    XSelectInput(g_display, request.requestor, PropertyChangeMask);
    const long announced = 1024;
    XChangeProperty(g_display, request.requestor, property, atom("INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&announced), 1);
    g_transfers.push_back({request.requestor, property, request.target});
    notify(request, property);
}

void onDelete(const XPropertyEvent& e) {
    for (const Transfer& found : g_transfers) {
        if (found.requestor != e.window || found.property != e.atom)
            continue;
        // A copy: an error that comes in while the piece goes out forgets the transfer.
        const Transfer t = found;
        const bool flood = g_mode == "flood";
        if (!flood)
            std::this_thread::sleep_for(trickleGap);
        const std::string piece(flood ? floodPiece : tricklePiece, 'x');
        XChangeProperty(g_display, t.requestor, t.property, t.type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(piece.data()),
                        static_cast<int>(piece.size()));
        XFlush(g_display);
        return;
    }
}

void sendXdnd(Window target, const char* type, long l1, long l2, long l3, long l4) {
    testing_x11::sendXdnd(g_display, target, g_window, type, l1, l2, l3, l4);
}

int usage() {
    std::fprintf(stderr, "usage: HlvryTestSelectionSource drop WINDOW X Y MODE | clipboard MODE\n"
                         "MODE: flood | trickle | uris URI...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool drop = !args.empty() && args[0] == "drop";
    const std::size_t modeAt = drop ? 4 : 1;
    if (args.size() <= modeAt || (!drop && args[0] != "clipboard"))
        return usage();
    g_mode = args[modeAt];
    for (std::size_t i = modeAt + 1; i < args.size(); ++i)
        g_uriList += args[i] + "\r\n";
    if (g_mode != "flood" && g_mode != "trickle" && g_mode != "uris")
        return usage();
    g_display = XOpenDisplay(nullptr);
    if (!g_display)
        return 1;
    XSetErrorHandler(onError);
    g_window = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(g_display, atom(drop ? "XdndSelection" : "CLIPBOARD"), g_window,
                       CurrentTime);

    Window target = 0;
    if (drop) {
        target = static_cast<Window>(std::strtoul(args[1].c_str(), nullptr, 0));
        const long x = std::atol(args[2].c_str()), y = std::atol(args[3].c_str());
        sendXdnd(target, "XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
        sendXdnd(target, "XdndPosition", 0, (x << 16) | y, CurrentTime,
                 static_cast<long>(atom("XdndActionCopy")));
    }
    say("ready");
    bool dropped = false;
    const auto end = Clock::now() + lifetime;
    while (Clock::now() < end) {
        while (XPending(g_display)) {
            XEvent e;
            XNextEvent(g_display, &e);
            if (e.type == SelectionRequest) {
                onRequest(e.xselectionrequest);
            } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
                onDelete(e.xproperty);
            } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus") &&
                       !dropped) {
                say("status " + std::to_string(e.xclient.data.l[1] & 1));
                sendXdnd(target, "XdndDrop", 0, CurrentTime, 0, 0);
                dropped = true;
            } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
                say("finished " + std::to_string(e.xclient.data.l[1] & 1));
            }
        }
        pollfd fd{ConnectionNumber(g_display), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    XCloseDisplay(g_display);
    return 0;
}
