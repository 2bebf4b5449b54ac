// Measuring and painting a single-line edit control. Start at paintEdit.
#include "platform/user/controls/internal/EditPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/controls/internal/EditBuffer.h"
#include "platform/user/internal/UiFont.h"

#include <algorithm>
#include <cstdlib>

namespace user {

// The default member values are the unscaled sizes, and each is scaled separately from them.
EditMetrics editMetrics(int dpi) {
    const EditMetrics base;
    EditMetrics m;
    m.border = scaledToDpi(base.border, dpi);
    m.padding = scaledToDpi(base.padding, dpi);
    m.caretWidth = scaledToDpi(base.caretWidth, dpi);
    return m;
}

// The frame takes two border widths on each side and the padding applies to the left and right
// alone. With border 1 and padding 2, a framed client from 0 to 100 gives an area from 4 to 96.
RECT editTextArea(const RECT& client, bool framed, int lineHeight, const EditMetrics& m) {
    const int inset = (framed ? 2 * m.border : 0) + m.padding;
    RECT area{client.left + inset, client.top, client.right - inset, client.bottom};
    if (area.right < area.left)
        area.right = area.left;
    // The line sits in the middle of what the frame leaves; when it is taller, it starts at the
    // top of that and is cut at the bottom.
    const int top = client.top + (framed ? 2 * m.border : 0);
    const int bottom = client.bottom - (framed ? 2 * m.border : 0);
    // With 2 to 18 left by the frame, a line of 12 starts at 4 and ends at 16. A line of 20 would
    // start at 0, so the maximum holds it at 2 and the minimum below cuts it at 18.
    area.top = std::max(top, top + (bottom - top - lineHeight) / 2);
    area.bottom = std::min<LONG>(bottom, area.top + lineHeight);
    if (area.bottom < area.top)
        area.bottom = area.top;
    return area;
}

// Fills one entry per byte plus one for the end. The layout keeps no link to its inputs, so it has
// to be measured again when the text, font or mask changes.
void EditLayout::measure(HFONT font, const std::string& text, const std::string& mask) {
    m_x.assign(text.size() + 1, 0);
    m_boundary.assign(text.size() + 1, false);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    m_lineHeight = tm.tmHeight;
    // Extents are sums of advances, so each character is measured once on its own.
    SIZE maskSize{0, 0};
    if (!mask.empty())
        GetTextExtentPoint32A(dc, mask.data(), static_cast<int>(mask.size()), &maskSize);
    int x = 0;
    std::size_t at = 0;
    m_boundary[0] = true;
    while (at < text.size()) {
        const std::size_t next = EditBuffer::nextBoundary(text, at);
        // With a mask every character is as wide as the mask, whatever it is. For a mask of 7
        // pixels and a one-byte then a three-byte character, m_x becomes 0, 7, 7, 7, 14, with
        // boundaries at 0, 1 and 4.
        SIZE size = maskSize;
        if (mask.empty())
            GetTextExtentPoint32A(dc, text.data() + at, static_cast<int>(next - at), &size);
        for (std::size_t i = at; i < next; ++i)
            m_x[i] = x;
        x += size.cx;
        at = next;
        // The next pass writes this entry again with the same value, but after the last character
        // this is what sets the end position.
        m_x[at] = x;
        m_boundary[at] = true;
    }
    // The font is taken out before the DC is deleted, so it is not left selected in it.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Gives 0 before the first measure, and the end of the text for a position past it.
int EditLayout::x(std::size_t position) const {
    if (m_x.empty())
        return 0;
    return m_x[std::min(position, m_x.size() - 1)];
}

// Finds the boundary nearest to `x`. With boundaries at 0, 8 and 16, x = 4 is a tie and stays at
// 0, while 5 gives the one at 8.
std::size_t EditLayout::positionAt(int x) const {
    std::size_t best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        if (!m_boundary[i])
            continue;
        const int distance = std::abs(m_x[i] - x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
        // Later boundaries are further off still. The test comes after the comparison so that the
        // first boundary right of `x` can win.
        if (m_x[i] > x)
            break;
    }
    return best;
}

namespace {

// Rectangles that do not meet give one of no width or height, not an inverted one.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

} // namespace

// Paints from back to front: background, frame, text, selection, caret. `look.text` and
// `look.layout` must be set, and the layout must match the text, as its positions place the
// selection and the caret.
void paintEdit(HDC dc, const EditLook& look) {
    FillRect(dc, &look.client, look.background ? look.background : GetSysColorBrush(COLOR_WINDOW));
    if (look.framed) {
        look::ControlState state;
        state.enabled = look.enabled;
        state.focused = look.focused;
        look::fieldFrame(dc, look.client, state, look.metrics.border);
    }
    const std::string& text = *look.text;
    const EditLayout& layout = *look.layout;
    HGDIOBJ oldFont = SelectObject(dc, look.font);
    const int top = look.textArea.top;
    const COLORREF ink = look.enabled ? look.textColour : GetSysColor(COLOR_GRAYTEXT);
    if (!text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        // The origin may lie left of the text area when the line is scrolled; clipping keeps the
        // text off the frame and padding.
        ExtTextOutA(dc, look.origin, top, ETO_CLIPPED, &look.textArea, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
    }
    if (look.showSelection && look.selectionEnd > look.selectionStart) {
        // The whole line again, clipped to the selection, on the highlight.
        const RECT band{look.origin + layout.x(look.selectionStart), top,
                        look.origin + layout.x(look.selectionEnd), look.textArea.bottom};
        // Drawing the full string from the same origin keeps the glyphs where the first pass put
        // them. With origin 4 and a selection from 8 to 24 in the layout, the band is 12 to 28,
        // cut to the text area.
        const RECT shown = intersect(band, look.textArea);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutA(dc, look.origin, top, ETO_OPAQUE | ETO_CLIPPED, &shown, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
    }
    if (look.showCaret) {
        const int x = look.origin + layout.x(look.caret);
        RECT bar{x, top, x + look.metrics.caretWidth, look.textArea.bottom};
        // Inside the text area, even at its right end.
        if (bar.right > look.textArea.right) {
            bar.left = look.textArea.right - look.metrics.caretWidth;
            bar.right = look.textArea.right;
        }
        // A caret scrolled off to the left by more than its own width is not drawn.
        if (bar.left >= look.textArea.left - look.metrics.caretWidth)
            look::fillColour(dc, bar, ink);
    }
    SelectObject(dc, oldFont);
}

} // namespace user
