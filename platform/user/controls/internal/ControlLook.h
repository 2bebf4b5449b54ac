// The one flat look of the window system's own widgets: menus, buttons, check boxes, radio
// buttons, fields, group frames and arrows are drawn here, in the system colours
// (GetSysColor) and at sizes the caller has already scaled to the display's DPI, so that every
// control looks alike and a change of look is made in one place. Everything draws with plain
// fills into the DC, clipped as the DC is.
#pragma once

#include "platform/kernel/Types.h"

namespace user::look {

// What state a control is drawn in.
struct ControlState {
    bool enabled = true;
    bool focused = false;   // has the keyboard focus: an accent outline
    bool pressed = false;   // held down by the mouse or the space bar
    bool hot = false;       // the pointer is over it
    bool isDefault = false; // the default push button: accent frame
};

enum class Direction { Up, Down, Left, Right };

// A solid rectangle of a system colour (COLOR_...) or of any colour.
void fillSystem(HDC dc, const RECT& r, int sysColour);
void fillColour(HDC dc, const RECT& r, COLORREF colour);
// A frame `thickness` pixels wide just inside `r`.
void frame(HDC dc, const RECT& r, COLORREF colour, int thickness);

// The accent colour (selection, focus, the default button).
COLORREF accent();
// Text colour for a control's label in this state.
COLORREF labelColour(const ControlState& s);

// A push button's face and frame in `r`.
void pushButton(HDC dc, const RECT& r, const ControlState& s, int border);
// A text field's frame inside `r`; the inside is left to the caller.
void fieldFrame(HDC dc, const RECT& r, const ControlState& s, int border);
// A check box square of side `size` at (x, y): checked 1, indeterminate 2, else 0.
void checkBox(HDC dc, int x, int y, int size, unsigned check, const ControlState& s, int border);
// A radio button circle of diameter `size` at (x, y).
void radioButton(HDC dc, int x, int y, int size, bool checked, const ControlState& s, int border);
// A group box's frame in `r`, its top line at r.top + captionHeight / 2 and broken between
// gapLeft and gapRight for the caption.
void groupFrame(HDC dc, const RECT& r, int captionHeight, int gapLeft, int gapRight, int border);
// A sunken outline one `border` wide (static controls with SS_SUNKEN).
void sunkenFrame(HDC dc, const RECT& r, int border);
// The outline of the keyboard focus inside `r`.
void focusRing(HDC dc, const RECT& r, int border);

// A tick in a box of `size` pixels with its top left at (x, y), `thickness` pixels thick.
void tick(HDC dc, int x, int y, int size, int thickness, COLORREF colour);
// A solid triangle pointing `to`: its base `size` pixels long (odd sizes are symmetric) is
// centred on (x, y), its tip size / 2 pixels away.
void arrow(HDC dc, int x, int y, int size, Direction to, COLORREF colour);

// The same controls drawn with smooth round edges over `background`, the colour that lies
// beneath them (what the parent's WM_CTLCOLOR brush paints). The calls above draw over the
// button face.
void pushButtonOver(HDC dc, const RECT& r, const ControlState& s, int border, COLORREF background);
void checkBoxOver(HDC dc, int x, int y, int size, unsigned check, const ControlState& s, int border,
                  COLORREF background);
void radioButtonOver(HDC dc, int x, int y, int size, bool checked, const ControlState& s,
                     int border, COLORREF background);
// An etched line (a shadow line with a light one below or right of it) across `r`, or an
// etched frame just inside it.
void etchedLine(HDC dc, const RECT& r, bool horizontal, int border);
void etchedFrame(HDC dc, const RECT& r, int border);

// `b` blended into `a`: 0 gives a, 100 gives b.
COLORREF mix(COLORREF a, COLORREF b, int percentOfB);

// Sizes at `dpi`: the side of a check box and of a radio button, the space between the box and
// its label, and the corner radius of a push button.
int checkBoxSide(int dpi);
int labelGap(int dpi);
int cornerRadius(int dpi);

} // namespace user::look
