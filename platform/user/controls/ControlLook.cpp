// The flat look: light faces with rounded corners, one-pixel outlines of the shadow colour, the
// accent colour for focus, defaults and checked marks (a check box or radio button filled with
// the accent and a white mark). Round and slanted edges are smoothed by SmoothShapes over the
// background the caller names; rectangles are plain fills.
#include "platform/user/controls/internal/ControlLook.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/GdiObject.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/SmoothShapes.h"
#include "platform/user/internal/UiFont.h"

#include <algorithm>
#include <cmath>

namespace user::look {

namespace {

// Base sizes at 96 DPI.
constexpr int CheckBoxSide = 13;
constexpr int LabelGap = 5;
constexpr int CornerRadius = 3;

// Right and bottom are exclusive, so boxes that share a coordinate touch without overlapping.
void fillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    fillColour(dc, RECT{left, top, right, bottom}, colour);
}

// How much lighter than the shadow colour some lines and faces are (percent of the face or
// window colour mixed in).
constexpr int GroupFade = 35;
constexpr int RestingFace = 55;    // a push button at rest: between the face and the window colour
constexpr int PressedFace = 22;    // pressed: towards the shadow colour
constexpr int DisabledLine = 50;   // outlines of a disabled control
constexpr int PressedBox = 12;     // a pressed check box or radio button darkens this much
constexpr int DisabledAccent = 55; // a disabled checked mark fades to the face

// Disabled is tested first: a disabled control gets the shadow colour even when its state still
// says focused.
COLORREF outline(const ControlState& s) {
    if (!s.enabled)
        return GetSysColor(COLOR_BTNSHADOW);
    return s.focused ? accent() : GetSysColor(COLOR_BTNSHADOW);
}

} // namespace

// GetSysColorBrush lends a brush the system owns, so nothing is deleted here, unlike in
// fillColour.
void fillSystem(HDC dc, const RECT& r, int sysColour) {
    FillRect(dc, &r, GetSysColorBrush(sysColour));
}

void fillColour(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    // The brush was made for this one fill; without the delete each call would leak a GDI object.
    DeleteObject(brush);
}

// The frame lies wholly inside r. The top and bottom bars take the full width and the sides fit
// between them, so corners are not painted twice. For a 10 by 8 rectangle at the origin and
// thickness 1, the bars fill rows 0 and 7 and the sides rows 1 to 6.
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

void pushButton(HDC dc, const RECT& r, const ControlState& s, int border) {
    pushButtonOver(dc, r, s, border, GetSysColor(COLOR_BTNFACE));
}

// Focus doubles the line inwards, since frame draws inside r; the outer edge stays where it was.
void fieldFrame(HDC dc, const RECT& r, const ControlState& s, int border) {
    frame(dc, r, outline(s), s.enabled && s.focused ? 2 * border : border);
}

void checkBox(HDC dc, int x, int y, int size, unsigned check, const ControlState& s, int border) {
    checkBoxOver(dc, x, y, size, check, s, border, GetSysColor(COLOR_BTNFACE));
}

void radioButton(HDC dc, int x, int y, int size, bool checked, const ControlState& s, int border) {
    radioButtonOver(dc, x, y, size, checked, s, border, GetSysColor(COLOR_BTNFACE));
}

