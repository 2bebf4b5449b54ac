/*
 * Turns a view of 0x00RRGGBB pixels into an RGB file, one row at a time through a single buffer of
 * three bytes a pixel. Failures found up front return at once with a reason; later ones inside
 * libpng jump back to the setjmp point, which frees the structs.
 */
#include "platform/display/PngFile.h"

#include <png.h>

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
    // Allocated before setjmp, because a longjmp from libpng runs no destructors for objects made
    // after that point. The file and this buffer thus get freed by the ordinary return.
    std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * 3);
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
        const std::uint32_t* src = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            // 0x00112233 becomes the bytes 11, 22, 33; the cast keeps the low eight bits.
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

} // namespace display
