// The bounding shape the server holds for a window, kept to tell what a new shape adds to it. The
// server keeps no pixels outside a window's bounding shape: where a new shape reaches further,
// the window shows nothing of what was presented there, and the presenter must send it again
// (only there: the rest of the window keeps its pixels).
#pragma once

#include "platform/display/Box.h"
#include "platform/display/ShapeSource.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace display::x11 {

class ShapeRecord {
public:
    // Takes the new shape (`shaped` false: the whole width x height window) and calls `added` with
    // the boxes of the area it adds to the one before, in y-x order. Before any shape, or when
    // the one before was too large to keep, that is the whole window.
    void replace(bool shaped, const ShapeSource& shape, int width, int height,
                 const std::function<void(const Box&)>& added);
    // The window's bounding shape is no longer known (a blended window's is its visible shape,
    // given elsewhere): the next shape adds the whole window.
    void forget() {
        m_known = false;
        m_boxes.reset();
    }

private:
    // A shape of more boxes is not kept (its memory would outweigh what it saves): the next one
    // adds the whole window.
    static constexpr std::size_t MaxKeptBoxes = 16384;

    bool m_known = false;
    std::optional<std::vector<Box>> m_boxes; // y-x banded; none: the whole window
};

} // namespace display::x11
