// An extent with the framework's helpers; a SIZE wherever one is expected.
#pragma once

#include "platform/kernel/Types.h"

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    // Takes the point's coordinates as an extent measured from the origin.
    constexpr CSize(POINT p) : SIZE{p.x, p.y} {}

    void SetSize(int cx0, int cy0) {
        cx = cx0;
        cy = cy0;
    }
    constexpr CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    // The difference is not clamped: (3, 4) minus (5, 1) is (-2, 3), so callers must expect
    // negative extents.
    constexpr CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    constexpr bool operator!=(SIZE s) const { return !(*this == s); }
};
