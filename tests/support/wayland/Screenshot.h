// What a wlroots compositor (sway) shows, taken with grim: the pixels of the whole output.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_wayland {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, top row first

    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

// The output now, or nothing when grim fails.
std::optional<Screenshot> takeScreenshot();

} // namespace testing_wayland
