// Painter: the pixel work of GDI over one bitmap, limited to a clip region in device
// coordinates. Every drawing call ends up here; pixels are read and written through the
// target's PixelFormat.
#pragma once

#include "platform/gdi/internal/Region.h"
#include "platform/kernel/Types.h"

#include <cstdint>

namespace gdi {

class Bitmap;

class Painter {
public:
    Painter(Bitmap& target, const Region& clip) : m_target(target), m_clip(clip) {}

    // Fill `box` with a solid colour; returns the part actually drawn (may be empty).
    RegionBox fill(const RegionBox& box, COLORREF colour);
    // Set the pixels of a coverage mask (one byte per pixel, non-zero = ink) placed at (x, y).
    RegionBox mask(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch,
                   COLORREF colour);
    // Blend `colour` into the pixels under a coverage mask (0 = untouched .. 255 = the colour),
    // channel by channel: dest + (colour - dest) * coverage / 255, rounded (see blendChannel).
    // Each pixel is read through the target's format, blended and written back.
    RegionBox blend(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch,
                    COLORREF colour);
    // One pixel, through the target's format (see PixelFormat.h); get answers 0xFFFFFFFF
    // outside the bitmap.
    static void put(Bitmap& target, int x, int y, COLORREF colour);
    static COLORREF get(const Bitmap& target, int x, int y);

    // One channel of a blend: `dest` moved towards `src` by coverage / 255, rounded to nearest.
    static constexpr std::uint8_t blendChannel(std::uint8_t dest, std::uint8_t src,
                                               std::uint8_t coverage) {
        return static_cast<std::uint8_t>(
            (unsigned(dest) * (255u - coverage) + unsigned(src) * coverage + 127u) / 255u);
    }

private:
    template <class Visit> RegionBox forEachClipped(const RegionBox& box, Visit&& visit);

    Bitmap& m_target;
    const Region& m_clip;
};

} // namespace gdi
