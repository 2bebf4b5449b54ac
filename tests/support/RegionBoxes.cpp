#include "tests/support/RegionBoxes.h"

#include "platform/gdi/RegionObject.h"
#include "platform/user/Painting.h"

namespace testing_support {

std::vector<gdi::RegionBox> boxesOf(HRGN region) {
    const auto* object = gdi::RegionObject::from(region);
    if (!object)
        return {};
    const auto boxes = object->region.boxes();
    return {boxes.begin(), boxes.end()};
}

std::vector<gdi::RegionBox> windowRegionBoxes(HWND window) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    std::vector<gdi::RegionBox> out;
    if (GetWindowRgn(window, copy) != ERROR)
        out = boxesOf(copy);
    DeleteObject(copy);
    return out;
}

} // namespace testing_support
