// Writing finished pixels as a PNG file (libpng), for snapshots and test failures; reading a PNG
// image in memory (the icons a program carries).
#pragma once

#include "platform/display/Backend.h"

#include <optional>
#include <span>
#include <string>

namespace display {

// Writes 8-bit RGB; false (with the reason) when the file cannot be written.
bool writePng(const std::string& path, const PixelView& pixels, std::string* whyNot = nullptr);
// The image of PNG bytes as 0xAARRGGBB pixels; nothing when they are not a PNG image.
std::optional<IconImage> readPng(std::span<const unsigned char> bytes);

} // namespace display
