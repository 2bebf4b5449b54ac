// A point with the framework's helpers; a POINT wherever one is expected.
#pragma once

#include "platform/kernel/Types.h"

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    constexpr CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // From the packed coordinates of a mouse message's lParam (signed 16-bit each).
    explicit constexpr CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void SetPoint(int x0, int y0) {
        x = x0;
        y = y0;
    }
    CPoint& operator+=(POINT p) {
        Offset(p.x, p.y);
        return *this;
    }
    CPoint& operator-=(POINT p) {
        Offset(-p.x, -p.y);
        return *this;
    }
    constexpr CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(POINT p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr bool operator==(POINT p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(POINT p) const { return !(*this == p); }
};
