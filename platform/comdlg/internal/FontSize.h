// Font sizes between the three ways the font dialog meets them: points (typed and listed, in
// tenths as iPointSize carries them), the em height in pixels (a negative lfHeight) and the cell
// height in pixels (a positive lfHeight, ascent plus descent of the face), at a given DPI.
#pragma once

#include "platform/gdi/Font.h"

namespace comdlg {

// The usual sizes the size list offers, in points.
inline constexpr int UsualPointSizes[] = {8,  9,  10, 11, 12, 14, 16, 18,
                                          20, 22, 24, 26, 28, 36, 48, 72};

// Tenths of a point of an em of `emPixels` at `dpi`, rounded.
int tenthsFromEmPixels(int emPixels, int dpi);
// The lfHeight (negative: the em) of `tenths` of a point at `dpi`, rounded.
LONG heightFromTenths(int tenths, int dpi);
// The em in pixels that `logical` asks for: -lfHeight, or for a positive cell height the em of
// the face it names at that cell height; 0 when lfHeight is 0.
int emPixelsOf(const LOGFONTA& logical);

// A typed size ("12", "10.5", " 36 ") in tenths of a point; 0 when it is no positive number.
int parseTenths(const char* text);
// Tenths as the size field shows them: "12", "10.5".
void formatTenths(int tenths, char* out, int size);

} // namespace comdlg
