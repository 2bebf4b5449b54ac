// Pixel transfer for one window. Start at present(): SHM when possible, else XPutImage; pixels
// are copied as they are when the visual is 24-bit TrueColor in host byte order, converted
// pixel by pixel otherwise.
#include "platform/display/x11/Presenter.h"

#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

namespace {

Box clip(const Box& box, int width, int height) {
    return Box{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width),
               std::min(box.bottom, height)};
}

} // namespace

Presenter::Presenter(Display* display, Window window, Visual* visual, int depth, bool& shmUsable)
    : m_display(display), m_window(window), m_visual(visual), m_depth(depth),
      m_shmUsable(shmUsable) {
    XGCValues values{};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    int bitsPerPixel = 0;
    int formats = 0;
    if (XPixmapFormatValues* list = XListPixmapFormats(display, &formats)) {
        for (int i = 0; i < formats; ++i)
            if (list[i].depth == depth)
                bitsPerPixel = list[i].bits_per_pixel;
        XFree(list);
    }
    m_directFormat = visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
                     bitsPerPixel == 32 && visual->red_mask == 0xff0000 &&
                     visual->green_mask == 0xff00 && visual->blue_mask == 0xff &&
                     ImageByteOrder(display) == hostOrder;
}

Presenter::~Presenter() {
    releaseShmImage();
    XFreeGC(m_display, m_gc);
}

void Presenter::releaseShmImage() {
    if (!m_shmImage)
        return;
    XShmDetach(m_display, &m_segment);
    XDestroyImage(m_shmImage); // frees the header only: data belongs to the segment
    shmdt(m_segment.shmaddr);
    m_shmImage = nullptr;
    m_segment = {};
}

bool Presenter::ensureShmImage(int width, int height) {
    if (m_shmImage && m_shmImage->width >= width && m_shmImage->height >= height)
        return true;
    releaseShmImage();
    if (!m_shmUsable || !m_directFormat)
        return false;
    XImage* image =
        XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr,
                        &m_segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) {
        m_shmUsable = false;
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * height;
    m_segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        XDestroyImage(image);
        m_shmUsable = false;
        return false;
    }
    m_segment.shmaddr = image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
    m_segment.readOnly = False;
    bool attached = false;
    if (m_segment.shmaddr != reinterpret_cast<char*>(-1)) {
        ErrorTrap trap(m_display);
        XShmAttach(m_display, &m_segment);
        attached = !trap.failed();
    }
    // Once both sides are attached the segment can be marked for removal: it goes away with the
    // last detach, even if this process dies.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (m_segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(m_segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        m_segment = {};
        m_shmUsable = false; // remote connection or no permission: XPutImage from now on
        return false;
    }
    m_shmImage = image;
    return true;
}

void Presenter::present(const PixelView& pixels, std::span<const Box> dirty) {
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
        return;
    if (ensureShmImage(pixels.width, pixels.height)) {
        // The server reads the segment while it processes the put: wait for the last one before
        // writing over it. Each put asks for a completion event, which tells Xlib that the put
        // was processed when the event is read with the others; a clock that presents every
        // second or two so never waits for a round trip.
        if (LastKnownRequestProcessed(m_display) < m_lastPutSerial)
            XSync(m_display, False);
        for (const Box& raw : dirty) {
            Box box = clip(raw, pixels.width, pixels.height);
            if (box.empty())
                continue;
            for (int y = box.top; y < box.bottom; ++y) {
                const std::uint32_t* from = pixels.pixels + std::size_t(y) * pixels.stride;
                char* to = m_shmImage->data + std::size_t(y) * m_shmImage->bytes_per_line;
                std::memcpy(to + box.left * 4, from + box.left, std::size_t(box.width()) * 4);
            }
            m_lastPutSerial = NextRequest(m_display);
            XShmPutImage(m_display, m_window, m_gc, m_shmImage, box.left, box.top, box.left,
                         box.top, static_cast<unsigned>(box.width()),
                         static_cast<unsigned>(box.height()), True);
        }
        XFlush(m_display);
        return;
    }
    for (const Box& raw : dirty) {
        Box box = clip(raw, pixels.width, pixels.height);
        if (box.empty())
            continue;
        if (m_directFormat)
            putDirect(pixels, box);
        else
            putConverted(pixels, box);
    }
    XFlush(m_display);
}

void Presenter::putDirect(const PixelView& pixels, const Box& box) {
    // An image header over the caller's memory: XPutImage copies the rectangle into the request.
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(pixels.pixels)),
                                 static_cast<unsigned>(pixels.width),
                                 static_cast<unsigned>(pixels.height), 32, pixels.stride * 4);
    if (!image)
        return;
    XPutImage(m_display, m_window, m_gc, image, box.left, box.top, box.left, box.top,
              static_cast<unsigned>(box.width()), static_cast<unsigned>(box.height()));
    image->data = nullptr;
    XDestroyImage(image);
}

void Presenter::putConverted(const PixelView& pixels, const Box& box) {
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(box.width()),
                                 static_cast<unsigned>(box.height()), 32, 0);
    if (!image)
        return;
    image->data = static_cast<char*>(std::calloc(std::size_t(image->bytes_per_line), box.height()));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    auto scale = [](std::uint32_t value, unsigned long mask) -> unsigned long {
        if (!mask)
            return 0;
        int shift = std::countr_zero(mask);
        int bits = std::popcount(mask);
        unsigned long v = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
        return (v << shift) & mask;
    };
    for (int y = 0; y < box.height(); ++y) {
        const std::uint32_t* row = pixels.pixels + std::size_t(box.top + y) * pixels.stride;
        for (int x = 0; x < box.width(); ++x) {
            std::uint32_t p = row[box.left + x];
            unsigned long pixel = scale((p >> 16) & 0xff, m_visual->red_mask) |
                                  scale((p >> 8) & 0xff, m_visual->green_mask) |
                                  scale(p & 0xff, m_visual->blue_mask);
            XPutPixel(image, x, y, pixel);
        }
    }
    XPutImage(m_display, m_window, m_gc, image, 0, 0, box.left, box.top,
              static_cast<unsigned>(box.width()), static_cast<unsigned>(box.height()));
    XDestroyImage(image); // frees the data too
}

} // namespace display::x11
