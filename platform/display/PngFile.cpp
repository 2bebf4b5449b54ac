/*
 * Turns pixel views into PNG files and PNG bytes into icon pixels, through two separate libpng
 * interfaces. Writing uses the one that reports errors by jumping back to a setjmp point, and
 * converts row by row through one buffer. Reading uses the simplified png_image one, which reports
 * errors by return value and works in two steps, the header first and then the pixels.
 */
#include "platform/display/PngFile.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <vector>

namespace display {

bool writePng(const std::string& path, const PixelView& pixels, std::string* whyNot) {
    auto fail = [&](const char* why) {
        if (whyNot)
            *whyNot = why;
        return false;
    };
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
        return fail("nothing to write");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return fail("cannot open the file for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    // Built before setjmp, so that a jump back from a later libpng error skips no destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * 3);
    // setjmp gives 0 at first and nonzero when a libpng call below fails, so all those failures
    // end in this cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("libpng failed to write the file");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height; ++y) {
        // The stride counts pixels, not bytes, and may exceed the width.
        const std::uint32_t* src = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            // The top byte is dropped: 0x00112233 is stored as 11, 22, 33.
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<IconImage> readPng(std::span<const unsigned char> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    // The byte order that makes each pixel one 0xAARRGGBB word on this machine.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // Checked between the two steps, before the header's size decides how much memory is
    // allocated.
    constexpr png_uint_32 MaxSide = 1024;
    if (image.width == 0 || image.height == 0 || image.width > MaxSide || image.height > MaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    IconImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    // A row stride of 0 means rows without padding, which matches the width times height pixels
    // reserved above.
    if (!png_image_finish_read(&image, nullptr, out.argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

} // namespace display
