// gdi::Coverage: an 8-bit coverage mask, what smooth rendering gives a smooth window edge
// (TextImage.h for texts, PathOutline.h for the outlines a region was filled from).
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

// Top row first: 0 untouched .. 255 wholly covered.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values; // width * height
};

} // namespace gdi
