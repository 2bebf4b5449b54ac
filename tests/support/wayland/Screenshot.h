// What a Wayland compositor shows, for tests that look at pixels: grim's PNG of the whole layout
// (wlr-screencopy, which sway offers), read back with libpng. Pixels are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_wayland {

class Screenshot {
public:
    // Runs grim on the compositor named by WAYLAND_DISPLAY; throws std::runtime_error when it
    // fails.
    static Screenshot take();
    // Reads any 8-bit PNG; throws std::runtime_error when it cannot.
    static Screenshot load(const std::string& path);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // 0xRRGGBB at (x, y), which must be inside.
    std::uint32_t pixel(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels; // 0xRRGGBB, row by row
};

} // namespace testing_wayland
