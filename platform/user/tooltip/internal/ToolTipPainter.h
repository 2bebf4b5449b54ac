// How a tooltip looks and where it goes: its metrics (scaled from 96 DPI to the display's), the
// size of its text, its place below the tool (or at the pointer) kept inside the work area, and
// the painting through GDI: one border line in COLOR_WINDOWFRAME, COLOR_INFOBK behind, the text
// in COLOR_INFOTEXT, anti-aliased in the desktop's UI font, fontconfig's "sans-serif".
#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <vector>

namespace user {

struct ToolTipMetrics {
    int dpi = 96;
    int border = 1;
    int paddingX = 4; // between the border and the text
    int paddingY = 2;
    int fontEm = 12;       // the text's em height in pixels
    int cursorHeight = 20; // a tip at the pointer goes this far below it
    static ToolTipMetrics forDpi(int dpi);
};

HFONT createToolTipFont(const ToolTipMetrics& metrics);
// The text as shown: its lines, with '&' prefixes resolved unless `noPrefix`.
std::vector<std::string> toolTipLines(const std::string& text, bool noPrefix);
// The window size the lines need, border and padding included.
SIZE measureToolTip(const std::vector<std::string>& lines, const ToolTipMetrics& metrics,
                    HFONT font);
// Where a tip of `size` goes: with `centred`, centred horizontally below `tool` (above it when
// there is no room below); else below the pointer (above it when there is no room). Then moved
// inside `workArea`.
RECT placeToolTip(const RECT& tool, POINT cursor, SIZE size, bool centred, const RECT& workArea,
                  const ToolTipMetrics& metrics);
void paintToolTip(HDC dc, SIZE size, const std::vector<std::string>& lines,
                  const ToolTipMetrics& metrics, HFONT font);

} // namespace user
