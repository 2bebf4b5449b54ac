// The lightness bar: the window holds the framed bar on its left and the pointer's lane on its
// right, with room above and below for the pointer at the ends. The gradient is painted into the
// canvas when the size or the hue and saturation change, and copied from there on every paint.
#include "platform/comdlg/colour/internal/LightnessBar.h"

#include "platform/comdlg/colour/internal/HslColour.h"
#include "platform/user/Painting.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/controls/internal/ControlLook.h"

#include <algorithm>

namespace comdlg {

namespace {

constexpr int PointerSize = 9; // the pointer's base at 96 DPI; its tip is half as far
constexpr int PointerGap = 2;  // between the bar and the pointer's tip, in border widths

int pointerSize() {
    // At 96 DPI the 9 stays 9; at 192 DPI 18 becomes 19, so that one middle row can lie on the
    // chosen lightness.
    return user::scaledToDpi(PointerSize, user::displayDpi()) | 1; // odd: symmetric
}

} // namespace

int LightnessBar::verticalMargin() {
    // Half the pointer and one pixel more, 5 at 96 DPI. The dialog makes the window taller by
    // twice this and barFrame takes it off again, so both must use this one value.
    return pointerSize() / 2 + 1;
}

RECT LightnessBar::barFrame() const {
    RECT client{};
    GetClientRect(m_window, &client);
    // At 96 DPI with a border of 1 the lane is 2 + 4 + 1 = 7 pixels wide.
    const int lane = PointerGap * borderWidth() + pointerSize() / 2 + 1;
    const int margin = verticalMargin();
    return RECT{0, margin, std::max<LONG>(0, client.right - lane),
                std::max<LONG>(margin, client.bottom - margin)};
}

RECT LightnessBar::inner() const {
    const RECT f = barFrame();
    const int b = borderWidth();
    // In a window too small for the frame the result is empty, never inverted, so the widths and
    // heights taken from it are at least 0.
    return RECT{f.left + b, f.top + b, std::max<LONG>(f.left + b, f.right - b),
                std::max<LONG>(f.top + b, f.bottom - b)};
}

// Does not notify the parent, so the dialog can set the bar without hearing back; takePoint and
// step notify for the user's own changes.
void LightnessBar::setColour(int hue, int sat, int lum) {
    m_hue = std::clamp(hue, 0, HslMax);
    m_sat = std::clamp(sat, 0, HslMax);
    m_lum = std::clamp(lum, 0, HslMax);
    InvalidateRect(m_window, nullptr, FALSE);
}

POINT LightnessBar::pointOf(int lum) const {
    const RECT r = inner();
    const int h = r.bottom - r.top;
    // Rounded to the nearest row, with lightness 0 on the last one: with h = 101, a lum of 120
    // lies 50 rows from the bottom.
    const int fromBottom = h <= 1 ? 0 : (std::clamp(lum, 0, HslMax) * (h - 1) + HslMid) / HslMax;
    return POINT{(r.left + r.right) / 2, r.top + (h - 1) - fromBottom};
}

void LightnessBar::takePoint(int y) {
    const RECT r = inner();
    const int h = r.bottom - r.top;
    const int row = std::clamp(y - static_cast<int>(r.top), 0, std::max(0, h - 1));
    // The inverse of pointOf: with h = 101, row 50 gives (12000 + 50) / 100 = 120. A bar this
    // short skips values, as the bottom two rows give 0 and 2; the arrow keys still reach 1.
    const int lum = h <= 1 ? 0 : ((h - 1 - row) * HslMax + (h - 1) / 2) / (h - 1);
    if (lum == m_lum)
        return;
    setColour(m_hue, m_sat, lum);
    // Comes after setColour because the dialog reads lum() when it handles the notification.
    notifyParent(m_window, Changed);
}

void LightnessBar::step(int by) {
    const int lum = std::clamp(m_lum + by, 0, HslMax);
    if (lum == m_lum)
        return;
    setColour(m_hue, m_sat, lum);
    notifyParent(m_window, Changed);
}

void LightnessBar::paint(HDC dc) {
    RECT client{};
    GetClientRect(m_window, &client);
    // The canvas and frame leave the margins and the lane bare, so without this the pointer's
    // earlier positions would stay visible.
    FillRect(dc, &client, backgroundBrush(m_window, dc));
    const RECT r = inner();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Kept out of the condition below so that it runs on every paint. A new canvas holds no
    // gradient even if hue and saturation are unchanged, while a change of lightness alone only
    // moves the pointer.
    const bool resized = m_canvas.resize(w, h);
    if (m_canvas.width() > 0 && (resized || m_paintedHue != m_hue || m_paintedSat != m_sat)) {
        for (int y = 0; y < h; ++y) {
            const int lum = h <= 1 ? 0 : ((h - 1 - y) * HslMax + (h - 1) / 2) / (h - 1);
            const std::uint32_t pixel = ColourCanvas::pixel(hslToRgb(Hsl{m_hue, m_sat, lum}));
            std::fill_n(m_canvas.row(y), w, pixel);
        }
        m_paintedHue = m_hue;
        m_paintedSat = m_sat;
    }
    m_canvas.copyTo(dc, r.left, r.top);
    const int b = borderWidth();
    const bool focused = GetFocus() == m_window;
    user::look::frame(dc, barFrame(), focused ? user::look::accent() : GetSysColor(COLOR_BTNSHADOW),
                      b);
    const int size = pointerSize();
    const POINT p = pointOf(m_lum);
    const RECT f = barFrame();
    user::look::arrow(dc, f.right + PointerGap * b + size / 2, p.y, size,
                      user::look::Direction::Left, GetSysColor(COLOR_BTNTEXT));
}

LRESULT LightnessBar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The drag sees each message first, and what it takes goes no further. Only y counts, so the
    // pointer's lane can be clicked as well as the bar.
    if (m_drag.handle(m_window, message, lParam,
                      [this](LPARAM at) { takePoint(GET_Y_LPARAM(at)); }))
        return 0;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_UP))
            step(1);
        else if (wParam == static_cast<WPARAM>(VK_DOWN))
            step(-1);
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog manager would use the arrow keys to move the focus, and
        // WM_KEYDOWN would not see them.
        return DLGC_WANTARROWS;
    default:
        return answerCommon(m_window, message, wParam, lParam, [this](HDC dc) { paint(dc); },
                            {WM_SETFOCUS, WM_KILLFOCUS});
    }
}

} // namespace comdlg
