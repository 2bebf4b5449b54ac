// The colour dialog's spectrum: hue from left (red) to right, saturation from the top (full)
// down to grey, all at the middle lightness, with a cross-hair on the chosen hue and saturation.
// A click or a drag moves the cross-hair, as do the arrow keys while it has the focus; each
// change is told to the parent as WM_COMMAND with ColourSpectrum::Changed.
#pragma once

#include "platform/comdlg/colour/internal/ColourCanvas.h"
#include "platform/comdlg/colour/internal/ColourControl.h"
#include "platform/comdlg/colour/internal/PointerDrag.h"

namespace comdlg {

class ColourSpectrum {
public:
    static constexpr char ClassName[] = "HlvryColourSpectrum";
    static constexpr WORD Changed = 1; // notification: the user moved the cross-hair

    static bool ensureClass() { return ColourControlClass<ColourSpectrum>::ensure(); }
    static ColourSpectrum* of(HWND window) {
        return ColourControlClass<ColourSpectrum>::of(window);
    }

    explicit ColourSpectrum(HWND window) : m_window(window) {}

    int hue() const { return m_hue; }
    int sat() const { return m_sat; }
    // Moves the cross-hair (values clamped to the scale); no notification.
    void setHueSat(int hue, int sat);
    // The client point that stands for this hue and saturation.
    POINT pointOf(int hue, int sat) const;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    RECT inner() const; // the gradient, inside the frame
    void takePoint(int x, int y);
    void step(int key);
    void paint(HDC dc);

    HWND m_window;
    ColourCanvas m_canvas;
    int m_hue = 0;
    int m_sat = 0;
    PointerDrag m_drag;
};

} // namespace comdlg
