// A framed patch of one colour: the colour dialog's sample of the colour being chosen.
#pragma once

#include "platform/comdlg/colour/internal/ColourControl.h"

namespace comdlg {

class ColourSample {
public:
    static constexpr char ClassName[] = "HlvryColourSample";

    static bool ensureClass() { return ColourControlClass<ColourSample>::ensure(); }
    static ColourSample* of(HWND window) { return ColourControlClass<ColourSample>::of(window); }

    explicit ColourSample(HWND window) : m_window(window) {}

    COLORREF colour() const { return m_colour; }
    void setColour(COLORREF colour);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND m_window;
    COLORREF m_colour = 0;
};

} // namespace comdlg
