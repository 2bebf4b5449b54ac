// gdi::coverageShape: what a window with a smooth edge shows, as a region: every pixel its
// coverage touches (above 0), and its region besides, which the coverage need not hold whole.
// A new text's edge makes it once (user/SmoothEdge.cpp); each row is done in 64-pixel words of
// bits, the coverage's and the region's spans together, whose runs are the row's boxes.
#pragma once

#include "platform/gdi/internal/Coverage.h"
#include "platform/gdi/internal/Region.h"

namespace gdi {

// `region` united with the pixels of `coverage` (its top left at 0, 0) that are above 0, which
// it looks for within the coverage's ink box alone.
Region coverageShape(const Coverage& coverage, const Region& region);

} // namespace gdi
