// The signals that end a session, SIGTERM, SIGINT and SIGHUP, caught rather than fatal: each one
// is kept until a wait takes it (takeEndSignal) and wakes that wait through the descriptor
// given to setEndSignalWake. main() catches them before anything that could block, so that one
// that comes during the start-up ends the program as cleanly as one that comes later. Plain
// POSIX, no display types.
#pragma once

#include <csignal>

namespace display {

// Installs the handler for the three signals; the handlers they had go into `previous` when it
// is given.
void catchEndSignals(struct sigaction (*previous)[3] = nullptr);
// Puts back the handlers that catchEndSignals handed out.
void restoreEndSignals(const struct sigaction (&previous)[3]);

// Whether one of the signals came since the last call.
bool takeEndSignal();
// An eventfd the handler writes to when a signal comes, -1 for none.
void setEndSignalWake(int fd);

} // namespace display
