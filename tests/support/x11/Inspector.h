// A second, independent connection that looks at windows the way other clients see them: their
// shapes, place, stacking, properties and pixels on the screen. Test support for the tests and
// benchmarks of the X11 back end and of the programs (the programs do not link it); it has no
// X11 types in its interface.
#pragma once

#include "platform/display/Backend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace testing_x11 {

using display::Box;

class Inspector {
public:
    explicit Inspector(const char* displayName = nullptr);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;
    bool connected() const { return m_display != nullptr; }

    enum class ShapeKind { Bounding, Input };
    std::vector<Box> shapeRectangles(std::uint32_t window, ShapeKind kind);
    // Where the window lies on the screen, and whether it is viewable.
    std::optional<Box> placement(std::uint32_t window);
    bool viewable(std::uint32_t window);
    // The depth of the window's visual: 32 for one with alpha; 0 when there is no such window.
    int depth(std::uint32_t window);
    bool overrideRedirect(std::uint32_t window);
    // The top-level window (a child of the root, such as a manager's frame) holding `window`.
    std::uint32_t topLevelOf(std::uint32_t window);
    // The root's children from bottom to top.
    std::vector<std::uint32_t> stacking();
    // Top-level client windows whose _NET_WM_NAME or WM_NAME is `name`, searched under the root.
    std::vector<std::uint32_t> windowsNamed(const std::string& name);

    std::vector<std::string> atomList(std::uint32_t window, const char* property);
    std::vector<long> cardinals(std::uint32_t window, const char* property);
    std::optional<std::string> text(std::uint32_t window, const char* property);
    // The sizes of the square images in the window's _NET_WM_ICON, in its order; empty when
    // it has none or they are not whole images.
    std::vector<int> iconSizes(std::uint32_t window);
    std::uint32_t rootWindow() const;

    void setRootCardinals(const char* property, const std::vector<long>& values);
    void setRootText(const char* property, const std::string& value);
    void deleteRootProperty(const char* property);

    // Screen pixels as 0x00RRGGBB.
    std::vector<std::uint32_t> pixels(Box area);
    // A window's own pixels as the server keeps them, `area` in its coordinates: 0xAARRGGBB,
    // premultiplied, for a window of the 32-bit visual.
    std::vector<std::uint32_t> windowPixels(std::uint32_t window, Box area);
    // The window that has the keyboard focus (0: none).
    std::uint32_t focusWindow();
    // Asks the window manager to close `window` (_NET_CLOSE_WINDOW).
    void requestClose(std::uint32_t window);
    void sync();

private:
    // A window's or the root's pixels within `area`, each cut to `mask`.
    std::vector<std::uint32_t> drawablePixels(unsigned long drawable, Box area, std::uint32_t mask);

    ::_XDisplay* m_display = nullptr;
};

} // namespace testing_x11
