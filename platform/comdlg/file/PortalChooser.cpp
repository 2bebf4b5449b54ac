// The desktop portal's OpenFile, asked without blocking; see internal/PortalChooser.h.
#include "platform/comdlg/file/internal/PortalChooser.h"

#include "platform/comdlg/file/internal/SdBus.h"
#include "platform/display/UriList.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

namespace comdlg {

namespace {

// Asks the desktop portal over the user's bus to show its file chooser, and follows the request
// from Asking through Choosing to Chosen, Cancelled or Failed. The constructor opens the bus and
// takes the first step; after that the owner waits on descriptor, events and nextStep and calls
// step again. step lets sd-bus dispatch what has arrived to the callbacks, which move the state
// on, and sends the request once the connection is up. The reply to the call brings just a request
// handle, while the chosen file comes later in a Response signal. The reply deadline counts during
// Asking alone, so the user may take any time to choose.
constexpr char PortalName[] = "org.freedesktop.portal.Desktop";
constexpr char PortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char ChooserInterface[] = "org.freedesktop.portal.FileChooser";
constexpr char RequestInterface[] = "org.freedesktop.portal.Request";
constexpr char RequestPathPrefix[] = "/org/freedesktop/portal/desktop/request/";

// These two answers get their own end states; takeResponse treats any other number as a failure.
constexpr std::uint32_t ResponseChosen = 0;
constexpr std::uint32_t ResponseCancelled = 1;

using Clock = std::chrono::steady_clock;

// The request path the portal gives our token: the connection's unique name without its ':'
// and with '_' for each '.', then the token.
std::string requestPath(const char* uniqueName, const std::string& token) {
    // For example ":1.42" with token "t" ends in "request/1_42/t".
    std::string sender = uniqueName[0] == ':' ? uniqueName + 1 : uniqueName;
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return RequestPathPrefix + sender + "/" + token;
}

// The process id and a counter keep tokens apart within the process: in process 812 the first two
// end in "812_1" and "812_2". The counter is atomic, so choosers made on different threads still
// get different tokens.
std::string newToken() {
    static std::atomic<unsigned> serial{0};
    return "hlvry" + std::to_string(getpid()) + "_" + std::to_string(++serial);
}

std::string hostName() {
    // The zeroed buffer has one byte more than gethostname may fill, so the name is terminated
    // even if it was cut short.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// One filter as the portal takes it, (sa(us)): its name and glob patterns (kind 0).
int appendFilter(const SdBus& api, sd_bus_message* m, const FileFilter& filter) {
    // r holds the first error and turns the remaining steps into no-ops. A failure leaves
    // containers open in the message, so the caller must then discard it, as send does.
    int r = api.message_open_container(m, 'r', "sa(us)");
    if (r >= 0)
        r = api.message_append(m, "s", filter.description.c_str());
    if (r >= 0)
        r = api.message_open_container(m, 'a', "(us)");
    for (const std::string& pattern : filter.patterns)
        if (r >= 0)
            r = api.message_append(m, "(us)", 0u, PortalChooser::portalPattern(pattern).c_str());
    if (r >= 0)
        r = api.message_close_container(m);
    if (r >= 0)
        r = api.message_close_container(m);
    return r;
}

} // namespace

// sd-bus's handlers: each hands its message to the chooser it was registered for.
struct PortalCallbacks {
    // The self pointer is the chooser's own address, given at registration, so the object must
    // stay where it is while its slots live. Returning 0 reports no error to sd-bus; failures are
    // kept in the chooser's state instead.
    static int onReply(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<PortalChooser*>(self)->takeReply(m);
        return 0;
    }
    static int onResponse(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<PortalChooser*>(self)->takeResponse(m);
        return 0;
    }
    static int onOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<PortalChooser*>(self)->takeOwnerChange(m);
        return 0;
    }
};

// Makes a pattern match either case of its ASCII letters: "*.mp3" becomes "*.[mM][pP]3". "*.*"
// becomes "*", because as a glob it would leave out names without a dot.
std::string PortalChooser::portalPattern(const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*")
        return "*";
    std::string glob;
    for (char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are parts of UTF-8 characters and must pass through whole, not be
        // split into brackets.
        if (std::isalpha(u) && u < 0x80) {
            glob += '[';
            glob += static_cast<char>(std::tolower(u));
            glob += static_cast<char>(std::toupper(u));
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

// The deadline runs from construction, so connecting to the bus uses up part of it. Without the
// library or a bus, m_bus stays null and the state is Failed by the time the constructor returns;
// the other methods check for that null.
PortalChooser::PortalChooser(Request request, std::chrono::milliseconds replyBound)
    : m_api(SdBus::load()), m_request(std::move(request)),
      m_replyDeadline(Clock::now() + replyBound) {
    if (!m_api || m_api->open_user(&m_bus) < 0) {
        m_bus = nullptr;
        fail();
        return;
    }
    step();
}

PortalChooser::~PortalChooser() {
    if (!m_bus)
        return;
    // Close is needed just for a request that was sent and has no outcome yet.
    if (!finished() && m_sent) {
        // The chooser goes away with the request (its Close); nobody waits for a reply.
        sd_bus_message* close = nullptr;
        if (m_api->message_new_method_call(m_bus, &close, PortalName, m_handle.c_str(),
                                           RequestInterface, "Close") >= 0) {
            m_api->message_set_expect_reply(close, 0);
            m_api->send(m_bus, close, nullptr);
            m_api->message_unref(close);
        }
    }
    // The callbacks hold a pointer to this object, so their slots go before the bus does.
    for (sd_bus_slot* slot : {m_call, m_response, m_owner})
        if (slot)
            m_api->slot_unref(slot);
    // Writes what is queued (the Close) on the local socket, then closes.
    m_api->flush_close_unref(m_bus);
}

// Changes the state alone. It can run in a callback inside process, where the bus is still in use,
// so the bus and slots are left for the destructor.
void PortalChooser::fail() {
    m_state = State::Failed;
}

// Does what can be done now and returns the state, without waiting for the portal. Calling it
// after the end is harmless.
PortalChooser::State PortalChooser::step() {
    if (finished() || !m_bus)
        return m_state;
    for (;;) {
        // A positive result means sd-bus made progress and may have more queued, so the loop runs
        // until 0. The callbacks run inside this call and may finish the chooser.
        const int r = m_api->process(m_bus, nullptr);
        if (r < 0) {
            fail(); // the connection broke
            return m_state;
        }
        if (r == 0 || finished())
            break;
    }
    // The unique name that send needs is known once the bus has greeted the connection, which is
    // what is_ready tells. m_sent keeps later steps from asking twice.
    if (m_state == State::Asking && !m_sent && m_api->is_ready(m_bus) > 0)
        send();
    // Tested after the queue is drained, so a reply that has already arrived wins over a deadline
    // that has just passed.
    if (m_state == State::Asking && Clock::now() >= m_replyDeadline)
        fail();
    return m_state;
}

void PortalChooser::watchResponse(const std::string& path) {
    // Replaces the earlier match when takeReply learns of another path; slot_unref returns null,
    // which clears the member.
    if (m_response)
        m_response = m_api->slot_unref(m_response);
    if (m_api->match_signal_async(m_bus, &m_response, PortalName, path.c_str(), RequestInterface,
                                  "Response", PortalCallbacks::onResponse, nullptr, this) < 0)
        fail();
}

void PortalChooser::send() {
    // Set before anything can fail, so that step makes just one attempt.
    m_sent = true;
    const char* unique = nullptr;
    if (m_api->get_unique_name(m_bus, &unique) < 0 || !unique) {
        fail();
        return;
    }
    const std::string token = newToken();
    m_handle = requestPath(unique, token);
    // Subscribing before the call goes out means that even an immediate Response finds its
    // handler.
    watchResponse(m_handle);
    // A portal that leaves the bus while its chooser is open never answers.
    const std::string ownerRule = std::string("type='signal',sender='org.freedesktop.DBus',"
                                              "interface='org.freedesktop.DBus',"
                                              "member='NameOwnerChanged',arg0='") +
                                  PortalName + "'";
    if (m_api->add_match_async(m_bus, &m_owner, ownerRule.c_str(), PortalCallbacks::onOwnerChanged,
                               nullptr, this) < 0) {
        fail();
        return;
    }

    sd_bus_message* m = nullptr;
    // From here r carries the first error through the building of the message, and each later part
    // is skipped once it is negative.
    int r = m_api->message_new_method_call(m_bus, &m, PortalName, PortalPath, ChooserInterface,
                                           "OpenFile");
    if (r >= 0)
        r = m_api->message_append(m, "ss", m_request.parentWindow.c_str(), m_request.title.c_str());
    if (r >= 0)
        r = m_api->message_open_container(m, 'a', "{sv}");
    // Writes one entry of the options dictionary: the key, then a variant of the given type whose
    // content write appends. The variant closes before the entry, and write must append exactly
    // one value of that type.
    auto option = [&](const char* key, const char* type, auto&& write) {
        if (r >= 0)
            r = m_api->message_open_container(m, 'e', "sv");
        if (r >= 0)
            r = m_api->message_append(m, "s", key);
        if (r >= 0)
            r = m_api->message_open_container(m, 'v', type);
        if (r >= 0)
            r = write();
        if (r >= 0)
            r = m_api->message_close_container(m);
        if (r >= 0)
            r = m_api->message_close_container(m);
    };
    // The portal builds the request path from this token, which is how the path watched above can
    // be known in advance.
    option("handle_token", "s", [&] { return m_api->message_append(m, "s", token.c_str()); });
    option("modal", "b", [&] { return m_api->message_append(m, "b", 1); });
    option("multiple", "b", [&] { return m_api->message_append(m, "b", 0); });
    if (!m_request.filters.empty()) {
        option("filters", "a(sa(us))", [&] {
            // The filter list keeps its own result in w, which becomes r when the option returns.
            int w = m_api->message_open_container(m, 'a', "(sa(us))");
            for (const FileFilter& filter : m_request.filters)
                if (w >= 0)
                    w = appendFilter(*m_api, m, filter);
            return w >= 0 ? m_api->message_close_container(m) : w;
        });
        // An index past the end falls back to the first filter: 5 with three filters gives 0.
        const std::size_t current =
            m_request.currentFilter < m_request.filters.size() ? m_request.currentFilter : 0;
        option("current_filter", "(sa(us))",
               [&] { return appendFilter(*m_api, m, m_request.filters[current]); });
    }
    if (r >= 0)
        r = m_api->message_close_container(m);
    if (r >= 0) {
        // The call gets what is left until the deadline. At least 1 microsecond is passed, because
        // sd-bus takes 0 as its default timeout and a negative count would turn into a huge
        // unsigned one.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(m_replyDeadline - Clock::now());
        r = m_api->call_async(m_bus, &m_call, m, PortalCallbacks::onReply, this,
                              static_cast<std::uint64_t>(std::max<long long>(left.count(), 1)));
    }
    // sd-bus keeps its own reference to a queued message, so this one is released whether or not
    // the call went out.
    if (m)
        m_api->message_unref(m);
    if (r < 0)
        fail();
}

// Takes the answer to the OpenFile call itself, which moves Asking to Choosing and so lifts the
// deadline.
void PortalChooser::takeReply(sd_bus_message* m) {
    PortalChooser& chooser = *this;
    if (chooser.finished())
        return; // the Response came first
    if (chooser.m_api->message_is_method_error(m, nullptr)) {
        chooser.fail(); // no portal, no file chooser, no reply in time
        return;
    }
    const char* handle = nullptr;
    if (chooser.m_api->message_read(m, "o", &handle) < 0 || !handle) {
        chooser.fail();
        return;
    }
    // A portal older than the rules for request paths has its own: the answer comes there.
    if (chooser.m_handle != handle) {
        // The text belongs to the message, so it is copied. The destructor's Close uses this path
        // as well, not just the new match.
        chooser.m_handle = handle;
        chooser.watchResponse(chooser.m_handle);
    }
    if (!chooser.finished())
        chooser.m_state = State::Choosing;
}

// The signal gives the name, its old owner and its new one. An empty new owner means the portal
// has left the bus; a portal just starting has an empty old owner instead and does not end the
// request.
void PortalChooser::takeOwnerChange(sd_bus_message* m) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    if (m_api->message_read(m, "sss", &name, &before, &after) < 0 || !name || !after)
        return;
    if (std::strcmp(name, PortalName) == 0 && !*after && !finished())
        fail();
}

// Reads the outcome: a number, then a dictionary of results. A chosen file is accepted after the
// whole dictionary has been read without error.
void PortalChooser::takeResponse(sd_bus_message* m) {
    if (finished())
        return;
    const SdBus& api = *m_api;
    std::uint32_t response = 2;
    if (api.message_read(m, "u", &response) < 0) {
        fail();
        return;
    }
    if (response == ResponseCancelled) {
        m_state = State::Cancelled;
        return;
    }
    if (response != ResponseChosen) {
        fail();
        return;
    }
    std::vector<std::string> uris;
    std::string filterName;
    bool filterSaid = false;
    // Entering a container gives a positive number on success and 0 at the end of the array, which
    // ends the loop with readable still true.
    bool readable = api.message_enter_container(m, 'a', "{sv}") > 0;
    while (readable && api.message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (api.message_read(m, "s", &key) < 0 || !key) {
            readable = false;
            break;
        }
        // The value is a variant holding an array of strings, so two exits follow, array first.
        // Each string is copied because it lives in the message.
        if (std::strcmp(key, "uris") == 0 && api.message_enter_container(m, 'v', "as") > 0) {
            readable = api.message_enter_container(m, 'a', "s") > 0;
            const char* uri = nullptr;
            while (readable && api.message_read_basic(m, 's', &uri) > 0)
                uris.emplace_back(uri);
            readable = readable && api.message_exit_container(m) >= 0 &&
                       api.message_exit_container(m) >= 0;
        } else if (std::strcmp(key, "current_filter") == 0 &&
                   api.message_enter_container(m, 'v', "(sa(us))") > 0) {
            // Just the filter's name is kept. Its patterns must still be skipped, since a
            // container can be left only when it has been read to its end.
            const char* name = nullptr;
            readable = api.message_enter_container(m, 'r', "sa(us)") > 0 &&
                       api.message_read(m, "s", &name) >= 0 && name &&
                       api.message_skip(m, "a(us)") >= 0 && api.message_exit_container(m) >= 0 &&
                       api.message_exit_container(m) >= 0;
            if (readable) {
                filterName = name;
                filterSaid = true;
            }
        } else {
            // Results not used here are stepped over, so extra keys do no harm.
            readable = api.message_skip(m, "v") >= 0;
        }
        readable = readable && api.message_exit_container(m) >= 0;
    }
    if (!readable || uris.empty()) {
        fail();
        return;
    }
    // The request said "multiple" is false, so the first URI is the one taken.
    m_path = display::localPathOfUri(uris.front(), hostName());
    if (m_path.empty()) {
        fail(); // not a local file: the dialog's callers take paths
        return;
    }
    // The portal returns the filter by name rather than by index. If two share a description the
    // first one wins, and if none matches m_chosenFilter keeps its value.
    if (filterSaid)
        for (std::size_t i = 0; i < m_request.filters.size(); ++i)
            if (m_request.filters[i].description == filterName) {
                m_chosenFilter = i;
                break;
            }
    // Set last, when the path and filter are already in place.
    m_state = State::Chosen;
}

// Gives -1 when there is nothing to wait for, a value that poll ignores.
int PortalChooser::descriptor() const {
    return m_bus && !finished() ? m_api->get_fd(m_bus) : -1;
}

// The wanted events change with what sd-bus has queued to write, so they have to be asked for
// before each wait.
short PortalChooser::events() const {
    if (!m_bus || finished())
        return 0;
    const int e = m_api->get_events(m_bus);
    return e < 0 ? 0 : static_cast<short>(e);
}

// The latest time by which step should run even if the descriptor stays quiet: with a deadline 5
// seconds away and an sd-bus timeout 3 seconds away, the answer is the latter. No value means that
// the descriptor alone decides.
std::optional<std::chrono::steady_clock::time_point> PortalChooser::nextStep() const {
    if (!m_bus || finished())
        return std::nullopt;
    std::optional<Clock::time_point> next;
    if (m_state == State::Asking)
        next = m_replyDeadline;
    std::uint64_t usec = 0;
    // sd-bus's own timeouts (the call's) are on CLOCK_MONOTONIC, as steady_clock is here.
    if (m_api->get_timeout(m_bus, &usec) >= 0 && usec != UINT64_MAX) {
        // The number is a point in time, not a duration. A value of 0, meaning that sd-bus has
        // work at once, becomes a time long past and so an immediate step.
        const Clock::time_point at{std::chrono::microseconds(usec)};
        if (!next || at < *next)
            next = at;
    }
    return next;
}

} // namespace comdlg
