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
};

// The window titled `title` on the compositor named by SWAYSOCK, if sway shows one.
std::optional<SwayWindow> swayWindow(const std::string& title);

} // namespace testing_wayland
