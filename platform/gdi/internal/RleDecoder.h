// The run-length encodings of 4- and 8-bit DIBs (BI_RLE4, BI_RLE8), decoded into plain rows.
// Used by the BMP file reader (BmpFile.cpp); start at decodeRle.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gdi {

// Decodes `stream` into `bits`, which holds `height` bottom-up rows of `stride` bytes of
// `bitCount` (4 or 8) bits per pixel and must be zero on entry: pixels the stream skips (deltas,
// early end of line or end of bitmap) keep index 0.
//
// Strict about geometry: a run, absolute run or delta that leaves the image (past the right edge
// of its row, or above the top row) fails, and so does a stream that ends without its
// end-of-bitmap code (a cut-off file). The output never grows beyond `bits`. Returns false and
// sets *whyNot (when given) on failure; `bits` is then partly written.
bool decodeRle(std::span<const std::uint8_t> stream, unsigned bitCount, std::int32_t width,
               std::int32_t height, std::uint32_t stride, std::span<std::uint8_t> bits,
               std::string* whyNot);

} // namespace gdi
