// An icon made in memory for tests: 32 x 32, one colour, with a transparent square in its top
// left corner, as an RT_ICON image would carry it.
#pragma once

#include "platform/kernel/Types.h"

namespace testing_support {

inline constexpr int TestIconSize = 32;
inline constexpr int TestIconHole = 8; // the transparent corner's side

// A new icon of `colour` (COLORREF) that the caller destroys.
HICON makeTestIcon(COLORREF colour);

} // namespace testing_support
