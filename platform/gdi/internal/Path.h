// gdi::Path: the path a device context records between BeginPath and EndPath: closed polygons in
// device coordinates, filled by PathToRegion with the DC's fill mode.
#pragma once

#include "platform/gdi/internal/Contour.h"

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
