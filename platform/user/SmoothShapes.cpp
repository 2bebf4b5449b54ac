// Anti-aliased shapes by supersampling over a known background colour.
#include "platform/user/internal/SmoothShapes.h"

#include "platform/user/internal/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace user::look {

namespace {

constexpr int Samples = 4; // per pixel along each axis

} // namespace

bool SmoothShapes::Shape::covers(double x, double y) const {
    if (isStroke) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= half * half;
    }
    if (x < left || x >= right || y < top || y >= bottom)
        return false;
    const double cx = std::max({left + radius - x, 0.0, x - (right - radius)});
    const double cy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
    return cx * cx + cy * cy <= radius * radius;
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
    for (int y = top; y < bottom; ++y) {
        int runStart = left;
        COLORREF runColour = 0;
        bool runShown = false;
        auto flush = [&](int end) {
            if (runShown && end > runStart)
                fillColour(dc, RECT{runStart, y, end, y + 1}, runColour);
        };
        for (int x = left; x < right; ++x) {
            int r = 0, g = 0, b = 0, touched = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double px = x + (sx + 0.5) / Samples;
                    const double py = y + (sy + 0.5) / Samples;
                    COLORREF c = background;
                    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
                        if (it->covers(px, py)) {
                            c = it->colour;
                            ++touched;
                            break;
                        }
                    }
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
