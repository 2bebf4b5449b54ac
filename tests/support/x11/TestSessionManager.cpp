// The test session manager over libSM's Sms* calls and libICE's listening side. Start at the
// constructor; the callbacks below record what the client does.
#include "tests/support/x11/TestSessionManager.h"

#include <X11/SM/SMlib.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testing_x11 {

// Plays the manager side of the session protocol in a single thread. The constructor registers
// onNewClient with libSM and opens the listening sockets; pumpUntil polls them, accepts one
// connection at a time and hands its messages to libICE, which runs the callbacks from inside
// IceProcessMessages. The callbacks write to the State they get as client data, and the accessors
// read it back. So an answer to saveYourself or die shows only after the next pumpUntil.
struct TestSessionManager::State {
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    std::string address;
    IceConn ice = nullptr;
    SmsConn client = nullptr;
    bool registered = false;
    bool closed = false;
    // The checkpoint sent at registration counts too: after one saveYourself call the total is 2.
    int savesDone = 0;
    int savesFailed = 0;
    std::map<std::string, std::vector<std::string>> properties;
};

namespace {

constexpr int errorTextBytes = 256;
constexpr int pollStepMs = 20;

TestSessionManager::State* g_state = nullptr; // libSM keeps one new-client callback per process

Bool allowAnyHost(char*) {
    return True;
}

// libICE's default handler ends the process. Returning instead lets pumpUntil see
// IceProcessMessagesIOError when a client dies.
void ignoreIOError(IceConn) {}

Status onRegisterClient(SmsConn connection, SmPointer data, char*) {
    auto& state = *static_cast<TestSessionManager::State*>(data);
    char* id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id); // keeps a copy
    std::free(id);
    state.registered = true;
    // A new client's first save is a local checkpoint.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void onInteractRequest(SmsConn, SmPointer, int) {}
void onInteractDone(SmsConn, SmPointer, Bool) {}
void onSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Granted at once, as there is no other client whose first phase must end before. Without this
// call the client would wait and send no SaveYourselfDone.
void onSaveYourselfPhase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}

// A failed save counts in both: two answers, one of them False, give savesDone 2 and savesFailed
// 1.
void onSaveYourselfDone(SmsConn, SmPointer data, Bool success) {
    auto& state = *static_cast<TestSessionManager::State*>(data);
    ++state.savesDone;
    if (!success)
        ++state.savesFailed;
}

void onCloseConnection(SmsConn connection, SmPointer data, int count, char** reasons) {
    auto& state = *static_cast<TestSessionManager::State*>(data);
    SmFreeReasons(count, reasons);
    // Fetched first, since SmsCleanUp frees the object it is read from.
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    // pumpUntil is still inside IceProcessMessages for this connection; the nulls tell it and the
    // destructor that nothing is left to close.
    state.client = nullptr;
    state.ice = nullptr;
    state.closed = true;
}

// libSM hands over the array and each property in it, so both are freed here once the values are
// copied.
void onSetProperties(SmsConn, SmPointer data, int count, SmProp** props) {
    auto& state = *static_cast<TestSessionManager::State*>(data);
    for (int i = 0; i < count; ++i) {
        std::vector<std::string>& values = state.properties[props[i]->name];
        // Setting a property again replaces its values; without this they would be appended to the
        // old ones.
        values.clear();
        for (int v = 0; v < props[i]->num_vals; ++v)
            values.emplace_back(static_cast<const char*>(props[i]->vals[v].value),
                                static_cast<std::size_t>(props[i]->vals[v].length));
        SmFreeProperty(props[i]);
    }
    std::free(props);
}

void onDeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void onGetProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

// A callback needs both its bit in the mask and its slot below. The state comes from g_state
// because SmsInitialize is given no manager data.
Status onNewClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                   char**) {
    TestSessionManager::State* state = g_state;
    state->client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client = {onRegisterClient, state};
    callbacks->interact_request = {onInteractRequest, state};
    callbacks->interact_done = {onInteractDone, state};
    callbacks->save_yourself_request = {onSaveYourselfRequest, state};
    callbacks->save_yourself_phase2_request = {onSaveYourselfPhase2Request, state};
    callbacks->save_yourself_done = {onSaveYourselfDone, state};
    callbacks->close_connection = {onCloseConnection, state};
    callbacks->set_properties = {onSetProperties, state};
    callbacks->delete_properties = {onDeleteProperties, state};
    callbacks->get_properties = {onGetProperties, state};
    return 1;
}

} // namespace

