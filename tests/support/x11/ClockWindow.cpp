// Finding the clock among the screen's windows, and a point on its glyphs.
#include "tests/support/x11/ClockWindow.h"

#include <algorithm>

namespace testing_x11 {

// A window that vanishes between these queries simply drops out: viewable() is then false.
std::vector<std::uint32_t> shownClocks(Inspector& inspector) {
    std::vector<std::uint32_t> found;
    for (std::uint32_t w : inspector.windowsNamed("Halvory"))
        if (inspector.viewable(w) &&
            inspector.shapeRectangles(w, Inspector::ShapeKind::Bounding).size() > 1)
            found.push_back(w);
    return found;
}

std::pair<int, int> clockGlyphPoint(Inspector& inspector, std::uint32_t clock) {
    const std::vector<Box> shape = inspector.shapeRectangles(clock, Inspector::ShapeKind::Bounding);
    const Box at = *inspector.placement(clock);
    // Shape boxes count from the window's own corner, so the placement is added to bring the
    // middle onto the screen: a window at x 100 whose widest box spans 10 to 30 gives 120. The
    // window must still exist and have a box.
    const Box widest = *std::max_element(shape.begin(), shape.end(), [](Box a, Box b) {
        return a.right - a.left < b.right - b.left;
    });
    return {at.left + (widest.left + widest.right) / 2, at.top + (widest.top + widest.bottom) / 2};
}

} // namespace testing_x11
