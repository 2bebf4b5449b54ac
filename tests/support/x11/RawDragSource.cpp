// The raw drag source of RawDragSource.h: the drag itself (runRawDrag) in a forked child, which
// writes its RawAnswers down a pipe.
#include "tests/support/x11/RawDragSource.h"

#include "tests/support/x11/SelectionAnswer.h"
#include "tests/support/x11/XdndMessage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

namespace testing_x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Plays the whole source side in order: own the selection, enter, position, wait for the status,
// drop, wait for the finish. Each wait may give up after five seconds, and the drop is sent even
// when no status came. Without a display the answers stay at their defaults.
RawAnswers runRawDrag(Window target, int x, int y, const RawDrag& drag) {
    RawAnswers answers;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return answers;
    auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
    const Window self = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = atom("XdndSelection");
    answers.copyAction = static_cast<long>(atom("XdndActionCopy"));
    // Ownership comes before the first message, since the target may ask for the data as soon as
    // it hears of the drag.
    XSetSelectionOwner(d, selection, self, CurrentTime);
    // Waits for a client message of `type`, serving selection requests meanwhile.
    auto await = [&](const char* type, long* into) {
        const Atom wanted = atom(type);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                // Events that are neither the wanted message nor a request to serve are taken off
                // the queue and dropped.
                if (e.type == ClientMessage && e.xclient.message_type == wanted) {
                    std::memcpy(into, e.xclient.data.l, sizeof(long) * 5);
                    return true;
                }
                // Without data the request is swallowed with no SelectionNotify, not even a
                // refusal, so the target is left waiting.
                if (e.type == SelectionRequest && drag.data) {
                    const XSelectionRequestEvent& r = e.xselectionrequest;
                    XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(drag.data->data()),
                                    static_cast<int>(drag.data->size()));
                    answerSelection(d, r, r.property);
                }
            }
            usleep(5000);
        }
        return false;
    };
    std::vector<Atom> types;
    for (const std::string& t : drag.types)
        types.push_back(atom(t.c_str()));
    if (drag.enter) {
        // XdndEnter has room for three types. With four, the property holds all of them, the
        // message carries the first three, and bit 0 is set beside version 5: 0x05000001.
        const bool list = types.size() > 3;
        if (list)
            XChangeProperty(d, self, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types.data()),
                            static_cast<int>(types.size()));
        // Pads a short list with 0 (None) or cuts a long one, so it must follow the write of the
        // full list.
        types.resize(3, 0);
        sendXdnd(d, target, self, "XdndEnter", (5L << 24) | (list ? 1 : 0),
                 static_cast<long>(types[0]), static_cast<long>(types[1]),
                 static_cast<long>(types[2]));
    }
    // Packs the point into one long: (100, 50) becomes 0x640032. A y outside 0 to 65535 would
    // spill into the bits of x.
    sendXdnd(d, target, self, "XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
             static_cast<long>(atom("XdndActionCopy")));
    answers.gotStatus = await("XdndStatus", answers.status);
    sendXdnd(d, target, self, "XdndDrop", 0, CurrentTime, 0, 0);
    if (drag.vanishAfterDrop) {
        XDestroyWindow(d, self);
        // The round trip makes the server carry out the drop and the destruction before the
        // connection closes.
        XSync(d, False);
    } else {
        answers.gotFinished = await("XdndFinished", answers.finished);
    }
    XCloseDisplay(d);
    return answers;
}

} // namespace

RawDragSource::RawDragSource(std::uint32_t target, int x, int y, const RawDrag& drag) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // If fork fails, m_child is -1: finished() is true at once, and answers() reads end of file.
    m_child = fork();
    if (m_child == 0) {
        close(fds[0]);
        const RawAnswers answers = runRawDrag(target, x, y, drag);
        // RawAnswers holds no pointers, so its bytes mean the same in the parent, and they fit the
        // pipe's buffer without a reader.
        const ssize_t written = write(fds[1], &answers, sizeof answers);
        // Skips the exit handlers and stdio buffers inherited from the test process.
        _exit(written == sizeof answers ? 0 : 1);
    }
    // The parent's write end must go, or a child that died without reporting would leave answers()
    // blocked.
    close(fds[1]);
    m_report = fds[0];
}

RawDragSource::~RawDragSource() {
    // Once m_ended is set the child has been reaped and its pid may belong to another process.
    if (m_child > 0 && !m_ended) {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
    }
    if (m_report >= 0)
        close(m_report);
}

bool RawDragSource::finished() {
    if (m_child <= 0 || m_ended)
        return true;
    int status = 0;
    // WNOHANG gives 0 while the child runs. The result is kept because a reaped child cannot be
    // waited for twice.
    m_ended = waitpid(m_child, &status, WNOHANG) == m_child;
    return m_ended;
}

std::optional<RawAnswers> RawDragSource::answers() {
    RawAnswers answers;
    // Blocks until the child writes or ends. The report is consumed, so a second call gives none.
    if (m_report < 0 || read(m_report, &answers, sizeof answers) != sizeof answers)
        return std::nullopt;
    return answers;
}

} // namespace testing_x11
