// Reading a region's boxes through the region object, and printing them.
#include "tests/support/RegionBoxes.h"

#include "platform/gdi/RegionObject.h"
#include "platform/user/Painting.h"

#include <sstream>

namespace gdi {

void PrintTo(const RegionBox& box, std::ostream* os) {
    *os << "{" << box.x1 << "," << box.y1 << "," << box.x2 << "," << box.y2 << "}";
}

} // namespace gdi

namespace testing_support {

std::string boxesText(const std::vector<gdi::RegionBox>& boxes) {
    if (boxes.empty())
        return "empty";
    std::ostringstream out;
    for (const gdi::RegionBox& box : boxes)
        gdi::PrintTo(box, &out);
    return out.str();
}

// A handle that is no region gives the same answer as an empty region. The boxes are copied out,
// so they stay good after the region is deleted.
std::vector<gdi::RegionBox> boxesOf(HRGN region) {
    const auto* object = gdi::RegionObject::from(region);
    if (!object)
        return {};
    const auto boxes = object->region.boxes();
    return {boxes.begin(), boxes.end()};
}

std::vector<gdi::RegionBox> windowRegionBoxes(HWND window) {
    // GetWindowRgn fills a region that already exists, hence the empty one made first. It stays
    // ours whatever the call returns and is deleted on both paths.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    std::vector<gdi::RegionBox> out;
    if (GetWindowRgn(window, copy) != ERROR)
        out = boxesOf(copy);
    DeleteObject(copy);
    return out;
}

} // namespace testing_support
