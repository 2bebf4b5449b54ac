// The flat look: light faces, one-pixel outlines of the shadow colour, the accent colour for
// focus, defaults and checked marks. Shapes are made of fills, rows of pixels for the round
// and slanted ones.
#include "platform/user/internal/ControlLook.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/WindowStyles.h"

#include <algorithm>
#include <cmath>

namespace user::look {

namespace {

void fillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    fillColour(dc, RECT{left, top, right, bottom}, colour);
}

// A filled disc of diameter `size` at (x, y), row by row.
void disc(HDC dc, int x, int y, int size, COLORREF colour) {
    // Each row is measured at its centre, half a pixel down. For size 4, r is 2: row 0 has dy -1.5
    // and half about 1.32, giving columns 1 to 2, and row 1 has dy -0.5 and half about 1.94,
    // giving all four columns.
    const double r = size / 2.0;
    for (int row = 0; row < size; ++row) {
        const double dy = row + 0.5 - r;
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        const int left = static_cast<int>(std::lround(r - half));
        const int right = static_cast<int>(std::lround(r + half));
        if (right > left)
            fillBox(dc, x + left, y + row, x + right, y + row + 1, colour);
    }
}

// Disabled is tested first, so a disabled control keeps the shadow colour even if its state still
// says focused.
COLORREF outline(const ControlState& s) {
    if (!s.enabled)
        return GetSysColor(COLOR_BTNSHADOW);
    return s.focused ? accent() : GetSysColor(COLOR_BTNSHADOW);
}

} // namespace

void fillSystem(HDC dc, const RECT& r, int sysColour) {
    FillRect(dc, &r, GetSysColorBrush(sysColour));
}

