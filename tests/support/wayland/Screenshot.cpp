// takeScreenshot: grim writes a binary PPM (P6, 8 bits) to a pipe, read here.
#include "tests/support/wayland/Screenshot.h"

#include <cstdio>

namespace testing_wayland {

std::optional<Screenshot> takeScreenshot() {
    FILE* pipe = popen("grim -t ppm - 2>/dev/null", "r");
    if (!pipe)
        return std::nullopt;
    Screenshot shot;
    int maxValue = 0;
    std::optional<Screenshot> result;
    if (std::fscanf(pipe, "P6 %d %d %d", &shot.width, &shot.height, &maxValue) == 3 &&
        maxValue == 255 && shot.width > 0 && shot.height > 0 && std::fgetc(pipe) != EOF) {
        const std::size_t count = std::size_t(shot.width) * std::size_t(shot.height);
        std::vector<unsigned char> bytes(count * 3);
        if (std::fread(bytes.data(), 1, bytes.size(), pipe) == bytes.size()) {
            shot.rgb.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                shot.rgb[i] = std::uint32_t(bytes[3 * i]) << 16 |
                              std::uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
            result = std::move(shot);
        }
    }
    pclose(pipe);
    return result;
}

} // namespace testing_wayland
