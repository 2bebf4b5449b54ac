// The colour dialog's 48 basic colours: six rows of eight, five rows of hues (red, orange,
// yellow, green, cyan, blue, violet, magenta) from light to dark, the pure colours in the
// middle row, then a row of greys from white to black.
#pragma once

#include "platform/kernel/Types.h"

#include <array>

namespace comdlg {

inline constexpr int BasicColourCount = 48;

const std::array<COLORREF, BasicColourCount>& basicColours();

} // namespace comdlg
