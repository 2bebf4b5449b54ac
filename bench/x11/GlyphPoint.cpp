// Prints "X Y", a point of the screen on a glyph of the clock, for the scripts in bench/x11 that
// click the running program as a user would: the middle of the widest box of the bounding shape
// of the viewable window named "Halvory" that is cut to its text. Exits with 1 when there is none.
//
//   GlyphPoint [title]      (on $DISPLAY)
#include "tests/support/x11/Inspector.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string title = argc > 1 ? argv[1] : "Halvory";
    testing_x11::Inspector inspector;
    if (!inspector.connected())
        return 1;
    using Kind = testing_x11::Inspector::ShapeKind;
    for (std::uint32_t window : inspector.windowsNamed(title)) {
        if (!inspector.viewable(window))
            continue;
        const std::vector<display::Box> shape = inspector.shapeRectangles(window, Kind::Bounding);
        const auto at = inspector.placement(window);
        if (shape.size() < 2 || !at)
            continue;
        const display::Box widest =
            *std::max_element(shape.begin(), shape.end(), [](display::Box a, display::Box b) {
                return a.right - a.left < b.right - b.left;
            });
        std::printf("%d %d\n", at->left + (widest.left + widest.right) / 2,
                    at->top + (widest.top + widest.bottom) / 2);
        return 0;
    }
    return 1;
}
