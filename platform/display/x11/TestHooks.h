// What tests and benchmarks may reach inside a back end made by openX11Backend (OpenX11Backend.h):
// its X window ids, the way it sends shapes, a round trip to the server, whether it presents
// through shared memory and how many pixels, and how many X errors it has reported. No X11
// types.
#pragma once

#include "platform/display/Backend.h"

#include <cstdint>

namespace display::x11 {

// How a shape's rectangles travel to the server; Auto picks by size.
enum class ShapeTransfer { Auto, Rectangles, Mask };

std::uint32_t nativeWindow(Backend& backend, SurfaceId id); // the X window id, 0 if none
void setShapeTransfer(Backend& backend, ShapeTransfer transfer);
void sync(Backend& backend); // waits until the server has processed every request so far
bool usesShm(Backend& backend, SurfaceId id);
// The pixels presents sent to the surface's window since it was made (a blended surface's
// window is made anew when it starts or stops blending).
std::uint64_t presentedPixels(Backend& backend, SurfaceId id);
unsigned unexpectedErrorCount(); // X errors reported on stderr by this process so far

} // namespace display::x11
