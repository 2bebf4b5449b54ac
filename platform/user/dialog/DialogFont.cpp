// The dialog's font, its base units, MapDialogRect and GetDialogBaseUnits; see
// internal/DialogFont.h.
#include "platform/user/dialog/internal/DialogFont.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"
#include "platform/user/Dialog.h"
#include "platform/user/dialog/internal/DialogState.h"
#include "platform/user/internal/UiFont.h"

#include <cstring>

namespace user {

namespace {

constexpr int PointsPerInch = 72;
constexpr char AverageSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int HorizontalDivisor = 4; // dialog units per average character width
constexpr int VerticalDivisor = 8;   // dialog units per character height

// a * b / c rounded half away from zero.
LONG mulDiv(LONG a, LONG b, LONG c) {
    // The product is taken in 64 bits so that it cannot overflow. `c` must be positive. For 10 / 4
    // this gives (10 + 2) / 4 = 3, and for -10 / 4 it gives -3.
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<LONG>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}

} // namespace

// Null when the template names no font; otherwise the caller owns the result.
HFONT createDialogFont(const DialogTemplate& t, int dpi) {
    if (!t.hasFont)
        return nullptr;
    // A negative height asks for the character height without internal leading, as point sizes are
    // meant: 8 points at 96 dpi are 10.67, so -11.
    const int height = -mulDiv(t.pointSize, dpi, PointsPerInch);
    return CreateFontA(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic ? TRUE : FALSE,
                       FALSE, FALSE, t.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, t.faceName.c_str());
}

SIZE dialogBaseUnits(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font ? font : defaultControlFont());
    // Zeroed, as the metrics are, so that a failed measurement ends in units of 1 by 1.
    SIZE extent{0, 0};
    // A width of 338 gives 338 / 26 = 13, and (13 + 1) / 2 = 7 pixels per average character.
    GetTextExtentPoint32A(dc, AverageSample, static_cast<int>(std::strlen(AverageSample)), &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The font must be out of the context before that is deleted, as the caller goes on using it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The width of the 52 letters over 26 is twice the average; halve it, rounding up.
    return {std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}

RECT dialogUnitsToPixels(const RECT& units, SIZE baseUnits) {
    // With base units of 7 by 13, 50 units across are 87.5, so 88 pixels, and 14 units down are
    // 22.75, so 23.
    return {mulDiv(units.left, baseUnits.cx, HorizontalDivisor),
            mulDiv(units.top, baseUnits.cy, VerticalDivisor),
            mulDiv(units.right, baseUnits.cx, HorizontalDivisor),
            mulDiv(units.bottom, baseUnits.cy, VerticalDivisor)};
}

} // namespace user

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const user::DialogState* state = user::dialogState(dialog);
    // Only a window with a dialog record has base units to convert with; otherwise the rectangle
    // stays untouched.
    if (!state || !rect)
        return FALSE;
    *rect = user::dialogUnitsToPixels(*rect, state->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // These are the units of the default control font, not of any particular dialog. The width
    // goes in the low word and the height in the high word.
    const SIZE units = user::dialogBaseUnits(user::defaultControlFont());
    return static_cast<LONG>(MAKELPARAM(units.cx, units.cy));
}
