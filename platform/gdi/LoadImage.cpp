/*
 * Loads a BMP file into a bitmap object and registers it in the object table, which then owns it.
 * The decoded file first becomes a DIB with the file's own format. That DIB is handed over
 * directly only if the caller asked for a DIB section at the file's size; otherwise its pixels are
 * resampled into a device bitmap and the DIB is dropped.
 */
#include "platform/gdi/LoadImage.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/BmpFile.h"
#include "platform/gdi/internal/Painter.h"

#include <cstring>

namespace {

std::unique_ptr<gdi::Bitmap> dibFrom(gdi::DibImage& image) {
    auto b = std::make_unique<gdi::Bitmap>();
    b->width = image.width;
    b->height = image.height;
    b->format = image.format;
    b->stride = static_cast<int>(image.stride);
    b->isDib = true;
    b->bottomUp = true;
    b->compression = image.compression;
    b->xPelsPerMeter = image.xPelsPerMeter;
    b->yPelsPerMeter = image.yPelsPerMeter;
    // The copy below takes its length from the file image, so the sizes must agree exactly: a
    // smaller bitmap would be overrun, a larger one left partly unfilled.
    if (!b->allocate() || b->byteSize() != image.bits.size())
        return nullptr;
    std::memcpy(b->bits(), image.bits.data(), image.bits.size());
    return b;
}

// A bitmap of another size, each pixel taken from the nearest one of `from`.
std::unique_ptr<gdi::Bitmap> resized(const gdi::Bitmap& from, int width, int height) {
    auto b = gdi::Bitmap::makeDevice(width, height);
    if (!b)
        return nullptr;
    // Integer division picks the source pixel: widening 2 columns to 4 reads columns 0, 0, 1, 1,
    // and narrowing 4 to 2 reads 0 and 2. The result stays below the source size because x <
    // width.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gdi::Painter::put(
                *b, x, y,
                gdi::Painter::get(from, x * from.width / width, y * from.height / height));
    return b;
}

} // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (type != IMAGE_BITMAP || !name || !(flags & LR_LOADFROMFILE) || width < 0 || height < 0)
        return nullptr;
    auto image = gdi::loadBmpFile(name);
    if (!image)
        return nullptr;
    auto bitmap = dibFrom(*image);
    if (!bitmap)
        return nullptr;
    // Zero means the file's own size, separately for each axis, so giving only a width does not
    // keep the proportions.
    const int w = width ? width : bitmap->width;
    const int h = height ? height : bitmap->height;
    if (w != bitmap->width || h != bitmap->height || !(flags & LR_CREATEDIBSECTION)) {
        // A device bitmap, or another size than the file's: 32 bits per pixel.
        bitmap = resized(*bitmap, w, h);
        if (!bitmap)
            return nullptr;
    }
    return gdi::ObjectTable::instance().add(std::move(bitmap));
}
