// VirtualPointer: binds the seat, the first output (for its size, the extent of absolute moves)
// and the virtual pointer manager, and sends each input as one pointer frame.
#include "tests/support/wayland/VirtualPointer.h"

#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>

#include <cstring>
#include <stdexcept>

namespace testing_wayland {

struct VirtualPointer::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    int outputWidth = 0;
    int outputHeight = 0;
    std::uint32_t time = 0;

    ~Connection();
    void frameAndWait();
};

namespace {

using Connection = VirtualPointer::Connection;

const wl_output_listener outputListener = {
    [](void*, wl_output*, int, int, int, int, int, const char*, const char*, int) {},
    [](void* data, wl_output*, unsigned flags, int width, int height, int) {
        if (!(flags & WL_OUTPUT_MODE_CURRENT))
            return;
        auto* self = static_cast<Connection*>(data);
        self->outputWidth = width;
        self->outputHeight = height;
    },
    [](void*, wl_output*) {},
    [](void*, wl_output*, int) {},
    nullptr,
    nullptr,
};

const wl_registry_listener registryListener = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t) {
        auto* self = static_cast<Connection*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat) {
            self->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !self->output) {
            self->output =
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
            wl_output_add_listener(self->output, &outputListener, self);
        } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
            self->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        }
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

std::uint32_t code(int button) {
    return button == 3 ? BTN_RIGHT : button == 2 ? BTN_MIDDLE : BTN_LEFT;
}

} // namespace

VirtualPointer::VirtualPointer() : m_connection(std::make_unique<Connection>()) {
    Connection& c = *m_connection;
    c.display = wl_display_connect(nullptr);
    if (!c.display)
        throw std::runtime_error("no Wayland compositor to connect to");
    c.registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(c.registry, &registryListener, &c);
    wl_display_roundtrip(c.display);
    wl_display_roundtrip(c.display);
    if (!c.manager || !c.seat || c.outputWidth <= 0)
        throw std::runtime_error("the compositor offers no virtual pointer, seat or output");
    c.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(c.manager, c.seat);
    wl_display_roundtrip(c.display);
}

VirtualPointer::~VirtualPointer() = default;

VirtualPointer::Connection::~Connection() {
    if (!display)
        return;
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    if (manager)
        zwlr_virtual_pointer_manager_v1_destroy(manager);
    if (output)
        wl_output_destroy(output);
    if (seat)
        wl_seat_destroy(seat);
    if (registry)
        wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
}

void VirtualPointer::Connection::frameAndWait() {
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
}

void VirtualPointer::moveTo(int x, int y) {
    Connection& c = *m_connection;
    c.time += 10;
    zwlr_virtual_pointer_v1_motion_absolute(
        c.pointer, c.time, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
        static_cast<std::uint32_t>(c.outputWidth), static_cast<std::uint32_t>(c.outputHeight));
    c.frameAndWait();
}

void VirtualPointer::button(int button, bool pressed) {
    Connection& c = *m_connection;
    c.time += 10;
    zwlr_virtual_pointer_v1_button(c.pointer, c.time, code(button),
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                           : WL_POINTER_BUTTON_STATE_RELEASED);
    c.frameAndWait();
}

void VirtualPointer::press(int b) {
    button(b, true);
}

void VirtualPointer::release(int b) {
    button(b, false);
}

void VirtualPointer::click(int x, int y, int b) {
    moveTo(x, y);
    press(b);
    release(b);
}

} // namespace testing_wayland
