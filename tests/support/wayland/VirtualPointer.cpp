// The virtual pointer: binds the seat, the first output and the manager, makes the device for
// that output (version 2) and sends motion_absolute with the output's own size as extent, so
// that a point maps to itself. Event times are this machine's monotonic milliseconds, so that a
// receiver measuring a double-click sees the real interval.
#include "tests/support/wayland/VirtualPointer.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace testing_wayland {

namespace {

// Holds one Wayland client connection with one pointer device on it, and turns each public call
// into protocol requests. The constructor connects, lets the registry and output callbacks fill
// the Connection, then creates the device from what they found. Moves and button changes each end
// in frameAndWait(), whose round trip also runs the callbacks, so a changed output mode or scale
// reaches width(), height() and the next move. Clicks, double-clicks and drags are built from
// those two primitives with sleeps between them.
constexpr auto kHoldTime = std::chrono::milliseconds(30);      // between press and release
constexpr auto kBetweenClicks = std::chrono::milliseconds(60); // of a double-click
constexpr auto kDragStep = std::chrono::milliseconds(8);

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days of clock time; an
// unsigned difference between two stamps stays right across the wrap.
std::uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t codeOf(Button button) {
    switch (button) {
    case Button::Right:
        return BTN_RIGHT;
    case Button::Middle:
        return BTN_MIDDLE;
    case Button::Left:
        break;
    }
    // Left leaves the switch and lands here, so the function returns a code on each path.
    return BTN_LEFT;
}

} // namespace

// The callbacks receive this object's address as their data pointer, so it must not move while the
// display is connected; the unique_ptr in VirtualPointer keeps it in place.
struct VirtualPointer::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    std::uint32_t managerVersion = 0;
    int modeWidth = 0;
    int modeHeight = 0;
    int scale = 1;

    // Also runs when the VirtualPointer constructor throws, since m_connection is complete by
    // then; the null checks cover whatever was not reached. The display goes last because the
    // other proxies belong to its connection.
    ~Connection() {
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
        if (display)
            wl_display_disconnect(display);
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<Connection*>(data);
        // The first seat and the first output announced are kept; later ones fall through the
        // chain and are ignored.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat) {
            self->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !self->output) {
            // Version 2 brought the scale event. On a version 1 output it never comes and scale
            // keeps its initial 1.
            self->output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? 1 : 2));
            wl_output_add_listener(self->output, &outputListener, self);
        } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
            // Caps the version at the highest one used here: an offer of 1 stays 1, an offer of 3
            // becomes 2. The constructor reads it to choose the creation request.
            self->managerVersion = version < 2 ? version : 2;
            self->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_virtual_pointer_manager_v1_interface, self->managerVersion));
        }
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener registryListener{global, globalRemove};

    // libwayland aborts when an event arrives whose handler is null, so events of no interest
    // still need an empty function.
    static void geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, const char*, const char*, std::int32_t) {}
    static void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t) {
        auto* self = static_cast<Connection*>(data);
        // An output may list several modes; the size comes from the one flagged as current, and a
        // later mode change overwrites it.
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            self->modeWidth = width;
            self->modeHeight = height;
        }
    }
    static void done(void*, wl_output*) {}
    static void outputScale(void* data, wl_output*, std::int32_t factor) {
        // width() and height() divide by this, so it must never be zero.
        static_cast<Connection*>(data)->scale = factor > 0 ? factor : 1;
    }
    // Bound at version 2 at most: the name and description of version 4 never come.
    static constexpr wl_output_listener outputListener{geometry,    mode,    done,
                                                       outputScale, nullptr, nullptr};
};

