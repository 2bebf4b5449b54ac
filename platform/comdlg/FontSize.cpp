// Conversions of font sizes; see internal/FontSize.h.
#include "platform/comdlg/internal/FontSize.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace comdlg {

namespace {

// 72 points to the inch, ten tenths to the point.
constexpr long TenthsPerInch = 720;
// parseTenths keeps the whole points below this, so its result is at most 99999 * 10 + 10 =
// 1000000 and fits an int.
constexpr int LargestTenths = 100000;

// Adding half the denominator rounds to the nearest for a numerator of zero or more: 7 / 2 gives
// 4.
long roundedDivision(long numerator, long denominator) {
    return (numerator + denominator / 2) / denominator;
}

} // namespace

// At 96 DPI 16 pixels give 120 (12 points), and 13 pixels give 97.5, rounded to 98. A DPI of zero
// or less gives 0 instead of a division by zero.
int tenthsFromEmPixels(int emPixels, int dpi) {
    if (dpi <= 0)
        return 0;
    return static_cast<int>(roundedDivision(static_cast<long>(emPixels) * TenthsPerInch, dpi));
}

// The result is negative because LOGFONT takes a negative height as the em height and a positive
// one as the cell height. 120 tenths at 96 DPI give -16.
LONG heightFromTenths(int tenths, int dpi) {
    return -static_cast<LONG>(roundedDivision(static_cast<long>(tenths) * dpi, TenthsPerInch));
}

// A negative lfHeight already is the em height, and zero stays 0. A positive one is a cell height,
// so the font is made and measured, and the internal leading taken off; if that fails, lfHeight
// itself is returned.
int emPixelsOf(const LOGFONTA& logical) {
    if (logical.lfHeight <= 0)
        return -logical.lfHeight;
    HFONT font = CreateFontIndirectA(&logical);
    HDC dc = CreateCompatibleDC(nullptr);
    int em = logical.lfHeight;
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(dc, &metrics))
            em = metrics.tmHeight - metrics.tmInternalLeading;
        // Deselected first, since a font must not be deleted while a DC holds it.
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (font)
        DeleteObject(font);
    return em;
}

// Reads a typed size with a point or a comma and blanks around it; 0 means unusable. "12,5" gives
// 125, ".5" gives 5, "12." gives 120, and "10.96" carries over to 110.
int parseTenths(const char* text) {
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    long whole = 0;
    int digits = 0;
    // The bound stops the loop before `whole` can overflow; a number that reaches it is refused
    // below.
    while (std::isdigit(static_cast<unsigned char>(*text)) && whole < LargestTenths) {
        whole = whole * 10 + (*text++ - '0');
        ++digits;
    }
    int tenth = 0;
    if (*text == '.' || *text == ',') {
        ++text;
        if (std::isdigit(static_cast<unsigned char>(*text))) {
            tenth = *text++ - '0';
            ++digits;
            if (std::isdigit(static_cast<unsigned char>(*text)) && *text >= '5')
                ++tenth; // one decimal is kept, the next rounds it
            while (std::isdigit(static_cast<unsigned char>(*text)))
                ++text;
        }
    }
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // Refuses trailing text, input without a digit (empty, or a lone point) and sizes past the
    // limit.
    if (*text || digits == 0 || whole >= LargestTenths)
        return 0;
    return static_cast<int>(whole * 10 + tenth);
}

// Writes 120 as "12" and 105 as "10.5", with a point even if a comma was typed; parseTenths reads
// both back. `size` is the buffer's size in bytes, and longer text is cut to fit.
void formatTenths(int tenths, char* out, int size) {
    if (tenths % 10 == 0)
        std::snprintf(out, static_cast<std::size_t>(size), "%d", tenths / 10);
    else
        std::snprintf(out, static_cast<std::size_t>(size), "%d.%d", tenths / 10, tenths % 10);
}

} // namespace comdlg
