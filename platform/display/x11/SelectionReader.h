// Reading another client's selection (CLIPBOARD, PRIMARY, XdndSelection): one conversion asked
// for, its answer read whole or in INCR pieces, within a size cap and before a deadline. Past
// either the transfer is given up: the bytes read so far are freed and the window the owner
// writes to is replaced by a new one, so that an owner still writing pieces (or answering late)
// never reaches the next read. Used for the pastes of SelectionOwner.h and the drops'
// text/uri-list of DragTarget.h. Start at read.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace display::x11 {

// The most any selection read takes in: larger transfers are given up.
inline constexpr std::size_t MaxSelectionBytes = 16 * 1024 * 1024;

class SelectionReader {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    using Match = std::function<bool(const XEvent&)>;
    // Waits until `deadline` for an event that the match accepts, into `out`; the back end's
    // wait, which answers our own selections' requests meanwhile and leaves other events queued.
    using Wait = std::function<bool(const Match& match, XEvent& out, Deadline deadline)>;

    struct Request {
        ::Atom selection = 0;
        ::Atom target = 0;
        ::Atom property = 0; // on the reader's window, where the owner writes
        Time time = CurrentTime;
        std::size_t maxBytes = MaxSelectionBytes;
        Deadline deadline;
    };
    enum class Outcome {
        Received, // bytes holds the whole text
        Refused,  // the owner has no such conversion (or there is no owner)
        GivenUp,  // no answer in time, too large, or broken off: nothing kept
    };
    struct Result {
        Outcome outcome = Outcome::GivenUp;
        std::string bytes;
    };

    SelectionReader(Display* display, Window root, ::Atom incr, Wait wait);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    Result read(const Request& request);
    // The connection is gone: no Xlib call from here on, the destructor included.
    void abandon() { m_window = 0; }

private:
    // Takes (and deletes) the property, appending at most `limit` bytes of it to `bytes`; false
    // when it is larger.
    bool take(::Atom property, std::size_t limit, ::Atom& type, std::string& bytes);
    Result giveUp();
    void createWindow();

    Display* m_display;
    Window m_root;
    ::Atom m_incr;
    Wait m_wait;
    Window m_window = 0; // unmapped, selecting PropertyChangeMask; the requestor of every read
};

} // namespace display::x11
