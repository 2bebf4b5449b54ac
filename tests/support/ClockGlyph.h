// Where the tests of the program point at the clock on the headless screen: on its first glyph,
// which stays put when the minute changes.
#pragma once

#include "platform/kernel/Types.h"
#include "tests/support/HeadlessSession.h"

namespace testing_support {

// A point on the first glyph of the clock window, on the screen: the middle of the leftmost box
// of its shape that is a few pixels wide; {-1, -1} when it has none.
POINT firstGlyphPoint(HeadlessSession& session, HWND clock);

} // namespace testing_support
