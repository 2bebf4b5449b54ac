// A window's bounding and input shape from y-x banded boxes (SHAPE extension).
//
// libXext sends XShapeCombineRectangles without BIG-REQUESTS, so one request carries at most
// 32,765 rectangles; more would wrap the request length. A large shape therefore goes either in
// chunks (the first with ShapeSet, the rest with ShapeUnion) or as a 1-bit mask the server turns
// into a region; a shape that needs more than one request goes as a mask (Shape.cpp has the
// figures of bench/X11ShapeBench.cpp).
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/x11/TestHooks.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <span>

namespace display::x11 {

struct ShapeSupport {
    bool bounding = false; // SHAPE present
    bool input = false;    // SHAPE 1.1: a separate input shape
};

ShapeSupport queryShapeSupport(Display* display);

// The number of rectangles one ShapeRectangles request may carry on this connection.
std::size_t maxShapeRectanglesPerRequest(Display* display);

// Sets both shapes of `window` (width x height) to the union of the boxes of `shape`, or to the
// whole window when `shaped` is false. Does nothing without SHAPE: the window stays rectangular.
void applyShape(Display* display, Window window, const ShapeSupport& support, bool shaped,
                const ShapeSource& shape, int width, int height, ShapeTransfer transfer);

// Sets the bounding shape alone (what is seen) to the union of the boxes of `shape`; the input
// shape stays as it was. For a blended window whose smooth fringe takes no input.
void applyBoundingShape(Display* display, Window window, const ShapeSupport& support,
                        const ShapeSource& shape, int width, int height, ShapeTransfer transfer);

// Sets the input shape alone (what takes input) to the union of the boxes of `shape`, or to the
// whole window when `shaped` is false; the bounding shape stays as it was. For a blended window,
// whose bounding shape is its visible shape, the region and the smooth fringe.
void applyInputShape(Display* display, Window window, const ShapeSupport& support, bool shaped,
                     const ShapeSource& shape, int width, int height, ShapeTransfer transfer);

// Sets the bounding shape to the input shape again.
void boundByInputShape(Display* display, Window window, const ShapeSupport& support);

} // namespace display::x11
