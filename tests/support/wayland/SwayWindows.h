// The toplevels sway shows, as `swaymsg -t get_tree` tells them: for tests that drive dialogs
// with the keyboard and need to know which window has it. Titles are matched whole.
#pragma once

#include <optional>
#include <string>

namespace testing_wayland {

struct SwayWindow {
    std::string appId;
    bool focused = false;
    bool floating = false;
    // Where its own pixels lie on the screen (its decoration apart), in logical coordinates.
    int left = 0, top = 0, width = 0, height = 0;
};

// The window titled `title` on the compositor named by SWAYSOCK (or by `socket`), if sway shows
// one.
std::optional<SwayWindow> swayWindow(const std::string& title, const std::string& socket = {});

} // namespace testing_wayland
