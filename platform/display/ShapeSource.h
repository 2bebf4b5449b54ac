// display::ShapeSource: a window shape on its way to a back end, read in order in pieces.
//
// The window system keeps a shape as a region of its own; the back end keeps it in its own form
// (a box list, X rectangles, a mask). Reading through this interface converts the boxes once,
// straight into the back end's storage, instead of building a list only to hand it over: for a
// shape of a million boxes that list alone is 16 MB to fill and copy again.
#pragma once

#include "platform/display/Box.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace display {

class ShapeSource {
public:
    // The number of boxes, y-x banded.
    virtual std::size_t size() const = 0;
    // Writes boxes first .. first + out.size() - 1 into out.
    virtual void read(std::size_t first, std::span<Box> out) const = 0;

    // Calls visit(box) for every box in order, reading through a small buffer.
    template <class Visit> void forEach(Visit&& visit) const {
        Box piece[256];
        const std::size_t count = size();
        for (std::size_t first = 0; first < count; first += std::size(piece)) {
            const std::size_t n = std::min(std::size(piece), count - first);
            read(first, std::span<Box>(piece, n));
            for (std::size_t k = 0; k < n; ++k)
                visit(piece[k]);
        }
    }

protected:
    ~ShapeSource() = default;
};

// A shape that already is a list of boxes.
class BoxListShape final : public ShapeSource {
public:
    explicit BoxListShape(std::span<const Box> boxes) : m_boxes(boxes) {}
    std::size_t size() const override { return m_boxes.size(); }
    void read(std::size_t first, std::span<Box> out) const override {
        std::copy_n(m_boxes.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
    }

private:
    std::span<const Box> m_boxes;
};

} // namespace display
