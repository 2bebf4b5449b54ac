// The XSMP client over libSM: connect, set the restart properties, and turn the manager's
// callbacks into events. Start at the constructor. libICE's default reaction to a broken
// connection is to exit the process; ours only drops the connection, the program goes on.
#include "platform/display/x11/SessionClient.h"

#if HLVRY_HAVE_SM
#include <X11/SM/SMlib.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace display::x11 {

#if HLVRY_HAVE_SM

// Callbacks get this object's address as client data, so it must stay in one place while the
// connection is open; the heap allocation behind m_state sees to that.
struct SessionClient::State {
    SmcConn connection = nullptr;
    IceConn ice = nullptr;
    std::vector<Event>* out = nullptr; // where the callbacks put their events, during process()
    bool saveAnswerPending = false;    // a SessionSave went out; answer at the next wait
    bool shutdownTold = false;         // the windows were told the session ends
};

namespace {

constexpr int errorTextBytes = 256;
constexpr unsigned pathBytes = 4096;

void onIceIOError(IceConn) {
    // The manager went away; process() notices and drops the connection.
}

// Without a target vector the event is dropped: a callback run outside process() has nowhere to
// put one.
void push(SessionClient::State& state, EventKind kind) {
    if (state.out) {
        Event event;
        event.kind = kind;
        state.out->push_back(event);
    }
}

// A shutdown save is not answered here, as the manager could then go on before the windows have
// handled SessionSave. The two flags part ways afterwards: finishSave() clears saveAnswerPending,
// while shutdownTold stays set until a cancellation, so that onDie() can tell which event to send.
void onSaveYourself(SmcConn connection, SmPointer data, int, Bool shutdown, int, Bool) {
    auto& state = *static_cast<SessionClient::State*>(data);
    if (!shutdown) {
        SmcSaveYourselfDone(connection, True);
        return;
    }
    push(state, EventKind::SessionSave);
    state.shutdownTold = true;
    state.saveAnswerPending = true;
}

void onDie(SmcConn, SmPointer data) {
    auto& state = *static_cast<SessionClient::State*>(data);
    push(state, state.shutdownTold ? EventKind::SessionDie : EventKind::EndSession);
}

void onSaveComplete(SmcConn, SmPointer) {}

// A cancellation may come before finishSave() has run. saveAnswerPending is left alone, so the
// SaveYourselfDone still goes out. Clearing shutdownTold makes a later Die without a new save
// count as EndSession.
void onShutdownCancelled(SmcConn, SmPointer data) {
    auto& state = *static_cast<SessionClient::State*>(data);
    if (state.shutdownTold)
        push(state, EventKind::SessionCancelled);
    state.shutdownTold = false;
}

std::string programPath() {
    char path[pathBytes] = {};
    // readlink() writes no terminating zero and returns -1 on failure, so the string is built from
    // the returned length, at most 4095 bytes here, and a failure falls back to the bare name.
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

void setProperties(SmcConn connection) {
    std::string path = programPath();
    std::string user = userName();
    std::string pid = std::to_string(getpid());
    // A CARD8 value is a single byte. The explicit length of 1 keeps it even when that byte is
    // zero, where a C string would come out empty.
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

} // namespace

SessionClient::SessionClient() : m_state(std::make_unique<State>()) {
    if (!std::getenv("SESSION_MANAGER"))
        return;
    IceSetIOErrorHandler(onIceIOError);
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = onSaveYourself;
    callbacks.save_yourself.client_data = m_state.get();
    callbacks.die.callback = onDie;
    callbacks.die.client_data = m_state.get();
    callbacks.save_complete.callback = onSaveComplete;
    callbacks.save_complete.client_data = m_state.get();
    callbacks.shutdown_cancelled.callback = onShutdownCancelled;
    callbacks.shutdown_cancelled.client_data = m_state.get();
    char* clientId = nullptr;
    char error[errorTextBytes] = {};
    // The mask has to name the callbacks filled in above, since libSM takes over only those whose
    // bit is set. No previous client ID is passed, so each start registers as a new client.
    m_state->connection =
        SmcOpenConnection(nullptr, m_state.get(), SmProtoMajor, SmProtoMinor,
                          SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                              SmcShutdownCancelledProcMask,
                          &callbacks, nullptr, &clientId, errorTextBytes, error);
    if (!m_state->connection) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return;
    }
    std::free(clientId);
    m_state->ice = SmcGetIceConnection(m_state->connection);
    setProperties(m_state->connection);
    // libICE buffers its output; without the flush the properties could sit there until something
    // else is sent.
    IceFlush(m_state->ice);
}

SessionClient::~SessionClient() {
    if (m_state->connection)
        SmcCloseConnection(m_state->connection, 0, nullptr);
}

bool SessionClient::connected() const {
    return m_state->connection != nullptr;
}

int SessionClient::fd() const {
    return m_state->ice ? IceConnectionNumber(m_state->ice) : -1;
}

void SessionClient::process(std::vector<Event>& out) {
    if (!m_state->connection)
        return;
    // The callbacks run inside IceProcessMessages(), so the caller's vector is reachable just for
    // that call.
    m_state->out = &out;
    const IceProcessMessagesStatus status = IceProcessMessages(m_state->ice, nullptr, nullptr);
    m_state->out = nullptr;
    if (status == IceProcessMessagesIOError || status == IceProcessMessagesConnectionClosed) {
        // SmcCloseConnection on a broken link only frees it.
        SmcCloseConnection(m_state->connection, 0, nullptr);
        // With both cleared, connected() turns false, fd() gives -1, and process(), finishSave()
        // and the destructor leave the freed connection alone.
        m_state->connection = nullptr;
        m_state->ice = nullptr;
    }
}

void SessionClient::finishSave() {
    if (!m_state->connection || !m_state->saveAnswerPending)
        return;
    m_state->saveAnswerPending = false;
    SmcSaveYourselfDone(m_state->connection, True);
    IceFlush(m_state->ice);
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