// The top line sits at half the caption's height, so it meets the middle of the text: r.top 10 and
// captionHeight 15 put it at 17. The span from gapLeft to gapRight is left open for the caption.
void groupFrame(HDC dc, const RECT& r, int captionHeight, int gapLeft, int gapRight, int border) {
    const COLORREF line = mix(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GroupFade);
    const int top = r.top + captionHeight / 2;
    // The max here and the min on the next line stop a piece from running backwards when the gap
    // reaches past the frame: with r.left 0 and gapLeft -3 the left piece is 0 wide.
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

// Draws the mark as size + 1 columns, each one pixel wide and thickness high. With size 9 the knee
// is at 3, and dy goes from 4 at the left edge to 7 at the knee and back up to 0 at the right end.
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

// The point x, y is the middle of the base, and the tip lies size / 2 pixels away in the given
// direction.
void arrow(HDC dc, int x, int y, int size, Direction to, COLORREF colour) {
    // Lines across the arrow from its base to its tip, each one pixel shorter at both ends.
    const int half = size / 2;
    for (int i = 0; i <= half; ++i) {
        // The line covers 2 * (half - i) + 1 pixels, an odd number, so it stays centred. With size
        // 8, half is 4: the base runs from -4 up to but not including 5, nine pixels, and the tip
        // is one pixel.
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

// Blends each channel separately; 0 gives a and 100 gives b. The percentage must stay within that
// range or a channel can leave the range of a BYTE. Adding 50 before the division rounds to
// nearest: 0 and 255 at 50 percent give 12800 / 100 = 128.
COLORREF mix(COLORREF a, COLORREF b, int percentOfB) {
    auto channel = [&](BYTE ca, BYTE cb) {
        return static_cast<BYTE>((ca * (100 - percentOfB) + cb * percentOfB + 50) / 100);
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

int checkBoxSide(int dpi) {
    return scaledToDpi(CheckBoxSide, dpi);
}

int labelGap(int dpi) {
    return scaledToDpi(LabelGap, dpi);
}

int cornerRadius(int dpi) {
    return scaledToDpi(CornerRadius, dpi);
}

// The outline is what remains visible of a rounded rectangle in the line colour after a smaller
// one in the face colour is laid over it. The states are tested in the order disabled, pressed,
// hot, so a pressed button under the mouse looks pressed.
void pushButtonOver(HDC dc, const RECT& r, const ControlState& s, int border, COLORREF background) {
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF face = mix(faceColour, GetSysColor(COLOR_WINDOW), RestingFace);
    COLORREF line = shadow;
    if (!s.enabled) {
        face = faceColour;
        line = mix(shadow, faceColour, DisabledLine);
    } else if (s.pressed) {
        face = mix(faceColour, shadow, PressedFace);
    } else if (s.hot) {
        face = GetSysColor(COLOR_WINDOW);
    }
    // The default button has an accent outline; the focused one a second, inner accent line.
    int thickness = border;
    if (s.enabled && (s.isDefault || s.focused))
        line = accent();
    // The second accent line is simply the same outline at twice the thickness, taken from the
    // face and not added outside r.
    if (s.enabled && s.focused)
        thickness = 2 * border;
    const double radius = 1.5 * border + 1;
    SmoothShapes shapes;
    shapes.roundRect(r.left, r.top, r.right, r.bottom, radius, line);
    // The inner radius shrinks by the thickness so both curves keep the same centre. With border 1
    // the outer radius is 2.5 and the inner 1.5, or 0.5 when focused; with border 3 and focus 5.5
    // - 6 would be negative, hence the max.
    shapes.roundRect(r.left + thickness, r.top + thickness, r.right - thickness,
                     r.bottom - thickness, std::max(0.0, radius - thickness), face);
    // The smoothed corners are blended with this colour, so it has to match what surrounds the
    // button or the corners show a fringe.
    shapes.paint(dc, background);
}

// For check, 0 is an empty box, 1 a tick and 2 a dash; another non-zero value gets the accent fill
// without a mark.
void checkBoxOver(HDC dc, int x, int y, int size, unsigned check, const ControlState& s, int border,
                  COLORREF background) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const bool marked = check != 0;
    COLORREF line = s.focused && s.enabled ? accent() : GetSysColor(COLOR_BTNSHADOW);
    COLORREF inside = window;
    COLORREF ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (marked) {
        line = inside = accent();
    }
    // This comes after the marked colours are set because it replaces both of them, and focus no
    // longer shows.
    if (!s.enabled) {
        line = mix(GetSysColor(COLOR_BTNSHADOW), faceColour, DisabledLine);
        inside = marked ? mix(accent(), faceColour, DisabledAccent) : faceColour;
    } else if (s.pressed) {
        // Darkens whichever fill was chosen above, window colour or accent. A marked box takes its
        // outline along, so no brighter rim is left around the fill.
        inside = mix(inside, GetSysColor(COLOR_BTNTEXT), PressedBox);
        if (marked)
            line = inside;
    }
    // Sizes below 12 keep a radius of 2; a box of 13 gets about 2.17.
    const double radius = std::max(2.0, size / 6.0);
    SmoothShapes shapes;
    shapes.roundRect(x, y, x + size, y + size, radius, line);
    shapes.roundRect(x + border, y + border, x + size - border, y + size - border,
                     std::max(0.0, radius - border), inside);
    // The pen grows with the box but stays at least 1.5 wide: a box of 13 gets about 1.73.
    const double pen = std::max(1.5, size / 7.5);
    if (check == 1) {
        // A tick: down from the left third to the bottom middle, then up to the top right.
        shapes.stroke(x + size * 0.26, y + size * 0.52, x + size * 0.43, y + size * 0.69, pen, ink);
        // Starts at the point where the first stroke ended, so the two join at the knee. The
        // points are fractions of size; for a box of 13 at the origin this line runs from about
        // (5.6, 9.0) to (9.75, 4.2).
        shapes.stroke(x + size * 0.43, y + size * 0.69, x + size * 0.75, y + size * 0.32, pen, ink);
    } else if (check == 2) {
        shapes.stroke(x + size * 0.28, y + size * 0.5, x + size * 0.72, y + size * 0.5, pen, ink);
    }
    shapes.paint(dc, background);
}

// Follows the same colour rules as checkBoxOver, with two discs in place of the rounded
// rectangles. A disc is given by the corner of its bounding square and its diameter, so the inner
// one moves in by border and loses twice that in size.
void radioButtonOver(HDC dc, int x, int y, int size, bool checked, const ControlState& s,
                     int border, COLORREF background) {
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    COLORREF line = s.focused && s.enabled ? accent() : GetSysColor(COLOR_BTNSHADOW);
    COLORREF inside = GetSysColor(COLOR_WINDOW);
    if (checked)
        line = inside = accent();
    if (!s.enabled) {
        line = mix(GetSysColor(COLOR_BTNSHADOW), faceColour, DisabledLine);
        inside = checked ? mix(accent(), faceColour, DisabledAccent) : faceColour;
    } else if (s.pressed) {
        inside = mix(inside, GetSysColor(COLOR_BTNTEXT), PressedBox);
        if (checked)
            line = inside;
    }
    SmoothShapes shapes;
    shapes.disc(x, y, size, line);
    shapes.disc(x + border, y + border, size - 2.0 * border, inside);
    if (checked) {
        // Half of what the dot leaves free goes on each side to centre it: with size 13 the dot is
        // 5.2 wide and starts 3.9 in.
        const double dot = size * 0.4;
        shapes.disc(x + (size - dot) / 2, y + (size - dot) / 2, dot,
                    GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    shapes.paint(dc, background);
}

// The line is 2 * border thick, dark first and light after it, measured from r.top or r.left; the
// opposite edge of r does not limit the thickness.
void etchedLine(HDC dc, const RECT& r, bool horizontal, int border) {
    const COLORREF dark = mix(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GroupFade);
    const COLORREF light = GetSysColor(COLOR_WINDOW);
    if (horizontal) {
        fillBox(dc, r.left, r.top, r.right, r.top + border, dark);
        fillBox(dc, r.left, r.top + border, r.right, r.top + 2 * border, light);
    } else {
        fillBox(dc, r.left, r.top, r.left + border, r.bottom, dark);
        fillBox(dc, r.left + border, r.top, r.left + 2 * border, r.bottom, light);
    }
}

// The light frame is shifted by border to the right and down, and the dark one is drawn second.
// The two cross near the top right and bottom left corners, where this order lets the dark line
// win.
void etchedFrame(HDC dc, const RECT& r, int border) {
    frame(dc, RECT{r.left + border, r.top + border, r.right, r.bottom}, GetSysColor(COLOR_WINDOW),
          border);
    frame(dc, RECT{r.left, r.top, r.right - border, r.bottom - border},
          mix(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GroupFade), border);
}

} // namespace user::look
