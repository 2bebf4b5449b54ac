// The rectangles of a region, or of a window's region, for tests to compare, and the one way tests
// print them.
#pragma once

#include "platform/gdi/internal/Region.h"
#include "platform/kernel/Types.h"

#include <ostream>
#include <string>
#include <vector>

namespace gdi {

// How GoogleTest prints a box (found by argument-dependent lookup): {x1,y1,x2,y2}.
void PrintTo(const RegionBox& box, std::ostream* os);

} // namespace gdi

namespace testing_support {

// The boxes as PrintTo writes them, one after the other; "empty" when there are none.
std::string boxesText(const std::vector<gdi::RegionBox>& boxes);

std::vector<gdi::RegionBox> boxesOf(HRGN region);
// The rectangles of the window's region; none when it has no region.
std::vector<gdi::RegionBox> windowRegionBoxes(HWND window);

} // namespace testing_support
