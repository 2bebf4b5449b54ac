// A grid of colour swatches, eight to a row: the colour dialog's basic and custom colours. The
// user picks one with the mouse, or moves through them with the arrow keys (Home and End go to
// the first and last, Space picks the current cell); each pick is told to the parent as WM_COMMAND
// with SwatchGrid::Picked. The picked swatch is outlined, and while the grid has the focus its
// current cell is ringed.
#pragma once

#include "platform/comdlg/colour/internal/ColourControl.h"

#include <span>
#include <vector>

namespace comdlg {

class SwatchGrid {
public:
    static constexpr char ClassName[] = "HlvryColourSwatches";
    static constexpr int Columns = 8;
    static constexpr WORD Picked = 1; // notification: the user chose a swatch
    static constexpr int None = -1;

    static bool ensureClass() { return ColourControlClass<SwatchGrid>::ensure(); }
    static SwatchGrid* of(HWND window) { return ColourControlClass<SwatchGrid>::of(window); }

    explicit SwatchGrid(HWND window) : m_window(window) {}

    // The colours, row by row; their count fixes the rows. Clears the selection.
    void setColours(std::span<const COLORREF> colours);
    void setColour(int index, COLORREF colour);
    const std::vector<COLORREF>& colours() const { return m_colours; }
    // The first swatch of that colour, or None.
    int find(COLORREF colour) const;

    int selected() const { return m_selected; }
    // Outlines `index` (None: no swatch) and makes it the current cell; no notification.
    void select(int index);
    // Where the swatch `index` is drawn, in client coordinates.
    RECT swatchRect(int index) const;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int rows() const { return (static_cast<int>(m_colours.size()) + Columns - 1) / Columns; }
    RECT cellRect(int index) const;
    int cellAt(int x, int y) const;
    void pick(int index); // select and notify
    void moveBy(int key);
    void paint(HDC dc) const;

    HWND m_window;
    std::vector<COLORREF> m_colours;
    int m_selected = None;
    int m_current = 0; // the keyboard's cell
};

} // namespace comdlg
