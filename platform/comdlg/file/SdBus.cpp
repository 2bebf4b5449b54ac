// The sd-bus table, filled from libsystemd.so.0 by name; see internal/SdBus.h.
#include "platform/comdlg/file/internal/SdBus.h"

#include <dlfcn.h>

#include <optional>

namespace comdlg {

namespace {

// The type of `call` comes from the table field passed in, and the cast checks nothing, so a name
// must be paired with the field that has that function's exact signature.
template <class Call> bool bind(void* library, Call& call, const char* name) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

// All or nothing: a table is returned only when every name below was found, so whoever holds one
// need not test its entries one by one.
std::optional<SdBus> loadTable() {
    // Kept loaded once found: the process may ask again, and the library has no unload hooks.
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    SdBus t{};
    // The chain stops at the first name the library lacks; the fields after it stay null from
    // `t{}`, and the whole table is then dropped.
    const bool complete =
        bind(library, t.open_user, "sd_bus_open_user") &&
        bind(library, t.flush_close_unref, "sd_bus_flush_close_unref") &&
        bind(library, t.is_ready, "sd_bus_is_ready") &&
        bind(library, t.get_unique_name, "sd_bus_get_unique_name") &&
        bind(library, t.process, "sd_bus_process") && bind(library, t.flush, "sd_bus_flush") &&
        bind(library, t.get_fd, "sd_bus_get_fd") &&
        bind(library, t.get_events, "sd_bus_get_events") &&
        bind(library, t.get_timeout, "sd_bus_get_timeout") &&
        bind(library, t.send, "sd_bus_send") && bind(library, t.call_async, "sd_bus_call_async") &&
        bind(library, t.match_signal_async, "sd_bus_match_signal_async") &&
        bind(library, t.add_match_async, "sd_bus_add_match_async") &&
        bind(library, t.slot_unref, "sd_bus_slot_unref") &&
        bind(library, t.message_new_method_call, "sd_bus_message_new_method_call") &&
        bind(library, t.message_unref, "sd_bus_message_unref") &&
        bind(library, t.message_set_expect_reply, "sd_bus_message_set_expect_reply") &&
        bind(library, t.message_get_sender, "sd_bus_message_get_sender") &&
        bind(library, t.message_is_method_error, "sd_bus_message_is_method_error") &&
        bind(library, t.message_append, "sd_bus_message_append") &&
        bind(library, t.message_open_container, "sd_bus_message_open_container") &&
        bind(library, t.message_close_container, "sd_bus_message_close_container") &&
        bind(library, t.message_read, "sd_bus_message_read") &&
        bind(library, t.message_read_basic, "sd_bus_message_read_basic") &&
        bind(library, t.message_enter_container, "sd_bus_message_enter_container") &&
        bind(library, t.message_exit_container, "sd_bus_message_exit_container") &&
        bind(library, t.message_skip, "sd_bus_message_skip");
    if (!complete) {
        // No address from the partial table leaves this function, so the library can be closed
        // here. On success the handle is let go without dlclose, which keeps the copied addresses
        // valid.
        dlclose(library);
        return std::nullopt;
    }
    return t;
}

} // namespace

const SdBus* SdBus::load() {
    // Filled once, on the first call, even when threads race for it. A failure is remembered too:
    // later calls return null without another dlopen.
    static const std::optional<SdBus> table = loadTable();
    return table ? &*table : nullptr;
}

} // namespace comdlg
