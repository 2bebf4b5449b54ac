// DIB sections made for tests and benchmarks: uncompressed, of any depth and row order, with a
// colour table of the test's choosing or stored rows given byte by byte.
#pragma once

#include "platform/gdi/DibSection.h"

#include <vector>

namespace testing_support {

// A new DIB section, `width` x `height` at `bits` per pixel (BI_RGB); a negative height stores it
// top-down. `colours` is its colour table (biClrUsed); none given, a table of the depth's full
// size, all black. `pixels`, when given, receives the address of its bits. The caller deletes
// it; nullptr where CreateDIBSection refuses the description.
HBITMAP makeTestDib(int width, int height, int bits, void** pixels = nullptr,
                    const std::vector<RGBQUAD>& colours = {});

// The same, with `rows` copied into its stored rows from stored row 0 on.
HBITMAP makeTestDib(int width, int height, int bits, const std::vector<std::vector<BYTE>>& rows,
                    const std::vector<RGBQUAD>& colours = {});

// The bytes of one stored row: `width` pixels padded to a multiple of 32 bits.
int dibStride(int width, int bits);

} // namespace testing_support
