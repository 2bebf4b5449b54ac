// Metrics, layout and painting of a popup menu. Start at layoutMenu; paintMenu draws one row at
// a time: background, check mark, label with its mnemonic underlined, accelerator, arrow.
#include "platform/user/menu/internal/MenuPainter.h"

#include "platform/gdi/Fill.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/menu/internal/MenuLabel.h"
#include "platform/user/menu/internal/MenuTable.h"

#include <algorithm>

namespace user {

namespace {

// Zero for empty text, which layoutMenu relies on to tell that no row has an accelerator.
int textWidth(HDC dc, const std::string& text) {
    SIZE size{0, 0};
    if (!text.empty())
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// `colour` is a system colour index, not a COLORREF. The brush belongs to the system, so it is not
// deleted; the right and bottom edges are not painted.
void fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

} // namespace

// The default member values are the sizes at 96 DPI, and each is scaled from there: 10 pixels
// become 15 at 144 DPI. scaledToDpi gives at least 1, so borders do not vanish.
MenuMetrics MenuMetrics::forDpi(int dpi) {
    if (dpi <= 0)
        dpi = BaseDpi;
    const MenuMetrics base;
    MenuMetrics m;
    m.dpi = dpi;
    m.border = scaledToDpi(base.border, dpi);
    m.fontEm = uiFontEm(dpi);
    m.rowHeight = scaledToDpi(base.rowHeight, dpi);
    m.separatorHeight = scaledToDpi(base.separatorHeight, dpi);
    m.checkColumn = scaledToDpi(base.checkColumn, dpi);
    m.arrowColumn = scaledToDpi(base.arrowColumn, dpi);
    m.acceleratorGap = scaledToDpi(base.acceleratorGap, dpi);
    m.minimumWidth = scaledToDpi(base.minimumWidth, dpi);
    return m;
}

HFONT createMenuFont(const MenuMetrics& metrics) {
    return createUiFont(metrics.fontEm);
}

// Measures the menu before its window exists. Every item gets a row, separators too, so a row's
// index is also its item's index; paintMenu and OpenMenu depend on that. Rows are in window
// coordinates. A menu that is gone gives no rows.
MenuLayout layoutMenu(HMENU menu, const MenuMetrics& m, HFONT font) {
    MenuLayout layout;
    MenuData* data = MenuTable::instance().find(menu);
    if (!data)
        return layout;
    // A memory DC is enough to measure with. `font` must be the one paintMenu gets, or the widths
    // found here will not fit the text.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // A tall font stretches the row: with a text height of 20 and a border of 1, a row needs at
    // least 26 pixels whatever the metrics say.
    const int rowHeight = std::max<int>(m.rowHeight, tm.tmHeight + 2 * m.border + 4);
    int labelWidth = 0;
    int acceleratorWidth = 0;
    int y = m.border;
    for (const MenuItem& item : data->items) {
        const int height = (item.flags & MF_SEPARATOR) ? m.separatorHeight : rowHeight;
        // The right edge stays 0 until all labels are measured, since the widest one sets it for
        // every row.
        layout.rows.push_back({m.border, y, 0, y + height});
        y += height;
        if (item.flags & MF_SEPARATOR)
            continue;
        const MenuLabel label = parseMenuLabel(item.text);
        labelWidth = std::max(labelWidth, textWidth(dc, label.text));
        acceleratorWidth = std::max(acceleratorWidth, textWidth(dc, label.accelerator));
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    // Columns from left to right: check mark, label, gap and accelerator, arrow. With 20 + 60 +
    // (16 + 40) + 20 the inner width is 156, and 158 with borders of 1; if no item has an
    // accelerator, the gap goes too and 100 remain inside.
    const int inner = m.checkColumn + labelWidth +
                      (acceleratorWidth ? m.acceleratorGap + acceleratorWidth : 0) + m.arrowColumn;
    const int width = std::max(m.minimumWidth, inner + 2 * m.border);
    for (RECT& r : layout.rows)
        r.right = width - m.border;
    layout.size = {width, y + m.border};
    return layout;
}

// Repaints the whole menu from `layout`; `highlighted` is an item index, -1 for none.
void paintMenu(HDC dc, HMENU menu, const MenuLayout& layout, const MenuMetrics& m, HFONT font,
               int highlighted) {
    MenuData* data = MenuTable::instance().find(menu);
    if (!data)
        return;
    const int w = layout.size.cx, h = layout.size.cy;
    // The border, then the background inside it.
    fill(dc, 0, 0, w, m.border, COLOR_BTNSHADOW);
    fill(dc, 0, h - m.border, w, h, COLOR_BTNSHADOW);
    fill(dc, 0, 0, m.border, h, COLOR_BTNSHADOW);
    fill(dc, w - m.border, 0, w, h, COLOR_BTNSHADOW);
    // Border and background together cover the window, which is why menuWindowProc can leave out
    // erasing.
    fill(dc, m.border, m.border, w - m.border, h - m.border, COLOR_MENU);

    HGDIOBJ oldFont = SelectObject(dc, font);
    // Text is drawn without a box of its own, so that the highlight stays visible behind it.
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The program may have appended items since the layout was made; those have no row and are not
    // drawn.
    const std::size_t count = std::min(data->items.size(), layout.rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItem& item = data->items[i];
        const RECT& r = layout.rows[i];
        if (item.flags & MF_SEPARATOR) {
            // A line one border thick at mid height, drawn in by half a column at either end.
            const int mid = (r.top + r.bottom) / 2;
            fill(dc, r.left + m.checkColumn / 2, mid, r.right - m.arrowColumn / 2, mid + m.border,
                 COLOR_BTNSHADOW);
            continue;
        }
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        const bool lit = static_cast<int>(i) == highlighted;
        if (lit)
            fill(dc, r.left, r.top, r.right, r.bottom, COLOR_HIGHLIGHT);
        // Gray wins over the highlight's text colour, so a disabled row looks disabled even when
        // lit.
        const int ink = grayed ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        SetTextColor(dc, GetSysColor(ink));
        const int cy = (r.top + r.bottom) / 2;
        if (item.flags & MF_CHECKED) {
            // The tick grows with the row: 8 pixels for a row of 22, never under 4. Its stroke is
            // at least 2 thick.
            const int size = std::max(4, m.rowHeight * 4 / 11);
            look::tick(dc, r.left + (m.checkColumn - size) / 2, cy - size / 2 - 1, size,
                       std::max(2, m.border * 2), GetSysColor(ink));
        }
        const MenuLabel label = parseMenuLabel(item.text);
        const int textTop = cy - tm.tmHeight / 2;
        const int textLeft = r.left + m.checkColumn;
        TextOutA(dc, textLeft, textTop, label.text.data(), static_cast<int>(label.text.size()));
        if (label.mnemonic != std::string::npos) {
            // Underline the mnemonic's character: from its start to the next character's.
            std::size_t end = label.mnemonic + 1;
            // The mnemonic is a byte offset into UTF-8 text. Continuation bytes have the form
            // 10xxxxxx, so for a two-byte character such as 0xC3 0xA9 `end` moves one byte further
            // and the character is measured whole.
            while (end < label.text.size() &&
                   (static_cast<unsigned char>(label.text[end]) & 0xC0) == 0x80)
                ++end;
            // Both ends are measured from the label's start, as TextOutA lays the label out from
            // there.
            const int x1 = textLeft + textWidth(dc, label.text.substr(0, label.mnemonic));
            const int x2 = textLeft + textWidth(dc, label.text.substr(0, end));
            const int baseline = textTop + tm.tmAscent + 1;
            fill(dc, x1, baseline, x2, baseline + m.border, ink);
        }
        if (!label.accelerator.empty()) {
            // Accelerators end at the arrow column, so their right edges line up whatever their
            // length.
            const int x = r.right - m.arrowColumn - textWidth(dc, label.accelerator);
            TextOutA(dc, x, textTop, label.accelerator.data(),
                     static_cast<int>(label.accelerator.size()));
        }
        if (item.sub) {
            // Setting the lowest bit makes the height odd, which gives the arrow a middle row at
            // `cy`: a row of 22 gives 7, a row of 33 gives 10 and so 11.
            const int height = std::max(5, (m.rowHeight * 7 / 22) | 1);
            look::arrow(dc, r.right - m.arrowColumn / 2 - height / 4, cy, height,
                        look::Direction::Right, GetSysColor(ink));
        }
    }
    // The font is the caller's, who may delete it; it must not stay selected in the DC.
    SelectObject(dc, oldFont);
}

} // namespace user
