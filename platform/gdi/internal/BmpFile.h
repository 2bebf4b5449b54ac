// Windows BMP files read into a DibImage, ready for CreateDIBSection (LoadImageA sits on top).
// Start at decodeBmp; docs/bmp-files.md lists what is accepted and what is refused, and why.
//
// Accepted: BITMAPCOREHEADER (12 bytes, 3-byte colour entries), the 16- and 64-byte OS/2 2.x
// headers, BITMAPINFOHEADER (40) and its 52/56-byte extensions, BITMAPV4HEADER (108) and
// BITMAPV5HEADER (124); 1, 2, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS
// and BI_ALPHABITFIELDS. RLE is decoded to plain 4/8-bit rows, 2-bit images are widened to
// 4 bits, top-down files are turned bottom-up.
//
// Refused, with a reason: anything malformed, truncated or absurd. Every size a header claims is
// checked against the real file size before memory is allocated for it.
#pragma once

#include "platform/gdi/internal/DibImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gdi {

struct BmpLimits {
    std::int32_t maxSide = 32768;                           // pixels, each of width and height
    std::uint64_t maxPixelBytes = std::uint64_t(512) << 20; // decoded rows, stride * height
    std::uint64_t maxFileBytes = std::uint64_t(1) << 30;    // loadBmpFile reads no more than this
};

// Decodes a complete BMP file held in memory. Returns nullopt, and the reason in *whyNot when
// given, for a file that is not a BMP this reader accepts.
std::optional<DibImage> decodeBmp(std::span<const std::uint8_t> file,
                                  std::string* whyNot = nullptr);
std::optional<DibImage> decodeBmp(std::span<const std::uint8_t> file, const BmpLimits& limits,
                                  std::string* whyNot = nullptr);

// Reads a regular file of at most limits.maxFileBytes and decodes it.
std::optional<DibImage> loadBmpFile(const std::string& path, std::string* whyNot = nullptr);
std::optional<DibImage> loadBmpFile(const std::string& path, const BmpLimits& limits,
                                    std::string* whyNot = nullptr);

} // namespace gdi
