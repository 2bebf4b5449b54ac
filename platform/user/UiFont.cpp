/*
 * Turns a DPI into pixel lengths and fonts for controls, taking the DPI from the display backend
 * when there is one and keeping one shared default font for each DPI.
 */
#include "platform/user/internal/UiFont.h"

#include "platform/gdi/Font.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>
#include <map>

namespace user {

namespace {

constexpr int FontPoints = 9;
constexpr int PointsPerInch = 72;
constexpr char UiFontFamily[] = "sans-serif";

} // namespace

int scaledToDpi(int pixels, int dpi) {
    return std::max(1, (pixels * dpi + BaseDpi / 2) / BaseDpi);
}

int uiFontEm(int dpi) {
    // Adding half the divisor rounds to nearest: at 96 DPI, (864 + 36) / 72 gives 12.
    return std::max(1, (FontPoints * dpi + PointsPerInch / 2) / PointsPerInch);
}

HFONT createUiFont(int em) {
    // A negative height asks for the em height, not the cell height.
    return CreateFontA(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                       UiFontFamily);
}

int displayDpi() {
    display::Backend* backend = Desktop::instance().backend();
    const int dpi = backend ? backend->screen().dpi : BaseDpi;
    return dpi > 0 ? dpi : BaseDpi;
}

HFONT defaultControlFont() {
    static std::map<int, HFONT> fonts;
    const int dpi = displayDpi();
    // A new entry starts null, so a failed creation is tried again next time. Callers share the
    // font and must not delete it.
    HFONT& font = fonts[dpi];
    if (!font)
        font = createUiFont(uiFontEm(dpi));
    return font;
}

} // namespace user
