// The program as a client of the X session manager (XSMP, through libSM and libICE), when
// SESSION_MANAGER names one. The back end polls fd() in its wait and calls process() when it is
// readable. Joining the session happens in the background: libSM's handshake blocks until the
// manager answers, and a manager that never does must not keep the program from starting or
// from ending. Until the join is over fd() is the descriptor that tells it is; from then on it
// is the manager's connection. What the manager asked for comes back as events:
//
//   SaveYourself, the session ends   SessionSave (the windows are asked and told), answered
//                                    with SaveYourselfDone by finishSave() at the next wait
//   SaveYourself, a checkpoint       answered at once: the settings live in the registry
//   ShutdownCancelled                SessionCancelled, after a SessionSave
//   Die                              SessionDie after a SessionSave, else EndSession
//
// No X11 or libSM types here. Without libSM at build time the client never connects.
#pragma once

#include "platform/display/Backend.h"

#include <memory>
#include <vector>

namespace display::x11 {

class SessionClient {
public:
    // Starts joining the manager in SESSION_MANAGER, if any, and telling it how to restart us.
    SessionClient();
    ~SessionClient();
    SessionClient(const SessionClient&) = delete;
    SessionClient& operator=(const SessionClient&) = delete;

    // Joined, and the manager's connection is open.
    bool connected() const;
    // The descriptor to poll: the join's while it goes on, then the connection's; -1 for none.
    int fd() const;
    // Read and act on what the manager sent; the events it means are appended to `out`.
    void process(std::vector<Event>& out);
    // The events of the last process() have been handled: answer a pending save.
    void finishSave();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace display::x11
