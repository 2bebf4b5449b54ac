// Font sizes between the two ways the font dialog meets them: points (typed and listed, in
// tenths as iPointSize carries them) and the pixels of an lfHeight at a given DPI.
#pragma once

#include "platform/gdi/Font.h"

namespace comdlg {

// The usual sizes the size list offers, in points.
inline constexpr int UsualPointSizes[] = {8,  9,  10, 11, 12, 14, 16, 18,
                                          20, 22, 24, 26, 28, 36, 48, 72};

// What a LOGFONT's height, and with it every size the dialog shows, measures: the em (a
// negative lfHeight, or none) or the cell, ascent plus descent of the face (a positive one). A
// caller that keeps cell heights sees those heights in points.
enum class HeightMeasure { Em, Cell };

// Tenths of a point of `pixels` at `dpi`: the fewest whose conversion back as callers of
// iPointSize make it (tenths x DPI / 720, truncated) is `pixels` again, so that a size left as
// it was keeps its height exactly. For 70 pixels at 96 DPI: 525.
int tenthsFromPixels(int pixels, int dpi);
// The lfHeight of `tenths` of a point at `dpi`, rounded: negative for the em, positive for the
// cell.
LONG heightFromTenths(int tenths, int dpi, HeightMeasure measure);

// A typed size ("12", "10.5", " 36 ") in tenths of a point; 0 when it is no positive number.
int parseTenths(const char* text);
// Tenths as the size field shows them: "12", "10.5".
void formatTenths(int tenths, char* out, int size);

} // namespace comdlg
