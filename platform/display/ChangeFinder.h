// Which part of a dirty rectangle a presenter must send again: within what the surface is known
// to show already, only the pixels that differ from the copy of what was sent last; elsewhere
// the whole rectangle. Shared by the X11 and Wayland presenters, which keep that copy each in
// their own memory (a shared-memory segment, a pixel buffer).
#pragma once

#include "platform/display/Backend.h"

#include <cstdint>

namespace display {

class ChangeFinder {
public:
    // The part of `dirty` (clipped to the pixels) to send, empty for none. `shown` holds what was
    // sent last, `shownStride` pixels a row, at least as large as `now`. A rectangle that holds
    // all that is known becomes the known part: the caller sends what is returned.
    Box toSend(const PixelView& now, const std::uint32_t* shown, int shownStride, const Box& dirty);
    // The surface lost what it showed (exposed, reshaped, a new buffer): every rectangle goes
    // whole until one has covered what it showed before.
    void forget() { m_known = {}; }

private:
    Box m_known;     // where the surface is known to show the copy
    int m_width = 0; // the surface's size when the copy was made
    int m_height = 0;
};

} // namespace display
