// The desktop's file chooser: one OpenFile request to the desktop portal
// (org.freedesktop.portal.FileChooser of org.freedesktop.portal.Desktop on the session bus),
// asked and answered without ever blocking, so that the window system runs on meanwhile
// (DesktopChooser.h drives it).
//
// The request goes out as soon as the bus connection is up, with the window handle the chooser
// is modal to, the title, the filters (the dialog's patterns, matched without regard to case:
// "*.bmp" goes as "*.[bB][mM][pP]", "*.*" as "*") and the one chosen. The portal answers the
// call with the request object's path and later sends that object's Response signal: 0 with the
// chosen URIs, 1 when the user cancelled, 2 when the chooser failed. The signal is watched on the
// path the portal's rules give the request (the connection's name and our token) before the call
// goes out, so that an answer faster than the call's reply is not lost.
//
// Failed: no bus or no libsystemd, no portal or one without a file chooser, no reply to the call
// within the bound, the portal's own failure, an answer without a local file, the portal gone
// off the bus while its chooser was open (nobody would ever answer), a broken connection. The
// user's own time in the chooser has no bound. A chooser still open when this object goes is
// closed (the request's Close).
#pragma once

#include "platform/comdlg/file/internal/FolderListing.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;

namespace comdlg {

struct SdBus;

class PortalChooser {
public:
    struct Request {
        std::string parentWindow; // "x11:<hex>", "wayland:<handle>" or "" for none
        std::string title;
        std::vector<FileFilter> filters;
        std::size_t currentFilter = 0; // index into filters
    };
    enum class State { Asking, Choosing, Chosen, Cancelled, Failed };

    // How long the portal may take to reply to OpenFile (the request taken, its chooser about
    // to show): a portal activated on first use answers in well under a second.
    static constexpr std::chrono::milliseconds ReplyBound{3000};

    explicit PortalChooser(Request request, std::chrono::milliseconds replyBound = ReplyBound);
    ~PortalChooser();
    PortalChooser(const PortalChooser&) = delete;
    PortalChooser& operator=(const PortalChooser&) = delete;

    // Handle what has arrived on the bus, without waiting; the state afterwards.
    State step();
    State state() const { return m_state; }
    bool finished() const { return m_state != State::Asking && m_state != State::Choosing; }

    // What to wait for before the next step: the bus descriptor to poll for `events()` (-1 when
    // there is none: finished), and the latest time to step again (none: only when it is ready).
    int descriptor() const;
    short events() const;
    std::optional<std::chrono::steady_clock::time_point> nextStep() const;

    // Chosen: the file's absolute path, and the filter it was chosen with when the portal says.
    const std::string& path() const { return m_path; }
    std::optional<std::size_t> chosenFilter() const { return m_chosenFilter; }

    // The pattern the portal is given for one of the dialog's.
    static std::string portalPattern(const std::string& pattern);

private:
    void send();
    void watchResponse(const std::string& path);
    void fail();
    void takeResponse(sd_bus_message* m);
    void takeReply(sd_bus_message* m);
    void takeOwnerChange(sd_bus_message* m);
    friend struct PortalCallbacks; // sd-bus's handlers, which call the three above

    const SdBus* m_api = nullptr;
    Request m_request;
    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_call = nullptr;
    sd_bus_slot* m_response = nullptr;
    sd_bus_slot* m_owner = nullptr;
    State m_state = State::Asking;
    bool m_sent = false;
    std::chrono::steady_clock::time_point m_replyDeadline;
    std::string m_handle; // the request object's path
    std::string m_path;
    std::optional<std::size_t> m_chosenFilter;
};

} // namespace comdlg
