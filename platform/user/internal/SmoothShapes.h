// user::look::SmoothShapes: round and slanted shapes (rounded rectangles, discs, thick strokes)
// drawn with anti-aliased edges. GDI gives no way to read the pixels under a DC, so the caller
// says what colour lies beneath; each pixel's colour is the average of 4 x 4 samples, each
// taking the topmost shape that covers it; pixels that lie wholly inside a shape or outside
// them all are not sampled. Pixels no shape touches are left alone, and runs of one colour
// along a row are filled at once, so a check box costs a few dozen fills.
#pragma once

#include "platform/kernel/Types.h"

#include <vector>

namespace user::look {

class SmoothShapes {
public:
    // A rectangle with corners of `radius`; a disc is a square with half its side as radius.
    void roundRect(double left, double top, double right, double bottom, double radius,
                   COLORREF colour);
    void disc(double x, double y, double diameter, COLORREF colour);
    // A line from (x0, y0) to (x1, y1), `width` thick, with round ends.
    void stroke(double x0, double y0, double x1, double y1, double width, COLORREF colour);

    // Draws the shapes, later ones above earlier ones, over `background`.
    void paint(HDC dc, COLORREF background) const;

private:
    enum class Cover { None, Part, Whole }; // how much of a pixel a shape covers
    struct Shape {
        bool isStroke = false;
        double left = 0, top = 0, right = 0, bottom = 0, radius = 0; // a rounded rectangle
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, half = 0;             // a stroke
        COLORREF colour = 0;
        // The squared distance from (x, y) to the core (segment, inset rectangle) that the
        // shape grows around by reach().
        double distance2(double x, double y) const;
        double reach() const { return isStroke ? half : radius; }
        bool covers(double x, double y) const;
        Cover coverOf(int x, int y) const;
    };
    std::vector<Shape> m_shapes;
    double m_left = 1e9, m_top = 1e9, m_right = -1e9, m_bottom = -1e9;
    void grow(double left, double top, double right, double bottom);
};

} // namespace user::look
