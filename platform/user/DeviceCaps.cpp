/*
 * Answers capability queries from the attached display, asked again on each call; the context is
 * only tested for null, so a memory bitmap's context reports the screen's size, not the bitmap's.
 */
#include "platform/user/DeviceCaps.h"

#include "platform/display/Backend.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/UiFont.h"

namespace {

constexpr int BitsPerPixel = 32;

} // namespace

int GetDeviceCaps(HDC dc, int index) {
    if (!dc)
        return 0;
    display::Backend* backend = user::Desktop::instance().backend();
    // With no display attached, the size comes from a default-constructed ScreenFacts, while depth
    // and planes still answer 32 and 1.
    const display::ScreenFacts screen = backend ? backend->screen() : display::ScreenFacts{};
    switch (index) {
    case HORZRES:
        return screen.width;
    case VERTRES:
        return screen.height;
    case BITSPIXEL:
        return BitsPerPixel;
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return user::displayDpi();
    default:
        return 0;
    }
}
