// The process's one X error handler, and a trap for requests whose failure the caller handles.
//
// Errors that a window destroyed by another client causes (ErrorHandler.cpp lists the three) are
// ignored; any other error is written to stderr, once per request and error code, and counted.
// Inside an ErrorTrap errors are recorded instead.
#pragma once

#include <X11/Xlib.h>

namespace display::x11 {

// Installs the handler for every connection of the process (idempotent).
void installErrorHandler();

// The number of errors reported so far (not ignored, not trapped).
unsigned unexpectedErrorCount();

// Records the errors of the requests made during its lifetime on `display`.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to process the requests so far; true if any of them failed.
    bool failed();
    unsigned char errorCode() const { return m_code; }

private:
    friend int handleError(Display*, XErrorEvent*);
    Display* m_display;
    unsigned long m_firstSerial;
    unsigned char m_code = 0;
    bool m_failed = false;
    ErrorTrap* m_outer;
};

} // namespace display::x11
