// user::RegionShape: a region's boxes as the display reads a shape (display::ShapeSource), for a
// window's region and for a smooth edge's visible shape. The two box types hold the same four
// integers in the same places, so reading is a copy of their bytes.
#pragma once

#include "platform/display/Backend.h"
#include "platform/gdi/internal/Region.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace user {

static_assert(sizeof(gdi::RegionBox) == sizeof(display::Box) &&
              offsetof(gdi::RegionBox, x1) == offsetof(display::Box, left) &&
              offsetof(gdi::RegionBox, y1) == offsetof(display::Box, top) &&
              offsetof(gdi::RegionBox, x2) == offsetof(display::Box, right) &&
              offsetof(gdi::RegionBox, y2) == offsetof(display::Box, bottom) &&
              std::is_same_v<decltype(gdi::RegionBox::x1), std::int32_t> &&
              std::is_same_v<decltype(display::Box::left), int> && sizeof(int) == 4 &&
              std::is_trivially_copyable_v<display::Box>);

class RegionShape final : public display::ShapeSource {
public:
    using Boxes = std::span<const gdi::RegionBox>;
    explicit RegionShape(Boxes boxes) : m_boxes(boxes) {}
    std::size_t size() const override { return m_boxes.size(); }
    void read(std::size_t first, std::span<display::Box> out) const override {
        if (!out.empty())
            std::memcpy(static_cast<void*>(out.data()), m_boxes.data() + first, out.size_bytes());
    }

private:
    Boxes m_boxes;
};

} // namespace user
