// HlvryTestClipboardManager: a minimal clipboard manager for the X11 tests, as the desktops' own
// ones behave towards a program that ends: it owns CLIPBOARD_MANAGER; when an owner of CLIPBOARD
// converts CLIPBOARD_MANAGER to SAVE_TARGETS, it reads the targets that the request's property
// lists (all the owner's TARGETS without one), INCR transfers included, takes CLIPBOARD over and
// serves what it saved. It prints "ready" once it is the manager and "saved <target> <bytes>" for
// each target it kept, then "handed over". A desktop's manager (xfce4-clipman, say) also copies
// every new clipboard text into its history as it appears, so it would keep our text even if the
// hand-over never happened; this one keeps only what it is handed, and needs only the X server.
#include "tests/support/x11/SelectionAnswer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int conversionTimeoutMs = 5000;

Display* g_display = nullptr;
Window g_window = 0;
Atom g_clipboard, g_manager, g_saveTargets, g_targets, g_incr, g_property, g_multiple, g_timestamp;

struct Saved {
    Atom type;
    std::string bytes;
};
std::map<Atom, Saved> g_saved;

// Waits for an event that `match` accepts, leaving the others queued.
template <typename Match> bool waitFor(Match match, XEvent& out) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(conversionTimeoutMs);
    for (;;) {
        // Look through the queue without taking what does not match.
        if (XCheckIfEvent(
                g_display, &out,
                [](Display*, XEvent* e, XPointer arg) -> Bool {
                    return (*reinterpret_cast<Match*>(arg))(*e) ? True : False;
                },
                reinterpret_cast<XPointer>(&match)))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(g_display), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0)
            XEventsQueued(g_display, QueuedAfterReading);
    }
}

bool takeProperty(Atom& type, std::string& bytes, int& format) {
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(g_display, g_window, g_property, 0, LONG_MAX / 4, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    bytes.assign(reinterpret_cast<const char*>(data), data ? count * unit : 0);
    if (data)
        XFree(data);
    return true;
}

// The owner's CLIPBOARD as `target`, INCR pieces joined.
bool convert(Atom target, Time time, Saved& out) {
    XDeleteProperty(g_display, g_window, g_property);
    XConvertSelection(g_display, g_clipboard, target, g_property, g_window, time);
    XEvent event;
    if (!waitFor(
            [](const XEvent& e) {
                return e.type == SelectionNotify && e.xselection.requestor == g_window;
            },
            event) ||
        event.xselection.property == None)
        return false;
    int format = 0;
    if (!takeProperty(out.type, out.bytes, format))
        return false;
    if (out.type != g_incr)
        return true;
    std::string whole;
    for (;;) {
        if (!waitFor(
                [](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == g_window &&
                           e.xproperty.atom == g_property && e.xproperty.state == PropertyNewValue;
                },
                event))
            return false;
        std::string piece;
        if (!takeProperty(out.type, piece, format))
            return false;
        if (out.type == None)
            continue; // the notice of the INCR property itself, taken already
        if (piece.empty()) {
            out.bytes = whole;
            return true;
        }
        whole += piece;
    }
}

std::vector<Atom> atomsOf(const std::string& bytes) {
    const auto* atoms = reinterpret_cast<const long*>(bytes.data());
    return std::vector<Atom>(atoms, atoms + bytes.size() / sizeof(long));
}

void reply(const XSelectionRequestEvent& request, Atom property) {
    testing_x11::answerSelection(g_display, request, property);
}

void saveTargets(const XSelectionRequestEvent& request) {
    std::vector<Atom> wanted;
    if (request.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(g_display, request.requestor, request.property, 0, 256, False,
                               XA_ATOM, &type, &format, &count, &after, &data) == Success &&
            data) {
            const auto* atoms = reinterpret_cast<const long*>(data);
            wanted.assign(atoms, atoms + count);
        }
        if (data)
            XFree(data);
    }
    if (wanted.empty()) {
        Saved targets;
        if (convert(g_targets, request.time, targets))
            wanted = atomsOf(targets.bytes);
    }
    g_saved.clear();
    for (Atom target : wanted) {
        if (target == g_targets || target == g_multiple || target == g_timestamp ||
            target == g_saveTargets)
            continue;
        Saved saved;
        if (convert(target, request.time, saved)) {
            char* name = XGetAtomName(g_display, target);
            std::printf("saved %s %zu\n", name, saved.bytes.size());
            XFree(name);
            g_saved[target] = saved;
        }
    }
    XSetSelectionOwner(g_display, g_clipboard, g_window, CurrentTime);
    reply(request, request.property != None ? request.property : request.target);
    std::printf("handed over\n");
    std::fflush(stdout);
}

void serve(const XSelectionRequestEvent& request) {
    const Atom property = request.property != None ? request.property : request.target;
    const std::size_t maxBytes = static_cast<std::size_t>(XMaxRequestSize(g_display)) * 4 - 64;
    if (request.target == g_targets) {
        std::vector<Atom> targets{g_targets};
        for (const auto& [target, saved] : g_saved)
            targets.push_back(target);
        XChangeProperty(g_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        reply(request, property);
        return;
    }
    auto it = g_saved.find(request.target);
    if (it == g_saved.end() || it->second.bytes.size() > maxBytes) {
        reply(request, None);
        return;
    }
    XChangeProperty(g_display, request.requestor, property, it->second.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->second.bytes.data()),
                    static_cast<int>(it->second.bytes.size()));
    reply(request, property);
}

} // namespace

int main() {
    g_display = XOpenDisplay(nullptr);
    if (!g_display)
        return 1;
    g_clipboard = XInternAtom(g_display, "CLIPBOARD", False);
    g_manager = XInternAtom(g_display, "CLIPBOARD_MANAGER", False);
    g_saveTargets = XInternAtom(g_display, "SAVE_TARGETS", False);
    g_targets = XInternAtom(g_display, "TARGETS", False);
    g_incr = XInternAtom(g_display, "INCR", False);
    g_multiple = XInternAtom(g_display, "MULTIPLE", False);
    g_timestamp = XInternAtom(g_display, "TIMESTAMP", False);
    g_property = XInternAtom(g_display, "HLVRY_MANAGER_SAVED", False);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    g_window = XCreateWindow(g_display, DefaultRootWindow(g_display), -10, -10, 1, 1, 0, 0,
                             InputOnly, CopyFromParent, CWEventMask, &attributes);
    XSetSelectionOwner(g_display, g_manager, g_window, CurrentTime);
    if (XGetSelectionOwner(g_display, g_manager) != g_window)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(g_display, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (request.selection == g_manager && request.target == g_saveTargets)
            saveTargets(request);
        else if (request.selection == g_clipboard)
            serve(request);
        else
            reply(request, None);
    }
}
