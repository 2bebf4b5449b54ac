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
    // One pixel, through the target's format (see PixelFormat.h); get answers CLR_INVALID
    // outside the bitmap.
    static void put(Bitmap& target, int x, int y, COLORREF colour);
    static COLORREF get(const Bitmap& target, int x, int y);

private:
    template <class Visit> RegionBox forEachClipped(const RegionBox& box, Visit&& visit);

    Bitmap& m_target;
    const Region& m_clip;
};

} // namespace gdi
