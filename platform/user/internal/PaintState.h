// user::PaintState: what of one window is to be painted again, its update region (client
// coordinates) and whether its background is to be erased first. Invalidation adds to it,
// validation takes from it, a paint takes all of it at BeginPaint (begin) and hands back at
// EndPaint the area it covered (end), and a WM_PAINT that began no paint validates the window
// (afterPaintMessage). The methods live with painting, in Painting.cpp; nothing else changes
// the state.
#pragma once

#include "platform/gdi/internal/Region.h"

#include <cstdint>

namespace user {

class PaintState {
public:
    // `area` is to be painted again; with `erase` (and an area that is not empty) its background
    // is erased first.
    void invalidate(const gdi::Region& area, bool erase);
    // All of `client`, erased first, replacing whatever was to be painted (a window shown,
    // resized or uncovered whole).
    void invalidateAll(const RECT& client);
    // Nothing is to be painted any more.
    void validate();
    // `box` no longer is; the erase goes with the last of the area.
    void validate(const gdi::RegionBox& box);

    // Whether a WM_PAINT is due.
    bool pending() const { return !m_update.empty() || m_erase; }
    const gdi::Region& update() const { return m_update; }

    // A paint begins: it takes the update region and the erase, leaving nothing to paint.
    struct Taken {
        gdi::Region area;
        bool erase = false;
    };
    Taken begin();
    // The paint ended: the area it took, which is what it may have drawn in.
    gdi::Region end();

    // How many paints began so far. The dispatch of a WM_PAINT reads it before and hands it to
    // afterPaintMessage, which validates the window when no paint began meanwhile: a window that
    // does not paint has to be, or WM_PAINT would never stop. What a paint invalidates while it
    // runs stays to be painted by the next WM_PAINT.
    std::uint64_t paintsBegun() const { return m_paintsBegun; }
    void afterPaintMessage(std::uint64_t begunBefore);

private:
    gdi::Region m_update;
    bool m_erase = false;
    gdi::Region m_painting; // the area of the paint begun last, until it ends
    std::uint64_t m_paintsBegun = 0;
};

} // namespace user
