// user::SmoothEdge: the anti-aliased edge of a top-level window's region (SmoothWindowRgn): the
// texts the region was cut from and, only while the display blends, what follows from them: their
// smooth coverage as the surface's alpha, and the visible shape, the region plus the coverage's
// fringe. Painting then reaches the fringe too; the region alone still takes input, and on a
// display that does not blend nothing of this is made. Start at syncSmoothEdge.
#pragma once

#include "platform/gdi/internal/Region.h"
#include "platform/gdi/internal/TextImage.h"

#include <cstdint>
#include <vector>

namespace user {

struct WindowObject;

struct SmoothEdge {
    gdi::TextImage source;
    // False from a new region until SmoothWindowRgn names its source: a region set without one
    // ends the blending at the next present.
    bool current = true;
    bool rendered = false;
    int width = 0; // of the surface the alpha was rendered for
    int height = 0;
    std::vector<std::uint8_t> alpha; // width * height, top row first
    gdi::Region visible;             // window coordinates
    bool blended = false;            // the display was asked to blend the surface
};

// Brings the display's blending of the window's surface in line with the window (its smooth
// edge, its size) and with whether the display blends now. Renders the coverage only when it is
// to be shown.
void syncSmoothEdge(WindowObject& top);
// The area painting reaches in a top-level window whose surface is blended (window
// coordinates), or null: then its region.
const gdi::Region* smoothVisible(const WindowObject& top);
// The edge whose alpha goes with the surface's presents, or null for an opaque surface.
const SmoothEdge* blendedEdge(const WindowObject& top);
// A new region replaced the one the edge was made for.
void regionReplaced(WindowObject& top);

} // namespace user
