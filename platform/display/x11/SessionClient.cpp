// The XSMP client over libSM: join in a thread of its own, set the restart properties, and turn
// the manager's callbacks into events. Start at the constructor. The joining thread is the only
// user of libICE and libSM until it is done; from then on only the program's thread uses them,
// and the thread itself, its work over, is joined. A program that ends while the manager still
// keeps the join waiting leaves the thread behind, blocked, with what it shares: the process
// ending ends it. libICE's default reaction to a broken connection is to exit the process; ours
// only drops the connection, the program goes on.
#include "platform/display/x11/SessionClient.h"

#if HLVRY_HAVE_SM
#include <X11/SM/SMlib.h>

#include <pthread.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#endif

namespace display::x11 {

#if HLVRY_HAVE_SM

namespace {

// The connection and what its callbacks need; shared with the joining thread.
struct Link {
    SmcConn connection = nullptr;
    IceConn ice = nullptr;
    std::vector<Event>* out = nullptr; // where the callbacks put their events, during process()
    bool saveAnswerPending = false;    // a SessionSave went out; answer at the next wait
    bool shutdownTold = false;         // the windows were told the session ends
    int joinedFd = -1;                 // an eventfd the joining thread writes when it is done
    std::atomic<bool> joined = false;

    ~Link() {
        if (connection)
            SmcCloseConnection(connection, 0, nullptr);
        if (joinedFd >= 0)
            close(joinedFd);
    }
};

} // namespace

struct SessionClient::State {
    std::shared_ptr<Link> link = std::make_shared<Link>();
    std::thread joining; // joinable while the join goes on
};

namespace {

constexpr int ErrorTextBytes = 256;
constexpr unsigned PathBytes = 4096;

void onIceIOError(IceConn) {
    // The manager went away; process() notices and drops the connection.
}

void push(Link& state, EventKind kind) {
    if (state.out) {
        Event event;
        event.kind = kind;
        state.out->push_back(event);
    }
}

void onSaveYourself(SmcConn connection, SmPointer data, int, Bool shutdown, int, Bool) {
    auto& state = *static_cast<Link*>(data);
    if (!shutdown) {
        SmcSaveYourselfDone(connection, True);
        return;
    }
    push(state, EventKind::SessionSave);
    state.shutdownTold = true;
    state.saveAnswerPending = true;
}

void onDie(SmcConn, SmPointer data) {
    auto& state = *static_cast<Link*>(data);
    push(state, state.shutdownTold ? EventKind::SessionDie : EventKind::EndSession);
}

void onSaveComplete(SmcConn, SmPointer) {}

void onShutdownCancelled(SmcConn, SmPointer data) {
    auto& state = *static_cast<Link*>(data);
    if (state.shutdownTold)
        push(state, EventKind::SessionCancelled);
    state.shutdownTold = false;
}

std::string programPath() {
    char path[PathBytes] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("hlvry");
}

std::string userName() {
    const passwd* user = getpwuid(getuid());
    return user && user->pw_name ? user->pw_name : std::to_string(getuid());
}

// One property of ARRAY8 values (LISTofARRAY8 when there are several), as SmcSetProperties
// takes it; the strings must outlive the call.
struct Property {
    SmProp prop{};
    std::vector<SmPropValue> values;
    Property(const char* name, const char* type, const std::vector<std::string*>& strings) {
        for (std::string* s : strings)
            values.push_back({static_cast<int>(s->size()), s->data()});
        prop.name = const_cast<char*>(name);
        prop.type = const_cast<char*>(type);
        prop.num_vals = static_cast<int>(values.size());
        // Points into the object's own vector, which must not grow afterwards. A copied Property
        // would still point at the original's values, so setProperties() builds them in place and
        // passes on only addresses.
        prop.vals = values.data();
    }
};

// What the manager is told about us, gathered on the program's thread (getpwuid is not safe
// beside other callers of it on other threads).
struct Restart {
    std::string path = programPath();
    std::string user = userName();
    std::string pid = std::to_string(getpid());
};

void setProperties(SmcConn connection, Restart& restart) {
    std::string& path = restart.path;
    std::string& user = restart.user;
    std::string& pid = restart.pid;
    std::string style(1, static_cast<char>(SmRestartIfRunning));
    Property properties[] = {
        {SmCloneCommand, SmLISTofARRAY8, {&path}},
        {SmRestartCommand, SmLISTofARRAY8, {&path}},
        {SmProgram, SmARRAY8, {&path}},
        {SmUserID, SmARRAY8, {&user}},
        {SmProcessID, SmARRAY8, {&pid}},
        {SmRestartStyleHint, SmCARD8, {&style}},
    };
    SmProp* list[std::size(properties)];
    for (std::size_t i = 0; i < std::size(properties); ++i)
        list[i] = &properties[i].prop;
    SmcSetProperties(connection, static_cast<int>(std::size(list)), list);
}

// The join, on its own thread: the handshake, which blocks until the manager answers, and the
// properties. Its end is told through joinedFd, after everything it made is in place.
void join(const std::shared_ptr<Link>& link, std::string address, Restart restart) {
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = onSaveYourself;
    callbacks.save_yourself.client_data = link.get();
    callbacks.die.callback = onDie;
    callbacks.die.client_data = link.get();
    callbacks.save_complete.callback = onSaveComplete;
    callbacks.save_complete.client_data = link.get();
    callbacks.shutdown_cancelled.callback = onShutdownCancelled;
    callbacks.shutdown_cancelled.client_data = link.get();
    char* clientId = nullptr;
    char error[ErrorTextBytes] = {};
    SmcConn connection =
        SmcOpenConnection(address.data(), link.get(), SmProtoMajor, SmProtoMinor,
                          SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                              SmcShutdownCancelledProcMask,
                          &callbacks, nullptr, &clientId, ErrorTextBytes, error);
    if (connection) {
        std::free(clientId);
        link->connection = connection;
        link->ice = SmcGetIceConnection(connection);
        setProperties(connection, restart);
        IceFlush(link->ice);
    } else {
        std::fprintf(stderr, "session manager: %s\n", error);
    }
    link->joined.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(link->joinedFd, &one, sizeof one);
}

} // namespace

SessionClient::SessionClient() : m_state(std::make_unique<State>()) {
    const char* address = std::getenv("SESSION_MANAGER");
    if (!address || !*address)
        return;
    Link& link = *m_state->link;
    link.joinedFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (link.joinedFd < 0)
        return;
    IceSetIOErrorHandler(onIceIOError);
    // The thread takes no signals: the session signals are the program's thread's to handle.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        m_state->joining = std::thread(join, m_state->link, std::string(address), Restart{});
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "session manager: %s\n", e.what());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SessionClient::~SessionClient() {
    if (!m_state->joining.joinable())
        return; // the link, and with it the connection, goes with the state
    if (m_state->link->joined.load())
        m_state->joining.join();
    else
        m_state->joining.detach(); // the thread keeps the link, and ends with the process
}

bool SessionClient::connected() const {
    return !m_state->joining.joinable() && m_state->link->connection != nullptr;
}

int SessionClient::fd() const {
    const Link& link = *m_state->link;
    if (m_state->joining.joinable())
        return link.joinedFd;
    return link.ice ? IceConnectionNumber(link.ice) : -1;
}

void SessionClient::process(std::vector<Event>& out) {
    Link& link = *m_state->link;
    if (m_state->joining.joinable()) {
        if (!link.joined.load())
            return;
        m_state->joining.join();
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t n = read(link.joinedFd, &count, sizeof count);
        // What the manager sent meanwhile is found by the next wait, on the connection.
        return;
    }
    if (!link.connection)
        return;
    link.out = &out;
    const IceProcessMessagesStatus status = IceProcessMessages(link.ice, nullptr, nullptr);
    link.out = nullptr;
    if (status == IceProcessMessagesIOError || status == IceProcessMessagesConnectionClosed) {
        // SmcCloseConnection on a broken link only frees it.
        SmcCloseConnection(link.connection, 0, nullptr);
        link.connection = nullptr;
        link.ice = nullptr;
    }
}

void SessionClient::finishSave() {
    Link& link = *m_state->link;
    if (m_state->joining.joinable() || !link.connection || !link.saveAnswerPending)
        return;
    link.saveAnswerPending = false;
    SmcSaveYourselfDone(link.connection, True);
    IceFlush(link.ice);
}

#else // no libSM: never a session manager's client

// m_state stays null in this build, but unique_ptr still needs a complete type where the
// destructor is defined.
struct SessionClient::State {};

SessionClient::SessionClient() = default;
SessionClient::~SessionClient() = default;
bool SessionClient::connected() const {
    return false;
}
int SessionClient::fd() const {
    return -1;
}
void SessionClient::process(std::vector<Event>&) {}
void SessionClient::finishSave() {}

#endif

} // namespace display::x11
