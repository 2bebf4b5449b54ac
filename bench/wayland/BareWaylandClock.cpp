// The least a clock on Wayland can do, the floor an idle-cost measurement on Wayland puts under
// the real clocks, as bench/x11/BareX11Clock.cpp is on X: a 160 x 80 layer-shell surface (top
// layer, the screen's top left corner) with a marker that moves every two seconds, as the light
// clock's does. Each tick it waits in one poll() on the connection, draws its pixels again into
// the free one of two shm buffers, attaches it with the columns that changed as damage, commits
// and flushes. No toolkit, no input region, no text: what it costs, it and the compositor, is
// what any client that wakes and sends a little every two seconds pays here.
//
//   BareWaylandClock [milliseconds per tick, 2000 by default]
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 80;
constexpr int kStride = kWidth * 4;
constexpr int kMarkerWidth = 4;
constexpr std::uint32_t kFace = 0xff0000ff;
constexpr std::uint32_t kMarker = 0xff00ffff;

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false; // the compositor's until it releases it
};

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    bool configured = false;
    bool closed = false;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* c = static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        c->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        c->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener registryListener{global, globalRemove};

void layerConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t,
                    std::uint32_t) {
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}
void layerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<Client*>(data)->closed = true;
}
constexpr zwlr_layer_surface_v1_listener layerListener{layerConfigure, layerClosed};

void bufferRelease(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}
constexpr wl_buffer_listener bufferListener{bufferRelease};

void draw(std::uint32_t* pixels, int marker) {
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* row = pixels + std::size_t(y) * kWidth;
        std::fill(row, row + kWidth, kFace);
        std::fill(row + marker, row + marker + kMarkerWidth, kMarker);
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto tick = std::chrono::milliseconds(argc > 1 ? std::atoi(argv[1]) : 2000);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("BareWaylandClock: no Wayland compositor\n", stderr);
        return 1;
    }
    Client client;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &client);
    wl_display_roundtrip(display);
    if (!client.compositor || !client.shm || !client.layerShell) {
        std::fputs("BareWaylandClock: the compositor offers no layer shell\n", stderr);
        return 1;
    }

    // Both buffers in one memfd, mapped once.
    const std::size_t bufferBytes = std::size_t(kStride) * kHeight;
    const int fd = memfd_create("bare-wayland-clock", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(2 * bufferBytes)) != 0) {
        std::perror("BareWaylandClock: memfd");
        return 1;
    }
    void* memory = mmap(nullptr, 2 * bufferBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        std::perror("BareWaylandClock: mmap");
        return 1;
    }
    wl_shm_pool* pool =
        wl_shm_create_pool(client.shm, fd, static_cast<std::int32_t>(2 * bufferBytes));
    Buffer buffers[2];
    for (int i = 0; i < 2; ++i) {
        buffers[i].pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory) +
                                                             std::size_t(i) * bufferBytes);
        buffers[i].buffer =
            wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * bufferBytes), kWidth,
                                      kHeight, kStride, WL_SHM_FORMAT_ARGB8888);
        wl_buffer_add_listener(buffers[i].buffer, &bufferListener, &buffers[i]);
    }
    wl_shm_pool_destroy(pool);
    close(fd);

    wl_surface* surface = wl_compositor_create_surface(client.compositor);
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        client.layerShell, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "bare-clock");
    zwlr_layer_surface_v1_add_listener(layer, &layerListener, &client);
    zwlr_layer_surface_v1_set_size(layer, kWidth, kHeight);
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    wl_surface_commit(surface);
    while (!client.configured && !client.closed && wl_display_dispatch(display) >= 0) {
    }

    // Shows the current buffer, the columns [left, right) being what changed, and takes the
    // other for the next picture.
    int current = 0;
    const auto present = [&](int left, int right) {
        buffers[current].busy = true;
        wl_surface_attach(surface, buffers[current].buffer, 0, 0);
        wl_surface_damage_buffer(surface, left, 0, right - left, kHeight);
        wl_surface_commit(surface);
        current = 1 - current;
    };
    int marker = 0;
    draw(buffers[current].pixels, marker);
    present(0, kWidth);

    auto next = std::chrono::steady_clock::now() + tick;
    while (!client.closed) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        pollfd connection{wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&connection, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (ready > 0) {
            if (connection.revents & (POLLHUP | POLLERR)) {
                wl_display_cancel_read(display);
                break;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
                break;
            continue;
        }
        wl_display_cancel_read(display);
        if (ready < 0) // a signal
            continue;
        // The tick: the whole face drawn again, the marker a few columns on. A buffer the
        // compositor still holds waits for the next tick.
        next += tick;
        if (buffers[current].busy)
            continue;
        const int before = marker;
        marker = (marker + 5) % (kWidth - kMarkerWidth);
        draw(buffers[current].pixels, marker);
        present(std::min(before, marker), std::max(before, marker) + kMarkerWidth);
    }

    zwlr_layer_surface_v1_destroy(layer);
    wl_surface_destroy(surface);
    for (Buffer& b : buffers)
        wl_buffer_destroy(b.buffer);
    munmap(memory, 2 * bufferBytes);
    zwlr_layer_shell_v1_destroy(client.layerShell);
    wl_shm_destroy(client.shm);
    wl_compositor_destroy(client.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
