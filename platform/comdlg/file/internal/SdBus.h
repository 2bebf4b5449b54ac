// The calls of sd-bus (libsystemd's D-Bus client) that the desktop's file chooser uses, loaded
// from libsystemd.so.0 the first time a chooser is asked for. The program does not link the
// library: a clock that never opens the file dialog keeps the megabyte that libsystemd and the
// libraries it brings cost every process that loads them, and a machine without it simply has
// no desktop chooser. The declarations come from the library's own header, so the table's types
// are the library's.
#pragma once

#include <systemd/sd-bus.h>

namespace comdlg {

struct SdBus {
    decltype(&sd_bus_open_user) open_user;
    decltype(&sd_bus_flush_close_unref) flush_close_unref;
    decltype(&sd_bus_is_ready) is_ready;
    decltype(&sd_bus_get_unique_name) get_unique_name;
    decltype(&sd_bus_process) process;
    decltype(&sd_bus_flush) flush;
    decltype(&sd_bus_get_fd) get_fd;
    decltype(&sd_bus_get_events) get_events;
    decltype(&sd_bus_get_timeout) get_timeout;
    decltype(&sd_bus_send) send;
    decltype(&sd_bus_call_async) call_async;
    decltype(&sd_bus_match_signal_async) match_signal_async;
    decltype(&sd_bus_add_match_async) add_match_async;
    decltype(&sd_bus_slot_unref) slot_unref;
    decltype(&sd_bus_message_new_method_call) message_new_method_call;
    decltype(&sd_bus_message_unref) message_unref;
    decltype(&sd_bus_message_set_expect_reply) message_set_expect_reply;
    decltype(&sd_bus_message_get_sender) message_get_sender;
    decltype(&sd_bus_message_is_method_error) message_is_method_error;
    decltype(&sd_bus_message_append) message_append;
    decltype(&sd_bus_message_open_container) message_open_container;
    decltype(&sd_bus_message_close_container) message_close_container;
    decltype(&sd_bus_message_read) message_read;
    decltype(&sd_bus_message_read_basic) message_read_basic;
    decltype(&sd_bus_message_enter_container) message_enter_container;
    decltype(&sd_bus_message_exit_container) message_exit_container;
    decltype(&sd_bus_message_skip) message_skip;

    // The loaded table, or null when the library or one of its calls is missing (tried once).
    static const SdBus* load();
};

} // namespace comdlg
