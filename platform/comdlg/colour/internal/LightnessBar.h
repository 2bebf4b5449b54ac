// The colour dialog's lightness bar: the chosen hue and saturation from white at the top through
// the pure colour to black at the bottom, with a pointer beside it at the chosen lightness. A
// click or a drag moves the pointer, as do the Up and Down keys while it has the focus; each
// change is told to the parent as WM_COMMAND with LightnessBar::Changed.
#pragma once

#include "platform/comdlg/colour/internal/ColourCanvas.h"
#include "platform/comdlg/colour/internal/ColourControl.h"
#include "platform/comdlg/colour/internal/PointerDrag.h"

namespace comdlg {

class LightnessBar {
public:
    static constexpr char ClassName[] = "HlvryLightnessBar";
    static constexpr WORD Changed = 1; // notification: the user moved the pointer

    static bool ensureClass() { return ColourControlClass<LightnessBar>::ensure(); }
    static LightnessBar* of(HWND window) { return ColourControlClass<LightnessBar>::of(window); }
    // The room above and below the bar that the pointer needs at the ends, in pixels: a bar
    // window this much taller than a neighbour, and as much higher, lines up with it.
    static int verticalMargin();

    explicit LightnessBar(HWND window) : m_window(window) {}

    int lum() const { return m_lum; }
    // The colour the bar shows (hue and saturation) and the pointer's lightness; no notification.
    void setColour(int hue, int sat, int lum);
    // The client point in the bar that stands for this lightness.
    POINT pointOf(int lum) const;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    RECT barFrame() const; // the bar with its frame
    RECT inner() const;    // the gradient
    void takePoint(int y);
    void step(int by);
    void paint(HDC dc);

    HWND m_window;
    ColourCanvas m_canvas;
    int m_hue = 0;
    int m_sat = 0;
    int m_lum = 0;
    int m_paintedHue = -1; // what the canvas holds
    int m_paintedSat = -1;
    PointerDrag m_drag;
};

} // namespace comdlg
