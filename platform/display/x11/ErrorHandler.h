// The process's one X error handler, and a trap for requests whose failure the caller handles.
//
// Errors from the documented races on windows that are already gone (BadWindow, BadDrawable,
// BadMatch on the usual window, property, shape and image requests) are ignored; any other error
// is written to stderr once per kind. Inside an ErrorTrap errors are recorded instead.
#pragma once

#include <X11/Xlib.h>

namespace display::x11 {

// Installs the handler (idempotent). `shapeOpcode` and `shmOpcode` are the major opcodes of those
// extensions on this connection (0 when absent), whose window requests race like core ones.
void installErrorHandler(int shapeOpcode, int shmOpcode);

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
