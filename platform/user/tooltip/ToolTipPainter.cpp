// Metrics, text layout, placement and painting of a tooltip. Start at placeToolTip.
#include "platform/user/tooltip/internal/ToolTipPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/UiFont.h"

#include <algorithm>

namespace user {

namespace {

// The right and bottom edges are exclusive, as FillRect has them, so neighbouring strips can share
// a coordinate without overlapping. The brush comes from the system and is not deleted here.
void fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// One axis: keep [start, start + length) inside [low, high), the low edge first when it does
// not fit at all.
LONG inside(LONG start, LONG length, LONG low, LONG high) {
    // With low 0 and high 1000, a start of 950 and a length of 100 give 900. A length of 1200
    // gives -200 here, which the max below lifts back to 0.
    if (start + length > high)
        start = high - length;
    return std::max(start, low);
}

} // namespace

ToolTipMetrics ToolTipMetrics::forDpi(int dpi) {
    if (dpi <= 0)
        dpi = BaseDpi;
    // The member initialisers hold the 96 DPI values. Scaling always starts from this untouched
    // copy, so rounding never builds up.
    const ToolTipMetrics base;
    ToolTipMetrics m;
    m.dpi = dpi;
    m.border = scaledToDpi(base.border, dpi);
    m.paddingX = scaledToDpi(base.paddingX, dpi);
    m.paddingY = scaledToDpi(base.paddingY, dpi);
    m.fontEm = uiFontEm(dpi);
    m.cursorHeight = scaledToDpi(base.cursorHeight, dpi);
    return m;
}

HFONT createToolTipFont(const ToolTipMetrics& metrics) {
    return createUiFont(metrics.fontEm);
}

std::vector<std::string> toolTipLines(const std::string& text, bool noPrefix) {
    // There is one line from the start, so an empty text yields one empty line and lines.back() is
    // always valid. A trailing '\n' adds an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Dropping '\r' makes "\r\n" a single break; a '\r' on its own vanishes.
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        // "&&" is one '&'; a single '&' marks a mnemonic, which a tip does not show.
        if (c == '&' && !noPrefix) {
            // The ++i consumes the second '&', so "R&&D" gives "R&D" and "&&&x" gives "&x". An '&'
            // at the very end is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&')
                lines.back() += text[++i];
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

SIZE measureToolTip(const std::vector<std::string>& lines, const ToolTipMetrics& m, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int width = 0;
    for (const std::string& line : lines) {
        SIZE size{0, 0};
        if (!line.empty())
            GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
        width = std::max<int>(width, size.cx);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    // Empty lines count towards the height too, matching the step paintToolTip takes for each
    // line. Two lines of height 15, the widest 80, give 90 x 36 with the 96 DPI metrics.
    const int height = static_cast<int>(lines.size()) * tm.tmHeight;
    return {width + 2 * (m.border + m.paddingX), height + 2 * (m.border + m.paddingY)};
}

RECT placeToolTip(const RECT& tool, POINT cursor, SIZE size, bool centred, const RECT& workArea,
                  const ToolTipMetrics& m) {
    LONG x = 0, y = 0;
    if (centred) {
        x = (tool.left + tool.right) / 2 - size.cx / 2;
        y = tool.bottom;
        if (y + size.cy > workArea.bottom)
            y = tool.top - size.cy;
    } else {
        x = cursor.x;
        y = cursor.y + m.cursorHeight;
        // With the work area ending at 1000, a pointer at 980 and a height of 36, 1000 + 36 does
        // not fit, so the tip starts at 944, its lower edge at the pointer.
        if (y + size.cy > workArea.bottom)
            y = cursor.y - size.cy;
    }
    x = inside(x, size.cx, workArea.left, workArea.right);
    y = inside(y, size.cy, workArea.top, workArea.bottom);
    return {x, y, x + size.cx, y + size.cy};
}

void paintToolTip(HDC dc, SIZE size, const std::vector<std::string>& lines, const ToolTipMetrics& m,
                  HFONT font) {
    const int w = size.cx, h = size.cy;
    fill(dc, 0, 0, w, m.border, COLOR_WINDOWFRAME);
    fill(dc, 0, h - m.border, w, h, COLOR_WINDOWFRAME);
    fill(dc, 0, 0, m.border, h, COLOR_WINDOWFRAME);
    fill(dc, w - m.border, 0, w, h, COLOR_WINDOWFRAME);
    fill(dc, m.border, m.border, w - m.border, h - m.border, COLOR_INFOBK);

    HGDIOBJ oldFont = SelectObject(dc, font);
    // Transparent text leaves the COLOR_INFOBK fill visible between the glyphs. This mode and the
    // text colour stay set on the DC; only the font is put back.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int y = m.border + m.paddingY;
    for (const std::string& line : lines) {
        if (!line.empty())
            TextOutA(dc, m.border + m.paddingX, y, line.data(), static_cast<int>(line.size()));
        y += tm.tmHeight;
    }
    SelectObject(dc, oldFont);
}

} // namespace user
