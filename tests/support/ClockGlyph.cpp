// The clock's first glyph, found in its surface's shape.
#include "tests/support/ClockGlyph.h"

#include <optional>

namespace testing_support {

POINT firstGlyphPoint(HeadlessSession& session, HWND clock) {
    constexpr int kWide = 4;
    const auto* s = session.screen().surface(session.surfaceOf(clock));
    std::optional<display::Box> best;
    // Boxes narrower than kWide are passed over, and the leftmost of the rest wins; on a tie the
    // earlier one stays.
    for (const display::Box& b : s->shape)
        if (b.right - b.left >= kWide && (!best || b.left < best->left))
            best = b;
    if (!best)
        return {-1, -1};
    // Shape boxes count from the surface's corner, so its frame is added: a box from 2 to 8 on a
    // surface at 100 gives 105.
    return {s->frame.left + (best->left + best->right) / 2,
            s->frame.top + (best->top + best->bottom) / 2};
}

} // namespace testing_support
