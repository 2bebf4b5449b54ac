// The test hooks of TestHooks.h: each casts the Backend to the X11 back end and asks it.
#include "platform/display/x11/TestHooks.h"

#include "platform/display/x11/X11Backend.h"

namespace display::x11 {

std::uint32_t nativeWindow(Backend& backend, SurfaceId id) {
    return static_cast<std::uint32_t>(static_cast<X11Backend&>(backend).windowOf(id));
}

void setShapeTransfer(Backend& backend, ShapeTransfer transfer) {
    static_cast<X11Backend&>(backend).setShapeTransfer(transfer);
}

void sync(Backend& backend) {
    static_cast<X11Backend&>(backend).sync();
}

bool usesShm(Backend& backend, SurfaceId id) {
    return static_cast<X11Backend&>(backend).usesShm(id);
}

std::uint64_t presentedPixels(Backend& backend, SurfaceId id) {
    return static_cast<X11Backend&>(backend).presentedPixels(id);
}

} // namespace display::x11
