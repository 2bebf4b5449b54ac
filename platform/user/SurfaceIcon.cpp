// A top-level window's icon for the display. Start at giveSurfaceIcon: the program's own icon as
// its package ships it, else the icon found through the window's class and its owners, turned
// into ARGB images.
#include "platform/user/internal/SurfaceIcon.h"

#include "platform/display/PngFile.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/kernel/internal/ProgramInfo.h"
#include "platform/user/ToolTip.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/Icon.h"
#include "platform/user/menu/internal/OpenMenu.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>

namespace user {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;

// One pixel of the icon as ARGB: opaque where the mask lets the colour through, transparent
// where the destination would show (an inverting pixel shows as the destination too).
std::uint32_t argbAt(const Icon& icon, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * icon.width + x;
    if (icon.mask[at])
        return 0;
    const COLORREF c = icon.colour[at];
    return Opaque | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The icon at `size` x `size`: each target pixel averages the source pixels it covers, weighted
// by their opacity, so that edges keep their colour when the icon is made smaller.
display::IconImage scaled(const Icon& icon, int size) {
    display::IconImage image;
    image.width = image.height = size;
    image.argb.resize(static_cast<std::size_t>(size) * size);
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            const int x0 = tx * icon.width / size;
            const int x1 = std::max(x0 + 1, (tx + 1) * icon.width / size);
            const int y0 = ty * icon.height / size;
            const int y1 = std::max(y0 + 1, (ty + 1) * icon.height / size);
            std::uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) {
                    const std::uint32_t p = argbAt(icon, x, y);
                    if (!(p & Opaque))
                        continue;
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++a;
                }
            std::uint32_t out = 0;
            if (a)
                out = ((a * 255 / n) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
            image.argb[static_cast<std::size_t>(ty) * size + tx] = out;
        }
    return image;
}

} // namespace

HICON surfaceIconOf(const WindowObject& w) {
    const Desktop& desktop = Desktop::instance();
    for (const WindowObject* o = &w; o; o = desktop.window(o->owner))
        if (o->windowClass && o->windowClass->icon)
            return o->windowClass->icon;
    return nullptr;
}

std::vector<display::IconImage> surfaceIconImages(HICON handle) {
    const Icon* icon = gdi::ObjectTable::instance().find<Icon>(handle);
    if (!icon || icon->width <= 0 || icon->height <= 0)
        return {};
    return {scaled(*icon, LargeSurfaceIcon), scaled(*icon, SmallSurfaceIcon)};
}

std::vector<display::IconImage> programIconImages() {
    std::vector<display::IconImage> images;
    if (const kernel::ProgramInfo* info = kernel::programInfo())
        for (std::span<const unsigned char> png : info->iconPngs)
            if (std::optional<display::IconImage> image = display::readPng(png))
                images.push_back(std::move(*image));
    return images;
}

void giveSurfaceIcon(WindowObject& w) {
    display::Backend* backend = Desktop::instance().backend();
    if (!backend || w.surface == display::NoSurface || w.iconGiven)
        return;
    w.iconGiven = true;
    // Menus and tooltips come and go with the pointer, and no window list shows them.
    const char* cls = w.windowClass ? w.windowClass->name.c_str() : "";
    if (strcasecmp(cls, MenuWindowClass) == 0 || strcasecmp(cls, TOOLTIPS_CLASSA) == 0)
        return;
    std::vector<display::IconImage> images = programIconImages();
    if (images.empty())
        images = surfaceIconImages(surfaceIconOf(w));
    if (!images.empty())
        backend->setIcon(w.surface, images);
}

} // namespace user
