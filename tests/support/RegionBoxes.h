// The rectangles of a region, or of a window's region, for tests to compare.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/kernel/Types.h"

#include <vector>

namespace testing_support {

std::vector<gdi::RegionBox> boxesOf(HRGN region);
// The rectangles of the window's region; none when it has no region.
std::vector<gdi::RegionBox> windowRegionBoxes(HWND window);

} // namespace testing_support