void fillColour(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The outline lies inside the rectangle. Top and bottom run the full width and the sides fit
// between them, so no corner is painted twice; right and bottom are exclusive edges.
void frame(HDC dc, const RECT& r, COLORREF colour, int thickness) {
    fillBox(dc, r.left, r.top, r.right, r.top + thickness, colour);
    fillBox(dc, r.left, r.bottom - thickness, r.right, r.bottom, colour);
    fillBox(dc, r.left, r.top + thickness, r.left + thickness, r.bottom - thickness, colour);
    fillBox(dc, r.right - thickness, r.top + thickness, r.right, r.bottom - thickness, colour);
}

COLORREF accent() {
    return GetSysColor(COLOR_HIGHLIGHT);
}

COLORREF labelColour(const ControlState& s) {
    return GetSysColor(s.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

// Pressed wins over hot, and a disabled button shows neither. The frame must follow the face,
// which fills the whole rectangle; default or focused buttons get it twice as thick, growing
// inwards.
void pushButton(HDC dc, const RECT& r, const ControlState& s, int border) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (s.enabled && s.pressed)
        face = GetSysColor(COLOR_BTNSHADOW);
    else if (s.enabled && s.hot)
        face = GetSysColor(COLOR_WINDOW);
    fillColour(dc, r, face);
    const bool strong = s.enabled && (s.isDefault || s.focused);
    frame(dc, r, strong ? accent() : GetSysColor(COLOR_BTNSHADOW), strong ? 2 * border : border);
}

void fieldFrame(HDC dc, const RECT& r, const ControlState& s, int border) {
    frame(dc, r, outline(s), s.enabled && s.focused ? 2 * border : border);
}

// The check value follows the BST_ numbers: 0 is empty, 1 draws a tick, 2 a bar. Another nonzero
// value would be filled as marked but get no sign.
void checkBox(HDC dc, int x, int y, int size, unsigned check, const ControlState& s, int border) {
    const RECT box{x, y, x + size, y + size};
    const bool marked = check != 0;
    const COLORREF fillWith = !s.enabled ? GetSysColor(COLOR_BTNFACE)
                              : marked   ? accent()
                                         : GetSysColor(COLOR_WINDOW);
    fillColour(dc, box, fillWith);
    if (!marked || !s.enabled)
        frame(dc, box, outline(s), border);
    const COLORREF ink = s.enabled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (check == 1) {
        // A box of 13 has inset 2, so its tick gets size 9 and thickness 1.
        const int inset = std::max(2, size / 5);
        tick(dc, x + inset, y + inset - 1, size - 2 * inset, std::max(1, size / 8), ink);
    } else if (check == 2) {
        const int inset = std::max(2, size / 4);
        const int mid = y + size / 2;
        const int t = std::max(1, size / 8);
        // The added t == 1 takes back the extra row above the middle when the bar is thinnest. For
        // size 13, t is 1 and the bar is one row at mid; for size 16, t is 2 and it covers three
        // rows, from mid - 2 to mid.
        fillBox(dc, x + inset, mid - t / 2 - 1 + (t == 1), x + size - inset, mid + (t + 1) / 2,
                ink);
    }
    // A marked box is already filled with the accent colour, in which an accent outline would not
    // show, so focus is drawn in the text colour.
    if (s.enabled && s.focused && marked)
        frame(dc, box, GetSysColor(COLOR_BTNTEXT), border);
}

// The ring is what remains of the outer disc after a smaller one is painted over it, so the order
// of the discs matters.
void radioButton(HDC dc, int x, int y, int size, bool checked, const ControlState& s, int border) {
    disc(dc, x, y, size, outline(s));
    const int inner = size - 2 * border;
    disc(dc, x + border, y + border, inner,
         s.enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    if (checked) {
        // For size 13 the dot is 6 wide and starts 3 pixels in.
        const int dot = std::max(2, size / 2);
        disc(dc, x + (size - dot) / 2, y + (size - dot) / 2, dot,
             s.enabled ? accent() : GetSysColor(COLOR_GRAYTEXT));
    }
}

// The top line runs through the middle of the caption's height and is left open between gapLeft
// and gapRight, which are x positions like those of the rectangle, not widths.
void groupFrame(HDC dc, const RECT& r, int captionHeight, int gapLeft, int gapRight, int border) {
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    const int top = r.top + captionHeight / 2;
    // The limits keep a gap that reaches past either side from turning a piece of the line inside
    // out; that piece then has zero width.
    fillBox(dc, r.left, top, std::max(r.left, gapLeft), top + border, line);
    fillBox(dc, std::min(r.right, gapRight), top, r.right, top + border, line);
    fillBox(dc, r.left, r.bottom - border, r.right, r.bottom, line);
    fillBox(dc, r.left, top, r.left + border, r.bottom, line);
    fillBox(dc, r.right - border, top, r.right, r.bottom, line);
}

void sunkenFrame(HDC dc, const RECT& r, int border) {
    frame(dc, r, GetSysColor(COLOR_BTNSHADOW), border);
}

void focusRing(HDC dc, const RECT& r, int border) {
    frame(dc, r, accent(), border);
}

// For size 9 the knee is at column 3: dy goes from 4 at the left edge down to 7 at the knee, then
// up to 0 at column 9. Both end columns are drawn, so the mark is size + 1 pixels wide.
void tick(HDC dc, int x, int y, int size, int thickness, COLORREF colour) {
    const int knee = size / 3;
    for (int i = 0; i <= size; ++i) {
        // Down from the left edge to the knee, then up to the top right.
        const int dy =
            i <= knee ? size / 2 + i
                      : size / 2 + knee - (i - knee) * (size / 2 + knee) / std::max(1, size - knee);
        fillBox(dc, x + i, y + dy, x + i + 1, y + dy + thickness, colour);
    }
}

void arrow(HDC dc, int x, int y, int size, Direction to, COLORREF colour) {
    // Lines across the arrow from its base to its tip, each one pixel shorter at both ends.
    const int half = size / 2;
    // (x, y) is the middle of the base, and the tip lies half pixels away. For size 7 the lines
    // are 7, 5, 3 and 1 pixels long; an even size 8 gives a base of 9, as each line has an odd
    // length.
    for (int i = 0; i <= half; ++i) {
        const int from = -(half - i), till = half - i + 1;
        switch (to) {
        case Direction::Up:
            fillBox(dc, x + from, y - i, x + till, y - i + 1, colour);
            break;
        case Direction::Down:
            fillBox(dc, x + from, y + i, x + till, y + i + 1, colour);
            break;
        case Direction::Left:
            fillBox(dc, x - i, y + from, x - i + 1, y + till, colour);
            break;
        case Direction::Right:
            fillBox(dc, x + i, y + from, x + i + 1, y + till, colour);
            break;
        }
    }
}

} // namespace user::look
