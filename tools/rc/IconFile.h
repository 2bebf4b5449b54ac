// Icon files (.ico) taken apart into the resources that carry them: one RT_ICON per image (the
// image's bytes as stored in the file: a BITMAPINFOHEADER with doubled height, colour table,
// colour bits and AND mask) and the RT_GROUP_ICON directory that names them by number.
#pragma once

#include "tools/rc/Diagnostic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct IconImage {
    std::uint8_t width = 0; // 0 stands for 256, as in the file
    std::uint8_t height = 0;
    std::uint8_t colourCount = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::vector<std::uint8_t> bytes;
};

// The images of the .ico file `path`; `place` is the ICON statement, named by every error.
std::vector<IconImage> readIconFile(const SourcePlace& place, const std::string& path);

// The RT_GROUP_ICON directory for `images`, the first of which is RT_ICON number `firstId`.
std::vector<std::uint8_t> groupIconDirectory(const std::vector<IconImage>& images,
                                             std::uint16_t firstId);

} // namespace rc
