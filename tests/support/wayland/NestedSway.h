// A sway of its own inside the one the tests run beside (scripts/with-sway.sh), on wlroots'
// Wayland back end: each of its outputs is a window of the outer sway, and closing that window
// unplugs the output, as a monitor's cable does. The headless back end of sway 1.7 cannot: it
// adds outputs (`create_output`) but neither disables nor removes one, so its clients never hear
// an output go. While it lives, WAYLAND_DISPLAY and SWAYSOCK name it: the programs a test starts,
// grim's screenshots and swaymsg see it alone.
#pragma once

#include "tests/support/x11/ChildProgram.h"

#include <filesystem>
#include <optional>
#include <string>

namespace testing_wayland {

// An output's place in the layout, in logical coordinates.
struct OutputBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const OutputBox&) const = default;
};

class NestedSway {
public:
    // Starts it with one output, WL-1, of `width` x `height` at (0, 0); throws
    // std::runtime_error when it cannot.
    NestedSway(int width, int height);
    // Ends it; WAYLAND_DISPLAY and SWAYSOCK name the outer sway again.
    ~NestedSway();
    NestedSway(const NestedSway&) = delete;
    NestedSway& operator=(const NestedSway&) = delete;

    // Plugs in one more output at `box`, once it is there; its name (WL-2, WL-3...).
    std::string plug(const OutputBox& box);
    // Unplugs the output, once it is gone.
    void unplug(const std::string& name);
    // Where the output is, nullopt when there is none of that name.
    static std::optional<OutputBox> output(const std::string& name);

private:
    // Places the output and waits until it is there.
    void place(const std::string& name, const OutputBox& box);

    std::filesystem::path m_directory;
    std::string m_outerDisplay;
    std::string m_outerSocket;
    std::optional<testing_x11::ChildProgram> m_sway;
    int m_made = 1; // the outputs made so far, which name the next one
};

} // namespace testing_wayland
