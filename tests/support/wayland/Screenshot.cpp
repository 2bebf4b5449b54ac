// Screenshot: grim writes a PNG into the temporary directory; libpng's simplified API reads it
// as RGB whatever its own format.
#include "tests/support/wayland/Screenshot.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

// take() runs grim as a child process, waits for it, and passes the PNG to load(), which decodes
// it into one packed value per pixel for pixel() to look up.
extern char** environ;

namespace testing_wayland {

Screenshot Screenshot::take() {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running at the same time from sharing a file.
    const std::string path =
        std::string(tmp ? tmp : "/tmp") + "/hlvry-screenshot-" + std::to_string(getpid()) + ".png";
    std::string program = "grim";
    // argv needs writable character pointers, hence these copies, which must outlive the spawn
    // call.
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = -1;
    int status = -1;
    // The order matters: waitpid needs the pid of a successful spawn, and `status` means something
    // only after the wait.
    if (posix_spawnp(&pid, "grim", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        unlink(path.c_str());
        throw std::runtime_error("grim could not take a screenshot (is it installed?)");
    }
    // The file is removed whether or not it could be decoded.
    try {
        Screenshot shot = load(path);
        unlink(path.c_str());
        return shot;
    } catch (...) {
        unlink(path.c_str());
        throw;
    }
}

Screenshot Screenshot::load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    // Set between the two read calls, this makes libpng convert to three bytes per pixel, which
    // the loop below relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    Screenshot shot;
    shot.m_width = static_cast<int>(image.width);
    shot.m_height = static_cast<int>(image.height);
    shot.m_pixels.resize(std::size_t(image.width) * image.height);
    // Packs as 0xRRGGBB: bytes 255, 128, 0 become 0xFF8000.
    for (std::size_t i = 0; i < shot.m_pixels.size(); ++i)
        shot.m_pixels[i] =
            std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return shot;
}

std::uint32_t Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("a pixel outside the screenshot");
    return m_pixels[std::size_t(y) * m_width + x];
}

} // namespace testing_wayland
