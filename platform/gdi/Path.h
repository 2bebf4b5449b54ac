// The path a device context records between BeginPath and EndPath: closed polygons in device
// coordinates, filled by PathToRegion with the DC's fill mode.
#pragma once

#include "platform/gdi/Contour.h"
#include "platform/kernel/Types.h"

#include <vector>

namespace gdi {

struct Path {
    enum class State { None, Open, Closed };
    State state = State::None;
    std::vector<Contour> contours;

    void begin() {
        contours.clear();
        state = State::Open;
    }
    void abort() {
        contours.clear();
        state = State::None;
    }
    bool recording() const { return state == State::Open; }
};

} // namespace gdi

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
// The region inside the closed path, filled by the DC's fill mode; the path is used up. Null
// when there is no closed path or it holds no figure.
HRGN PathToRegion(HDC dc);
