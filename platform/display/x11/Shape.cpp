// Sending a shape: small ones in one ShapeRectangles request, large ones in chunks or as a mask
// (applyShape picks by ShapeTransfer). The input shape is copied from the bounding shape in the
// server, so the boxes cross the wire once; a blended window's two shapes differ, and each goes
// on its own.
#include "platform/display/x11/Shape.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace display::x11 {

namespace {

// A shape that fits in one ShapeRectangles request goes as rectangles; a larger one as a mask.
// Each request makes the server validate the window tree again, at a cost that grows faster
// than the region, so two or more chunks (ShapeSet, then ShapeUnion on an ever larger region)
// cost it far more than one mask, while within one request the rectangles are a little cheaper
// (no pixmap to fill and turn into a region). Server CPU per shape (bench/X11ShapeBench.cpp,
// Xvfb; rectangles / mask):
//   checkerboard  30k: 69 / 76 ms   40k: 156 / 108 ms   100k: 886 / 326 ms   1M: 179 s / 0.19 s
//   glyph-like    30k: 49 / 58 ms   40k: 118 / 84 ms    100k: 464 / 164 ms   1M: 5.9 s / 0.22 s
// The client's own time is a few milliseconds either way.

// The server keeps the corners of a rectangle in 16 bits: each box is cut to the part of it
// whose edges fit, which is all that a window shows anyway.
std::vector<XRectangle> toRectangles(const ShapeSource& shape) {
    std::vector<XRectangle> rects;
    rects.reserve(shape.size());
    shape.forEach([&](const Box& b) {
        const int left = std::max(b.left, SHRT_MIN), top = std::max(b.top, SHRT_MIN);
        const int right = std::min(b.right, SHRT_MAX), bottom = std::min(b.bottom, SHRT_MAX);
        if (left < right && top < bottom)
            rects.push_back(XRectangle{static_cast<short>(left), static_cast<short>(top),
                                       static_cast<unsigned short>(right - left),
                                       static_cast<unsigned short>(bottom - top)});
    });
    return rects;
}

void sendRectangles(Display* display, Window window, int kind, const ShapeSource& shape) {
    std::vector<XRectangle> rects = toRectangles(shape);
    const std::size_t chunk = maxShapeRectanglesPerRequest(display);
    std::size_t done = 0;
    int op = ShapeSet;
    do {
        std::size_t n = std::min(chunk, rects.size() - done);
        XShapeCombineRectangles(display, window, kind, 0, 0, rects.data() + done,
                                static_cast<int>(n), op, YXBanded);
        op = ShapeUnion;
        done += n;
    } while (done < rects.size());
}

void sendMask(Display* display, Window window, int kind, const ShapeSource& shape, int width,
              int height) {
    // The server makes no pixmap with a side beyond 32767, nor does a window reach further.
    width = std::clamp(width, 1, SHRT_MAX);
    height = std::clamp(height, 1, SHRT_MAX);
    Pixmap mask = XCreatePixmap(display, window, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 1);
    GC gc = XCreateGC(display, mask, 0, nullptr);
    XSetForeground(display, gc, 0);
    XFillRectangle(display, mask, gc, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XSetForeground(display, gc, 1);
    std::vector<XRectangle> rects = toRectangles(shape);
    XFillRectangles(display, mask, gc, rects.data(), static_cast<int>(rects.size()));
    XShapeCombineMask(display, window, kind, 0, 0, mask, ShapeSet);
    XFreeGC(display, gc);
    XFreePixmap(display, mask);
}

// One of the window's shapes, `kind`, to the union of the boxes of `shape`.
void sendShape(Display* display, Window window, int kind, const ShapeSource& shape, int width,
               int height, ShapeTransfer transfer) {
    bool useMask =
        transfer == ShapeTransfer::Mask ||
        (transfer == ShapeTransfer::Auto && shape.size() > maxShapeRectanglesPerRequest(display));
    if (useMask)
        sendMask(display, window, kind, shape, width, height);
    else
        sendRectangles(display, window, kind, shape);
}

} // namespace

ShapeSupport queryShapeSupport(Display* display) {
    ShapeSupport support;
    int event = 0;
    int error = 0;
    if (!XShapeQueryExtension(display, &event, &error))
        return support;
    support.bounding = true;
    int major = 0;
    int minor = 0;
    if (XShapeQueryVersion(display, &major, &minor))
        support.input = major > 1 || (major == 1 && minor >= 1);
    return support;
}

std::size_t maxShapeRectanglesPerRequest(Display* display) {
    // A request length counts 4-byte units in 16 bits; the ShapeRectangles header is 16 bytes
    // and each rectangle 8.
    const long units = std::min<long>(XMaxRequestSize(display), 65535);
    return static_cast<std::size_t>((units * 4 - 16) / 8);
}

void applyBoundingShape(Display* display, Window window, const ShapeSupport& support,
                        const ShapeSource& shape, int width, int height, ShapeTransfer transfer) {
    if (support.bounding)
        sendShape(display, window, ShapeBounding, shape, width, height, transfer);
}

void applyInputShape(Display* display, Window window, const ShapeSupport& support, bool shaped,
                     const ShapeSource& shape, int width, int height, ShapeTransfer transfer) {
    if (!support.input)
        return;
    if (shaped)
        sendShape(display, window, ShapeInput, shape, width, height, transfer);
    else
        XShapeCombineMask(display, window, ShapeInput, 0, 0, None, ShapeSet);
}

void boundByInputShape(Display* display, Window window, const ShapeSupport& support) {
    if (support.bounding && support.input)
        XShapeCombineShape(display, window, ShapeBounding, 0, 0, window, ShapeInput, ShapeSet);
}

void applyShape(Display* display, Window window, const ShapeSupport& support, bool shaped,
                const ShapeSource& shape, int width, int height, ShapeTransfer transfer) {
    if (!support.bounding)
        return;
    if (!shaped) {
        XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
        if (support.input)
            XShapeCombineMask(display, window, ShapeInput, 0, 0, None, ShapeSet);
        return;
    }
    applyBoundingShape(display, window, support, shape, width, height, transfer);
    if (support.input)
        XShapeCombineShape(display, window, ShapeInput, 0, 0, window, ShapeBounding, ShapeSet);
}

} // namespace display::x11
