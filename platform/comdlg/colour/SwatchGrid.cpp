// The swatch grid: the client area is cut into equal cells; each cell holds its swatch inset by
// a margin in which the selection outline and the focus ring are drawn, so that neither hides
// a neighbour. Painting fills the background from the parent's brush, then draws every cell.
#include "platform/comdlg/colour/internal/SwatchGrid.h"

#include "platform/user/Capture.h"
#include "platform/user/Painting.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/controls/internal/ControlLook.h"

#include <algorithm>

namespace comdlg {

namespace {

// Distances from a cell's edge, in border widths: the focus ring, then the selection outline,
// then a gap of background, then the swatch with its own outline.
constexpr int FocusInset = 0;
constexpr int SelectionInset = 1;
constexpr int SelectionWidth = 2;
// With the focus ring in width 0 and the selection outline in widths 1 and 2, an inset of 4 leaves
// width 3 as the gap. Changing one of these distances means checking the others.
constexpr int SwatchInset = 4;

RECT inset(RECT r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

// The colours are copied, and the parent is not notified. Both indices are reset because an index
// into the old list could lie past the end of a shorter new one.
void SwatchGrid::setColours(std::span<const COLORREF> colours) {
    m_colours.assign(colours.begin(), colours.end());
    m_selected = None;
    m_current = 0;
    InvalidateRect(m_window, nullptr, FALSE);
}

void SwatchGrid::setColour(int index, COLORREF colour) {
    // An index outside the list, None included, is ignored.
    if (index < 0 || index >= static_cast<int>(m_colours.size()))
        return;
    m_colours[static_cast<std::size_t>(index)] = colour;
    const RECT cell = cellRect(index);
    // One cell is enough here: the count, and so the row layout, is unchanged.
    InvalidateRect(m_window, &cell, FALSE);
}

// Compares whole COLORREF values, so only an exact match counts; of duplicates the lowest index is
// returned.
int SwatchGrid::find(COLORREF colour) const {
    const auto at = std::find(m_colours.begin(), m_colours.end(), colour);
    return at == m_colours.end() ? None : static_cast<int>(at - m_colours.begin());
}

// An index outside the list counts as None. None removes the outline but leaves m_current alone,
// so the keyboard carries on from the cell it had reached.
void SwatchGrid::select(int index) {
    if (index < None || index >= static_cast<int>(m_colours.size()))
        index = None;
    m_selected = index;
    if (index != None)
        m_current = index;
    InvalidateRect(m_window, nullptr, FALSE);
}

RECT SwatchGrid::cellRect(int index) const {
    RECT client{};
    GetClientRect(m_window, &client);
    // An empty grid has no rows; the minimum of 1 keeps edge from dividing by zero.
    const int count = std::max(1, rows());
    const int column = index % Columns;
    const int row = index / Columns;
    // Cells share the width and height out evenly, the remainder spread over them.
    const auto edge = [](int total, int parts, int i) { return total * i / parts; };
    // A cell's right edge comes from the same formula as its neighbour's left edge, so no gap or
    // overlap can arise. A width of 100 over 8 columns gives edges 0, 12, 25, 37, 50, 62, 75, 87
    // and 100.
    return RECT{edge(client.right, Columns, column), edge(client.bottom, count, row),
                edge(client.right, Columns, column + 1), edge(client.bottom, count, row + 1)};
}

RECT SwatchGrid::swatchRect(int index) const {
    return inset(cellRect(index), SwatchInset * borderWidth());
}

int SwatchGrid::cellAt(int x, int y) const {
    RECT client{};
    GetClientRect(m_window, &client);
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom || m_colours.empty())
        return None;
    const int column = x * Columns / std::max(1, static_cast<int>(client.right));
    const int row = y * rows() / std::max(1, static_cast<int>(client.bottom));
    const int index = row * Columns + column;
    // The last row may be partly filled: 10 colours make 2 rows, and a point over places 10 to 15
    // gives None.
    return index < static_cast<int>(m_colours.size()) ? index : None;
}

// Selects before notifying, so that a parent reading selected() in response finds the new index.
void SwatchGrid::pick(int index) {
    select(index);
    notifyParent(m_window, Picked);
}

void SwatchGrid::moveBy(int key) {
    const int count = static_cast<int>(m_colours.size());
    if (count == 0)
        return;
    int next = m_current;
    const int column = m_current % Columns;
    switch (key) {
    case VK_LEFT:
        next = column > 0 ? m_current - 1 : m_current;
        break;
    case VK_RIGHT:
        // Right stops at the end of the row and at the last colour; it does not wrap. With 10
        // colours, cell 7 and cell 9 both stay put.
        next = column + 1 < Columns && m_current + 1 < count ? m_current + 1 : m_current;
        break;
    case VK_UP:
        next = m_current >= Columns ? m_current - Columns : m_current;
        break;
    case VK_DOWN:
        // Down needs a colour directly below: with 10 colours, cell 1 goes to 9 but cell 2 stays.
        next = m_current + Columns < count ? m_current + Columns : m_current;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = count - 1;
        break;
    case VK_SPACE:
        break; // picks the current cell
    default:
        // Returning here keeps unrelated keys from reaching the test below, which would pick the
        // current cell if it is not selected.
        return;
    }
    // The second test lets Space, or an arrow stopped at an edge, pick a current cell that is not
    // selected. A key that changes neither index sends no notification.
    if (next != m_current || m_selected != next)
        pick(next);
}

void SwatchGrid::paint(HDC dc) const {
    RECT client{};
    GetClientRect(m_window, &client);
    FillRect(dc, &client, backgroundBrush(m_window, dc));
    const int b = borderWidth();
    const bool enabled = IsWindowEnabled(m_window) != 0;
    const COLORREF outline = GetSysColor(COLOR_BTNSHADOW);
    for (int i = 0; i < static_cast<int>(m_colours.size()); ++i) {
        const RECT cell = cellRect(i);
        const RECT swatch = inset(cell, SwatchInset * b);
        user::look::fillColour(dc, swatch, m_colours[static_cast<std::size_t>(i)]);
        user::look::frame(dc, swatch, outline, b);
        if (i == m_selected)
            user::look::frame(dc, inset(cell, SelectionInset * b),
                              enabled ? GetSysColor(COLOR_WINDOWTEXT) : outline,
                              SelectionWidth * b);
        // The focus is read at painting time, which is why handle has to repaint on WM_SETFOCUS
        // and WM_KILLFOCUS.
        if (i == m_current && GetFocus() == m_window)
            user::look::focusRing(dc, inset(cell, FocusInset * b), b);
    }
}

LRESULT SwatchGrid::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != m_window)
            SetFocus(m_window);
        const int index = cellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A click past the last colour takes the focus but picks nothing. A click on the selected
        // swatch notifies again, unlike a key.
        if (index != None)
            pick(index);
        return 0;
    }
    case WM_KEYDOWN:
        moveBy(static_cast<int>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog manager would use the arrow keys to move between controls.
        return DLGC_WANTARROWS;
    default:
        return answerCommon(m_window, message, wParam, lParam, [this](HDC dc) { paint(dc); },
                            {WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE});
    }
}

} // namespace comdlg
