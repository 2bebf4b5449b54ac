// Conversions of font sizes; see internal/FontSize.h.
#include "platform/comdlg/font/internal/FontSize.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace comdlg {

namespace {

constexpr long TenthsPerInch = 720;
constexpr int LargestTenths = 100000;
// The largest size a typed field takes back: 99999.9 points.
constexpr long LargestTypedTenths = LargestTenths * 10L - 1;

long roundedDivision(long numerator, long denominator) {
    return (numerator + denominator / 2) / denominator;
}

} // namespace

int tenthsFromPixels(int pixels, int dpi) {
    if (dpi <= 0 || pixels <= 0)
        return 0;
    // Rounded up: a figure rounded down comes back a pixel short. Up to 720 DPI a tenth is at
    // most a pixel, so the figure rounded up still comes back within the same pixel.
    const long tenths = (static_cast<long>(pixels) * TenthsPerInch + dpi - 1) / dpi;
    return static_cast<int>(std::min(tenths, LargestTypedTenths));
}

LONG heightFromTenths(int tenths, int dpi, HeightMeasure measure) {
    const auto pixels =
        static_cast<LONG>(roundedDivision(static_cast<long>(tenths) * dpi, TenthsPerInch));
    return measure == HeightMeasure::Cell ? pixels : -pixels;
}

int parseTenths(const char* text) {
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    long whole = 0;
    int digits = 0;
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
    if (*text || digits == 0 || whole >= LargestTenths)
        return 0;
    return static_cast<int>(whole * 10 + tenth);
}

void formatTenths(int tenths, char* out, int size) {
    if (tenths % 10 == 0)
        std::snprintf(out, static_cast<std::size_t>(size), "%d", tenths / 10);
    else
        std::snprintf(out, static_cast<std::size_t>(size), "%d.%d", tenths / 10, tenths % 10);
}

} // namespace comdlg
