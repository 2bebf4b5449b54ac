// The spectrum: a frame one border wide, the gradient inside it (painted into the canvas when
// the size changes, and copied from there on every paint), the cross-hair drawn over it. Hue
// runs over the columns and saturation over the rows, the ends of the scale on the first and
// last pixel, so every value can be reached with the mouse at any size.
#include "platform/comdlg/colour/internal/ColourSpectrum.h"

#include "platform/comdlg/colour/internal/HslColour.h"
#include "platform/user/Painting.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/controls/internal/ControlLook.h"

#include <algorithm>

namespace comdlg {

namespace {

constexpr int HueTop = HslMax - 1; // the hue scale wraps: 240 is red again
// The cross-hair's arms in border widths: their length, thickness and gap around the centre.
constexpr int ArmLength = 5;
constexpr int ArmThickness = 2;
constexpr int ArmGap = 3;

// Position `i` of `count` pixels on a scale from 0 to `top`, and back, rounded.
int valueAt(int i, int count, int top) {
    return count <= 1 ? 0 : (i * top + (count - 1) / 2) / (count - 1);
}
int positionOf(int value, int count, int top) {
    return count <= 1 ? 0 : (value * (count - 1) + top / 2) / top;
}

void fillClipped(HDC dc, RECT r, const RECT& clip, COLORREF colour) {
    r.left = std::max(r.left, clip.left);
    r.top = std::max(r.top, clip.top);
    r.right = std::min(r.right, clip.right);
    r.bottom = std::min(r.bottom, clip.bottom);
    if (r.left < r.right && r.top < r.bottom)
        user::look::fillColour(dc, r, colour);
}

} // namespace

RECT ColourSpectrum::inner() const {
    RECT client{};
    GetClientRect(m_window, &client);
    const int b = borderWidth();
    return RECT{b, b, std::max<LONG>(b, client.right - b), std::max<LONG>(b, client.bottom - b)};
}

void ColourSpectrum::setHueSat(int hue, int sat) {
    m_hue = std::clamp(hue, 0, HueTop);
    m_sat = std::clamp(sat, 0, HslMax);
    InvalidateRect(m_window, nullptr, FALSE);
}

POINT ColourSpectrum::pointOf(int hue, int sat) const {
    const RECT r = inner();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    return POINT{r.left + positionOf(std::clamp(hue, 0, HueTop), w, HueTop),
                 r.top + (h - 1) - positionOf(std::clamp(sat, 0, HslMax), h, HslMax)};
}

void ColourSpectrum::takePoint(int x, int y) {
    const RECT r = inner();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int column = std::clamp(x - static_cast<int>(r.left), 0, std::max(0, w - 1));
    const int row = std::clamp(y - static_cast<int>(r.top), 0, std::max(0, h - 1));
    const int hue = valueAt(column, w, HueTop);
    const int sat = valueAt(h - 1 - row, h, HslMax);
    if (hue == m_hue && sat == m_sat)
        return;
    setHueSat(hue, sat);
    notifyParent(m_window, Changed);
}

void ColourSpectrum::step(int key) {
    int hue = m_hue;
    int sat = m_sat;
    switch (key) {
    case VK_LEFT:
        --hue;
        break;
    case VK_RIGHT:
        ++hue;
        break;
    case VK_UP:
        ++sat;
        break;
    case VK_DOWN:
        --sat;
        break;
    default:
        return;
    }
    hue = std::clamp(hue, 0, HueTop);
    sat = std::clamp(sat, 0, HslMax);
    if (hue == m_hue && sat == m_sat)
        return;
    setHueSat(hue, sat);
    notifyParent(m_window, Changed);
}

void ColourSpectrum::paint(HDC dc) {
    RECT client{};
    GetClientRect(m_window, &client);
    const RECT r = inner();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (m_canvas.resize(w, h) && m_canvas.width() > 0) {
        // Each column's hue once, then every row mixes its saturation with it.
        for (int y = 0; y < h; ++y) {
            const int sat = valueAt(h - 1 - y, h, HslMax);
            std::uint32_t* row = m_canvas.row(y);
            for (int x = 0; x < w; ++x)
                row[x] = ColourCanvas::pixel(hslToRgb(Hsl{valueAt(x, w, HueTop), sat, HslMid}));
        }
    }
    m_canvas.copyTo(dc, r.left, r.top);
    const int b = borderWidth();
    const bool focused = GetFocus() == m_window;
    user::look::frame(dc, client, focused ? user::look::accent() : GetSysColor(COLOR_BTNSHADOW), b);

    const POINT p = pointOf(m_hue, m_sat);
    const COLORREF ink = RGB(0, 0, 0);
    const int gap = ArmGap * b;
    const int length = ArmLength * b;
    const int half = ArmThickness * b / 2;
    const int thick = ArmThickness * b;
    const LONG cx = p.x;
    const LONG cy = p.y;
    fillClipped(dc, RECT{cx - gap - length, cy - half, cx - gap, cy - half + thick}, r, ink);
    fillClipped(dc, RECT{cx + gap + 1, cy - half, cx + gap + 1 + length, cy - half + thick}, r,
                ink);
    fillClipped(dc, RECT{cx - half, cy - gap - length, cx - half + thick, cy - gap}, r, ink);
    fillClipped(dc, RECT{cx - half, cy + gap + 1, cx - half + thick, cy + gap + 1 + length}, r,
                ink);
}

LRESULT ColourSpectrum::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_drag.handle(m_window, message, lParam,
                      [this](LPARAM at) { takePoint(GET_X_LPARAM(at), GET_Y_LPARAM(at)); }))
        return 0;
    switch (message) {
    case WM_KEYDOWN:
        step(static_cast<int>(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return answerCommon(m_window, message, wParam, lParam, [this](HDC dc) { paint(dc); },
                            {WM_SETFOCUS, WM_KILLFOCUS});
    }
}

} // namespace comdlg
