// gdi::Coverage: an 8-bit coverage mask, what smooth rendering gives a smooth window edge
// (TextImage.h for texts, PathOutline.h for the outlines a region was filled from).
#pragma once

#include "platform/gdi/internal/Region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gdi {

// Top row first: 0 untouched .. 255 wholly covered.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values; // width * height
    // No value outside this box is above 0 (some inside may be 0): where anything was drawn.
    RegionBox ink{0, 0, 0, 0};

    // Something was drawn within `box`, which lies within the mask.
    void inked(const RegionBox& box) {
        if (box.empty())
            return;
        ink = ink.empty() ? box
                          : RegionBox{std::min(ink.x1, box.x1), std::min(ink.y1, box.y1),
                                      std::max(ink.x2, box.x2), std::max(ink.y2, box.y2)};
    }
};

} // namespace gdi
