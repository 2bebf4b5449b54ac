// The program's clock as the X11 tests find it on the screen: a top-level window named
// "Halvory", viewable and cut to the shape of its text. The clock is shown before its first tick
// cuts it, and a window without a shape reports its whole rectangle as its one box, so a clock
// counts once its shape has more than one box.
#pragma once

#include "tests/support/x11/Inspector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace testing_x11 {

// The clocks on the screen now, shaped to their text.
std::vector<std::uint32_t> shownClocks(Inspector& inspector);

// A point on a glyph of the clock, on the screen: the middle of its shape's widest box.
std::pair<int, int> clockGlyphPoint(Inspector& inspector, std::uint32_t clock);

} // namespace testing_x11
