// Writing finished pixels as a PNG file (libpng), for snapshots and test failures.
#pragma once

#include "platform/display/Backend.h"

#include <string>

namespace display {

// Writes 8-bit RGB; false (with the reason) when the file cannot be written.
bool writePng(const std::string& path, const PixelView& pixels, std::string* whyNot = nullptr);

} // namespace display
