// A rectangle with the framework's helpers; a RECT (and through LPRECT/LPCRECT a pointer to
// one) wherever one is expected. Right and bottom are exclusive: PtInRect(right, y) is FALSE.
#pragma once

#include "platform/afx/CPoint.h"
#include "platform/afx/CSize.h"

#include <algorithm>

// Adds no fields and no virtual functions to RECT, so a pointer to a CRect serves directly as a
// pointer to the plain structure. The constructors store the edges as given and do not put them in
// order.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero: edges 0 and 5 give 2, while -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Inverted edges count as empty too, unlike IsRectNull, which asks for four zeros.
    constexpr BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    constexpr BOOL IsRectNull() const {
        return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE;
    }
    constexpr BOOL PtInRect(POINT p) const {
        return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? TRUE : FALSE;
    }

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Deflating by more than half the width crosses the edges: 0 to 10 deflated by 6 becomes 6 to
    // 4, which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Afterwards Width and Height are not negative, which PtInRect needs in order to match any
    // point.
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // The overlap of a and b; an empty rectangle (all zero) when they do not overlap.
    BOOL IntersectRect(const RECT& a, const RECT& b) {
        // The new edges are passed by value before any is stored, so a or b may be this rectangle.
        // (0,0,10,10) and (5,5,20,8) give (5,5,10,8); rectangles that only touch at an edge give
        // zero width and so FALSE.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // The smallest rectangle holding both; an empty one does not count.
    BOOL UnionRect(const RECT& a, const RECT& b) {
        // The copies give access to IsRectEmpty and stay unchanged if a or b is this rectangle.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        // Reached with an empty result only when both inputs were empty; the copied edges are then
        // replaced by zeros.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }

    constexpr bool operator==(const RECT& r) const {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    constexpr bool operator!=(const RECT& r) const { return !(*this == r); }
};
