// The pointer of a headless wlroots compositor (sway), moved and pressed by the tests through
// zwlr_virtual_pointer_v1 on a connection of their own to WAYLAND_DISPLAY. Every call waits until
// the compositor has taken it.
#pragma once

#include <memory>

namespace testing_wayland {

class VirtualPointer {
public:
    // Throws std::runtime_error when there is no compositor or it offers no virtual pointer.
    VirtualPointer();
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // To (x, y) in the output's pixels.
    void moveTo(int x, int y);
    // Button 1 left, 2 middle, 3 right.
    void press(int button);
    void release(int button);
    void click(int x, int y, int button = 1);

    struct Connection; // the Wayland objects, VirtualPointer.cpp

private:
    void button(int button, bool pressed);

    std::unique_ptr<Connection> m_connection;
};

} // namespace testing_wayland
