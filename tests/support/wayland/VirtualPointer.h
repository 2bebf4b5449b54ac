// A pointer the tests move and click on a wlroots compositor (sway): a device of its own, made
// through the virtual pointer protocol on the compositor named by WAYLAND_DISPLAY and mapped to
// its first output, so that a point is in that output's coordinates. Each call sends its
// requests with a frame and returns once the compositor has handled them (a round trip): what
// the compositor sends on to the window under the pointer is then on its way. Used by the
// Wayland tests directly and through the HlvryTestPointer program (PointerTool.cpp).
//
// A headless sway's seat has a pointer only while some pointer device exists: this one brings
// it, and a window learns of it and asks for its wl_pointer only then. Make the VirtualPointer
// before the windows it points at (they then find the pointer there), or give them a moment.
#pragma once

#include <cstdint>
#include <memory>

namespace testing_wayland {

enum class Button { Left, Right, Middle };

class VirtualPointer {
public:
    // Throws std::runtime_error when there is no compositor, or one without the protocol.
    VirtualPointer();
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    void moveTo(int x, int y);
    void press(Button button = Button::Left);
    void release(Button button = Button::Left);
    // Press and release where the pointer is, a moment apart.
    void click(Button button = Button::Left);
    // Two clicks well within any double-click time.
    void doubleClick(Button button = Button::Left);
    // Press at (x1, y1), move there to (x2, y2) in `steps` even steps a few milliseconds apart,
    // release.
    void drag(int x1, int y1, int x2, int y2, int steps = 10, Button button = Button::Left);

    // The output's size in its own coordinates.
    int width() const;
    int height() const;

private:
    struct Connection;
    void button(Button button, bool pressed);
    void frameAndWait();

    std::unique_ptr<Connection> m_connection;
};

} // namespace testing_wayland
