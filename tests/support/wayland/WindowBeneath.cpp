// HlvryTestWindowBeneath: the window a click-through test puts under a clock. A plain Wayland
// toplevel (xdg-shell) filled with one colour at whatever size the compositor gives it (sway,
// as scripts/with-sway.sh sets it up, gives it the whole output, so that its coordinates are the
// output's). It prints, each on a line of its own and flushed at once:
//
//   mapped WIDTH HEIGHT     once its first picture is on the screen (its first frame callback)
//   pointer                 once the compositor has its pointer: the seat gets one only when a
//                           pointer device comes (a virtual pointer, on a headless sway), and
//                           presses before this line are lost
//   click X Y               for each button pressed on it, where the pointer was
//   release X Y             for each button released, where the pointer was
//
//   HlvryTestWindowBeneath [RRGGBB, ff8000 by default]
//
// It ends when the compositor closes it or goes away.
#include "xdg-shell-client-protocol.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

struct Window {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t colour = 0xffff8000;
    int width = 0; // of the buffer attached
    int height = 0;
    int wantWidth = 0; // of the last configure; 0 for our choice
    int wantHeight = 0;
    bool mapped = false;
    bool closed = false;
    int pointerX = 0;
    int pointerY = 0;
};

// A buffer of the window's size in one colour, in a memfd that is gone once the compositor has
// its own reference.
wl_buffer* solidBuffer(Window& w, int width, int height) {
    const int stride = width * 4;
    const std::size_t size = std::size_t(stride) * height;
    const int fd = memfd_create("hlvry-window-beneath", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        std::perror("HlvryTestWindowBeneath: memfd");
        std::exit(1);
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        std::perror("HlvryTestWindowBeneath: mmap");
        std::exit(1);
    }
    auto* p = static_cast<std::uint32_t*>(pixels);
    for (std::size_t i = 0; i < size / 4; ++i)
        p[i] = w.colour;
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, static_cast<std::int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void frameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* w = static_cast<Window*>(data);
    wl_callback_destroy(callback);
    if (!w->mapped) {
        w->mapped = true;
        std::printf("mapped %d %d\n", w->width, w->height);
        std::fflush(stdout);
    }
}
constexpr wl_callback_listener frameListener{frameDone};

void wmBasePing(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
constexpr xdg_wm_base_listener wmBaseListener{wmBasePing};

void surfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* w = static_cast<Window*>(data);
    xdg_surface_ack_configure(surface, serial);
    const int width = w->wantWidth > 0 ? w->wantWidth : kDefaultWidth;
    const int height = w->wantHeight > 0 ? w->wantHeight : kDefaultHeight;
    if (w->buffer && width == w->width && height == w->height) {
        wl_surface_commit(w->surface);
        return;
    }
    if (w->buffer)
        wl_buffer_destroy(w->buffer);
    w->buffer = solidBuffer(*w, width, height);
    w->width = width;
    w->height = height;
    wl_surface_attach(w->surface, w->buffer, 0, 0);
    wl_surface_damage_buffer(w->surface, 0, 0, width, height);
    if (!w->mapped)
        wl_callback_add_listener(wl_surface_frame(w->surface), &frameListener, w);
    wl_surface_commit(w->surface);
}
constexpr xdg_surface_listener surfaceListener{surfaceConfigure};

void toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                       wl_array*) {
    auto* w = static_cast<Window*>(data);
    w->wantWidth = width;
    w->wantHeight = height;
}
void toplevelClose(void* data, xdg_toplevel*) {
    static_cast<Window*>(data)->closed = true;
}
// Bound at version 1: the later events (bounds, capabilities) never come.
constexpr xdg_toplevel_listener toplevelListener{toplevelConfigure, toplevelClose, nullptr,
                                                 nullptr};

void pointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    auto* w = static_cast<Window*>(data);
    w->pointerX = wl_fixed_to_int(x);
    w->pointerY = wl_fixed_to_int(y);
}
void pointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* w = static_cast<Window*>(data);
    w->pointerX = wl_fixed_to_int(x);
    w->pointerY = wl_fixed_to_int(y);
}
void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                   std::uint32_t state) {
    auto* w = static_cast<Window*>(data);
    std::printf("%s %d %d\n", state == WL_POINTER_BUTTON_STATE_PRESSED ? "click" : "release",
                w->pointerX, w->pointerY);
    std::fflush(stdout);
}
void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
// Bound at version 4 at most: the events of version 5 and later never come.
constexpr wl_pointer_listener pointerListener{
    pointerEnter, pointerLeave, pointerMotion, pointerButton, pointerAxis,
    nullptr,      nullptr,      nullptr,       nullptr,       nullptr};

void pointerLive(void*, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    std::puts("pointer");
    std::fflush(stdout);
}
constexpr wl_callback_listener pointerLiveListener{pointerLive};

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* w = static_cast<Window*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !w->pointer) {
        w->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(w->pointer, &pointerListener, w);
        // The compositor has handled the request once it answers the sync after it.
        wl_callback_add_listener(wl_display_sync(w->display), &pointerLiveListener, w);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && w->pointer) {
        wl_pointer_destroy(w->pointer);
        w->pointer = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener seatListener{seatCapabilities, seatName};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto* w = static_cast<Window*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        w->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        w->wmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(w->wmBase, &wmBaseListener, w);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !w->seat) {
        w->seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, version < 4 ? version : 4));
        wl_seat_add_listener(w->seat, &seatListener, w);
    }
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener registryListener{global, globalRemove};

} // namespace

int main(int argc, char** argv) {
    Window w;
    if (argc > 1)
        w.colour = 0xff000000u | static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 16));
    w.display = wl_display_connect(nullptr);
    if (!w.display) {
        std::fputs("HlvryTestWindowBeneath: no Wayland compositor\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(w.display);
    wl_registry_add_listener(registry, &registryListener, &w);
    wl_display_roundtrip(w.display);
    if (!w.compositor || !w.shm || !w.wmBase) {
        std::fputs("HlvryTestWindowBeneath: the compositor lacks xdg-shell or wl_shm\n", stderr);
        return 1;
    }
    w.surface = wl_compositor_create_surface(w.compositor);
    w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
    xdg_surface_add_listener(w.xdgSurface, &surfaceListener, &w);
    w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
    xdg_toplevel_add_listener(w.toplevel, &toplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel, "window beneath");
    xdg_toplevel_set_app_id(w.toplevel, "hlvry-window-beneath");
    wl_surface_commit(w.surface);

    while (!w.closed && wl_display_dispatch(w.display) >= 0) {
    }

    if (w.pointer)
        wl_pointer_destroy(w.pointer);
    if (w.buffer)
        wl_buffer_destroy(w.buffer);
    xdg_toplevel_destroy(w.toplevel);
    xdg_surface_destroy(w.xdgSurface);
    wl_surface_destroy(w.surface);
    if (w.seat)
        wl_seat_destroy(w.seat);
    xdg_wm_base_destroy(w.wmBase);
    wl_shm_destroy(w.shm);
    wl_compositor_destroy(w.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(w.display);
    return 0;
}