TestSessionManager::TestSessionManager() : m_state(std::make_unique<State>()) {
    g_state = m_state.get();
    IceSetIOErrorHandler(ignoreIOError);
    char error[errorTextBytes] = {};
    // Both calls write to the same buffer, and the second runs only when the first succeeded, so
    // the text belongs to the call that failed.
    if (!SmsInitialize("Hlvry tests", "1", onNewClient, nullptr, allowAnyHost, errorTextBytes,
                       error) ||
        !IceListenForConnections(&m_state->listenCount, &m_state->listeners, errorTextBytes, error))
        throw std::runtime_error(std::string("session manager: ") + error);
    for (int i = 0; i < m_state->listenCount; ++i)
        IceSetHostBasedAuthProc(m_state->listeners[i], allowAnyHost);
    char* ids = IceComposeNetworkIdList(m_state->listenCount, m_state->listeners);
    m_state->address = ids;
    std::free(ids);
}

TestSessionManager::~TestSessionManager() {
    if (m_state->ice) {
        SmsCleanUp(m_state->client);
        IceSetShutdownNegotiation(m_state->ice, False);
        IceCloseConnection(m_state->ice);
    }
    IceFreeListenObjs(m_state->listenCount, m_state->listeners);
    // A manager made later may have taken the pointer over; its value must stay.
    if (g_state == m_state.get())
        g_state = nullptr;
}

const std::string& TestSessionManager::address() const {
    return m_state->address;
}

bool TestSessionManager::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Tested before the clock, so a condition that already holds gives true even with a timeout of
    // 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Rebuilt each round, as the client comes and goes. Listeners take the first listenCount
        // places and the client the last: with two listeners it is entry 2.
        std::vector<pollfd> fds;
        for (int i = 0; i < m_state->listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(m_state->listeners[i]), POLLIN, 0});
        if (m_state->ice)
            fds.push_back({IceConnectionNumber(m_state->ice), POLLIN, 0});
        if (poll(fds.data(), fds.size(), pollStepMs) <= 0)
            continue;
        for (int i = 0; i < m_state->listenCount; ++i) {
            if (!(fds[static_cast<std::size_t>(i)].revents & POLLIN) || m_state->ice)
                continue;
            IceAcceptStatus accepted;
            IceConn ice = IceAcceptConnection(m_state->listeners[i], &accepted);
            if (!ice)
                continue;
            IceConnectStatus status;
            while ((status = IceConnectionStatus(ice)) == IceConnectPending)
                IceProcessMessages(ice, nullptr, nullptr);
            if (status == IceConnectAccepted)
                m_state->ice = ice;
            else
                IceCloseConnection(ice);
        }
        // A client accepted in this round is not in fds yet, and back() is then a listener. The
        // size test rejects that case: with two listeners, 2 > 2 is false.
        if (m_state->ice && (fds.back().revents & (POLLIN | POLLHUP | POLLERR)) &&
            fds.size() > static_cast<std::size_t>(m_state->listenCount)) {
            IceConn ice = m_state->ice;
            // onCloseConnection may have closed ice during the call; only when the pointer is
            // unchanged is the clean-up still to be done.
            if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError &&
                m_state->ice == ice) {
                if (m_state->client)
                    SmsCleanUp(m_state->client);
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
                m_state->ice = nullptr;
                m_state->client = nullptr;
                m_state->closed = true;
            }
        }
    }
    return true;
}

bool TestSessionManager::registered() const {
    return m_state->registered;
}

bool TestSessionManager::closed() const {
    return m_state->closed;
}

int TestSessionManager::savesDone() const {
    return m_state->savesDone;
}

int TestSessionManager::savesFailed() const {
    return m_state->savesFailed;
}

const std::map<std::string, std::vector<std::string>>& TestSessionManager::properties() const {
    return m_state->properties;
}

void TestSessionManager::saveYourself(bool shutdown) {
    // With no client the request is dropped without a sign.
    if (m_state->client)
        SmsSaveYourself(m_state->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone,
                        False);
}

void TestSessionManager::shutdownCancelled() {
    if (m_state->client)
        SmsShutdownCancelled(m_state->client);
}

void TestSessionManager::die() {
    if (m_state->client)
        SmsDie(m_state->client);
}

} // namespace testing_x11
