// user::SmoothEdge: the anti-aliased edge of a top-level window's region: the texts the region was
// cut from (SmoothWindowRgn), or the outlines PathToRegion filled it from, and, only while the
// display blends, what follows from them: their smooth coverage as the surface's alpha, and the
// visible shape, the region plus the coverage's fringe. Painting is then clipped to the client
// area alone, since the display shows nothing outside that shape; the region alone still takes
// input, and on a display that does not blend nothing of this is made.
// Start at syncSmoothEdge.
#pragma once

#include "platform/gdi/internal/PathOutline.h"
#include "platform/gdi/internal/Region.h"
#include "platform/gdi/internal/TextImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace user {

struct WindowObject;

struct SmoothEdge {
    gdi::TextImage source;
    std::shared_ptr<const gdi::PathOutline> outline; // instead of texts, for a path's region
    // False from a new region until SmoothWindowRgn names its source (or the region brings its
    // outlines): a region set without one ends the blending at the next present.
    bool current = true;
    bool rendered = false;
    int width = 0; // of the surface the alpha was rendered for
    int height = 0;
    std::vector<std::uint8_t> alpha; // width * height, top row first
    gdi::Region visible;             // window coordinates
    bool blended = false;            // the display was asked to blend the surface
    bool smoothText = false;         // the window's text was last painted smooth
};

// Brings the display's blending of the window's surface in line with the window (its smooth
// edge, its size) and with whether the display blends now. Renders the coverage only when it is
// to be shown.
void syncSmoothEdge(WindowObject& top);
// Whether text painted into the window is smooth: its edges are smoothed (SmoothWindowRgn, or a
// path's region) and the display blends, whether or not the source allows a smooth edge (a
// picture keeps its hard outline, and the text over it is smoothed inside it).
bool smoothsText(const WindowObject& top);
// The edge whose alpha goes with the surface's presents, or null for an opaque surface: painting
// a blended one is not clipped by its region, and its presents reach its visible shape's box.
const SmoothEdge* blendedEdge(const WindowObject& top);
// A new region replaced the one the edge was made for; one that PathToRegion filled and that is
// unchanged since brings its outlines as the edge's source: true then, and the edge is to be
// synchronised once the display has the new shape.
bool regionReplaced(WindowObject& top);

} // namespace user
