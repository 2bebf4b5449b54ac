// Anti-aliased shapes by supersampling over a known background colour.
#include "platform/user/internal/SmoothShapes.h"

#include "platform/user/controls/internal/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace user::look {

namespace {

constexpr int Samples = 4;               // per pixel along each axis
constexpr double HalfDiagonal = 0.70711; // of a pixel, a little more than sqrt(2) / 2

} // namespace

double SmoothShapes::Shape::distance2(double x, double y) const {
    if (isStroke) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey;
    }
    // A rounded rectangle is the rectangle inset by its radius, grown by the radius.
    const double cx = std::max(std::max(left + radius - x, x - (right - radius)), 0.0);
    const double cy = std::max(std::max(top + radius - y, y - (bottom - radius)), 0.0);
    return cx * cx + cy * cy;
}

bool SmoothShapes::Shape::covers(double x, double y) const {
    return distance2(x, y) <= reach() * reach();
}

SmoothShapes::Cover SmoothShapes::Shape::coverOf(int x, int y) const {
    if (!isStroke) {
        // Most pixels lie outside the rectangle, or inside it away from the round corners:
        // comparisons tell.
        if (x + 1 <= left || x >= right || y + 1 <= top || y >= bottom)
            return Cover::None;
        const bool acrossX = x >= left && x + 1 <= right;
        const bool acrossY = y >= top && y + 1 <= bottom;
        if ((acrossX && y >= top + radius && y + 1 <= bottom - radius) ||
            (acrossY && x >= left + radius && x + 1 <= right - radius))
            return Cover::Whole;
        if (!acrossX || !acrossY)
            return Cover::Part; // on a straight edge
    } else if (x + 1 <= std::min(x0, x1) - half || x >= std::max(x0, x1) + half ||
               y + 1 <= std::min(y0, y1) - half || y >= std::max(y0, y1) + half) {
        return Cover::None;
    }
    // Both kinds are convex: four covered corners mean a covered pixel.
    if (covers(x, y) && covers(x + 1, y) && covers(x, y + 1) && covers(x + 1, y + 1))
        return Cover::Whole;
    const double far = reach() + HalfDiagonal;
    return distance2(x + 0.5, y + 0.5) > far * far ? Cover::None : Cover::Part;
}

void SmoothShapes::grow(double left, double top, double right, double bottom) {
    m_left = std::min(m_left, left);
    m_top = std::min(m_top, top);
    m_right = std::max(m_right, right);
    m_bottom = std::max(m_bottom, bottom);
}

void SmoothShapes::roundRect(double left, double top, double right, double bottom, double radius,
                             COLORREF colour) {
    Shape s;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    s.radius = std::clamp(radius, 0.0, std::min(right - left, bottom - top) / 2);
    s.colour = colour;
    m_shapes.push_back(s);
    grow(left, top, right, bottom);
}

void SmoothShapes::disc(double x, double y, double diameter, COLORREF colour) {
    roundRect(x, y, x + diameter, y + diameter, diameter / 2, colour);
}

void SmoothShapes::stroke(double x0, double y0, double x1, double y1, double width,
                          COLORREF colour) {
    Shape s;
    s.isStroke = true;
    s.x0 = x0;
    s.y0 = y0;
    s.x1 = x1;
    s.y1 = y1;
    s.half = width / 2;
    s.colour = colour;
    m_shapes.push_back(s);
    grow(std::min(x0, x1) - s.half, std::min(y0, y1) - s.half, std::max(x0, x1) + s.half,
         std::max(y0, y1) + s.half);
}

void SmoothShapes::paint(HDC dc, COLORREF background) const {
    if (m_shapes.empty())
        return;
    const int left = static_cast<int>(std::floor(m_left));
    const int top = static_cast<int>(std::floor(m_top));
    const int right = static_cast<int>(std::ceil(m_right));
    const int bottom = static_cast<int>(std::ceil(m_bottom));
    std::vector<const Shape*> parts; // the shapes that cover part of the pixel, topmost first
    parts.reserve(m_shapes.size());
    for (int y = top; y < bottom; ++y) {
        int runStart = left;
        COLORREF runColour = 0;
        bool runShown = false;
        auto flush = [&](int end) {
            if (runShown && end > runStart)
                fillColour(dc, RECT{runStart, y, end, y + 1}, runColour);
        };
        for (int x = left; x < right; ++x) {
            // The topmost shape covering the whole pixel gives its colour, unless shapes above
            // it cover a part; only pixels on an edge are sampled.
            const Shape* whole = nullptr;
            parts.clear();
            for (auto it = m_shapes.rbegin(); it != m_shapes.rend() && !whole; ++it) {
                const Cover c = it->coverOf(x, y);
                if (c == Cover::Whole)
                    whole = &*it;
                else if (c == Cover::Part)
                    parts.push_back(&*it);
            }
            if (parts.empty()) {
                const bool shown = whole != nullptr;
                const COLORREF colour = shown ? whole->colour : 0;
                if (shown != runShown || (shown && colour != runColour)) {
                    flush(x);
                    runStart = x;
                    runShown = shown;
                    runColour = colour;
                }
                continue;
            }
            // Each sample takes the topmost of the shapes on this pixel's edge that covers it,
            // else the one covering the whole pixel below them, else the background.
            int r = 0, g = 0, b = 0, touched = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double px = x + (sx + 0.5) / Samples;
                    const double py = y + (sy + 0.5) / Samples;
                    COLORREF c = whole ? whole->colour : background;
                    bool hit = whole != nullptr;
                    for (const Shape* shape : parts) {
                        if (shape->covers(px, py)) {
                            c = shape->colour;
                            hit = true;
                            break;
                        }
                    }
                    touched += hit;
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                }
            }
            constexpr int n = Samples * Samples;
            const bool shown = touched > 0;
            const COLORREF colour =
                RGB(static_cast<BYTE>((r + n / 2) / n), static_cast<BYTE>((g + n / 2) / n),
                    static_cast<BYTE>((b + n / 2) / n));
            if (shown != runShown || (shown && colour != runColour)) {
                flush(x);
                runStart = x;
                runShown = shown;
                runColour = colour;
            }
        }
        flush(right);
    }
}

} // namespace user::look
