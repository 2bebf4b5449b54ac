// HlvryTestWaylandSelection: a source of the seat's clipboard that never delivers, to show that a
// paste from it gives up in time. It offers text (text/plain;charset=utf-8, UTF8_STRING, TEXT,
// STRING) through the data-control protocol, which sway offers to any client (no surface, no
// keyboard focus), and answers each reader as asked:
//
//   HlvryTestWaylandSelection endless   writes without end, until the reader closes its end
//   HlvryTestWaylandSelection silent    writes nothing and keeps its end open
//
// It prints "set" once the compositor has the selection and "send TYPE" for each reader, each
// on a line of its own and flushed at once. It ends when another selection replaces its own,
// when the compositor goes away, or on SIGTERM.
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Source {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    bool endless = false;
    bool cancelled = false;
    std::vector<int> held; // the silent source's open ends
};

void send(void* data, zwlr_data_control_source_v1*, const char* type, int fd) {
    auto* s = static_cast<Source*>(data);
    std::printf("send %s\n", type);
    std::fflush(stdout);
    if (!s->endless) {
        s->held.push_back(fd);
        return;
    }
    static const char line[] = "an endless clipboard ";
    while (write(fd, line, sizeof line - 1) > 0) {
    }
    close(fd);
}

void cancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<Source*>(data)->cancelled = true;
}

constexpr zwlr_data_control_source_v1_listener sourceListener{send, cancelled};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* s = static_cast<Source*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s->seat)
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        s->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener{global, globalRemove};

} // namespace

int main(int argc, char** argv) {
    Source s;
    if (argc != 2 ||
        (std::strcmp(argv[1], "endless") != 0 && std::strcmp(argv[1], "silent") != 0)) {
        std::fprintf(stderr, "usage: %s endless|silent\n", argv[0]);
        return 2;
    }
    s.endless = std::strcmp(argv[1], "endless") == 0;
    signal(SIGPIPE, SIG_IGN); // a reader that gives up ends the endless write, not the program
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no Wayland compositor\n", argv[0]);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &s);
    wl_display_roundtrip(display);
    if (!s.seat || !s.manager) {
        std::fprintf(stderr, "%s: the compositor offers no seat or no data control\n", argv[0]);
        return 1;
    }
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(s.manager, s.seat);
    zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(s.manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &s);
    for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING", "TEXT", "STRING"})
        zwlr_data_control_source_v1_offer(source, type);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::printf("set\n");
    std::fflush(stdout);
    while (!s.cancelled && wl_display_dispatch(display) >= 0) {
    }
    for (int fd : s.held)
        close(fd);
    zwlr_data_control_source_v1_destroy(source);
    zwlr_data_control_device_v1_destroy(device);
    wl_display_disconnect(display);
    return 0;
}