VirtualPointer::VirtualPointer() : m_connection(std::make_unique<Connection>()) {
    Connection& c = *m_connection;
    c.display = wl_display_connect(nullptr);
    if (!c.display)
        throw std::runtime_error("no Wayland compositor (WAYLAND_DISPLAY)");
    c.registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(c.registry, &Connection::registryListener, &c);
    // The globals, then the output's mode.
    wl_display_roundtrip(c.display);
    // The bind requests are sent from global() during the first round trip, so the output's
    // answers to them are sure to have arrived only after a second one.
    wl_display_roundtrip(c.display);
    if (!c.manager)
        throw std::runtime_error("the compositor offers no virtual pointer");
    if (!c.output || c.modeWidth <= 0 || c.modeHeight <= 0)
        throw std::runtime_error("the compositor has no output");
    // A missing seat is no error: the protocol makes that argument optional. Without version 2 the
    // device cannot be tied to the output here.
    c.pointer = c.managerVersion >= 2
                    ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(
                          c.manager, c.seat, c.output)
                    : zwlr_virtual_pointer_manager_v1_create_virtual_pointer(c.manager, c.seat);
    // A protocol error makes the round trip return -1, so a refusal shows up here and not at the
    // first move.
    if (wl_display_roundtrip(c.display) < 0)
        throw std::runtime_error("the compositor refused the virtual pointer");
}

// Defined here because the unique_ptr needs the complete Connection to delete it.
VirtualPointer::~VirtualPointer() = default;

// Mode pixels divided by the scale: a mode 3840 wide at scale 2 gives 1920.
int VirtualPointer::width() const {
    return m_connection->modeWidth / m_connection->scale;
}

int VirtualPointer::height() const {
    return m_connection->modeHeight / m_connection->scale;
}

void VirtualPointer::moveTo(int x, int y) {
    const int w = width();
    const int h = height();
    // The extent is the output's size: a point at its right or bottom edge is off it.
    const auto clamp = [](int v, int extent) {
        // With an extent of 1920, -5 becomes 0 and 2000 becomes 1919.
        return static_cast<std::uint32_t>(v < 0 ? 0 : v >= extent ? extent - 1 : v);
    };
    zwlr_virtual_pointer_v1_motion_absolute(m_connection->pointer, nowMs(), clamp(x, w),
                                            clamp(y, h), static_cast<std::uint32_t>(w),
                                            static_cast<std::uint32_t>(h));
    frameAndWait();
}

void VirtualPointer::button(Button which, bool pressed) {
    zwlr_virtual_pointer_v1_button(m_connection->pointer, nowMs(), codeOf(which),
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                           : WL_POINTER_BUTTON_STATE_RELEASED);
    frameAndWait();
}

void VirtualPointer::press(Button which) {
    button(which, true);
}

void VirtualPointer::release(Button which) {
    button(which, false);
}

void VirtualPointer::click(Button which) {
    press(which);
    std::this_thread::sleep_for(kHoldTime);
    release(which);
}

// The two presses lie at least 90 ms apart (30 held, 60 between), plus the round trips.
void VirtualPointer::doubleClick(Button which) {
    click(which);
    std::this_thread::sleep_for(kBetweenClicks);
    click(which);
}

void VirtualPointer::drag(int x1, int y1, int x2, int y2, int steps, Button which) {
    // With no steps the loop would be skipped and the release would happen at the starting point.
    if (steps < 1)
        steps = 1;
    moveTo(x1, y1);
    press(which);
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(kDragStep);
        // Multiplying before dividing makes the last step land exactly on the end point. From 10
        // to 25 in 10 steps, step 1 gives 11, step 5 gives 17 and step 10 gives 25.
        moveTo(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    }
    std::this_thread::sleep_for(kDragStep);
    release(which);
}

// The frame marks the events before it as one group. Each press, release and move gets its own, so
// a receiver sees them as separate steps.
void VirtualPointer::frameAndWait() {
    zwlr_virtual_pointer_v1_frame(m_connection->pointer);
    if (wl_display_roundtrip(m_connection->display) < 0)
        throw std::runtime_error("the compositor went away");
}

} // namespace testing_wayland
