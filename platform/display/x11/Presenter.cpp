// Pixel transfer for one window. Start at present(): each dirty rectangle is narrowed to the
// pixels that differ from the copy of what was sent last (ChangeFinder), those parts are copied
// into the copy and sent from there. Pixels are sent as they are when the visual is 24-bit
// TrueColor in host byte order, converted pixel by pixel otherwise.
#include "platform/display/x11/Presenter.h"

#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

namespace {

// From this size on a rectangle goes through the segment: below it, copying it into the request
// costs less than the wake-up that the completion event of a segment put brings.
constexpr std::size_t ShmPutMinBytes = 64 * 1024;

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
    releaseHeapImage();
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

void Presenter::releaseHeapImage() {
    if (!m_heapImage)
        return;
    m_heapImage->data = nullptr; // the vector's
    XDestroyImage(m_heapImage);
    m_heapImage = nullptr;
}

bool Presenter::ensureShmImage(int width, int height) {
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

bool Presenter::ensureBuffer(int width, int height) {
    if (m_shown && m_bufferWidth >= width && m_bufferHeight >= height)
        return true;
    m_shown = nullptr;
    m_changes.forget();
    releaseHeapImage();
    if (ensureShmImage(width, height)) {
        m_heapShown = {};
        m_shown = reinterpret_cast<std::uint32_t*>(m_shmImage->data);
        m_shownStride = m_shmImage->bytes_per_line / 4;
    } else {
        m_heapShown.assign(std::size_t(width) * std::size_t(height), 0);
        m_shown = m_heapShown.data();
        m_shownStride = width;
        if (m_directFormat) {
            m_heapImage =
                XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                             reinterpret_cast<char*>(m_shown), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, width * 4);
            if (!m_heapImage) {
                m_shown = nullptr;
                return false;
            }
        }
    }
    m_bufferWidth = width;
    m_bufferHeight = height;
    return true;
}

void Presenter::copyIn(const PixelView& pixels, const Box& box) {
    for (int y = box.top; y < box.bottom; ++y)
        std::memcpy(m_shown + std::size_t(y) * m_shownStride + box.left,
                    pixels.pixels + std::size_t(y) * pixels.stride + box.left,
                    std::size_t(box.width()) * 4);
}

bool Presenter::present(const PixelView& pixels, std::span<const Box> dirty) {
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
        return false;
    if (!ensureBuffer(pixels.width, pixels.height))
        return false;
    // The server reads the segment while it processes a segment put: wait for the last one
    // before writing over it. Each such put asks for a completion event, which tells Xlib that
    // the put was processed when the event is read with the others.
    if (m_shmImage && LastKnownRequestProcessed(m_display) < m_lastShmPutSerial)
        XSync(m_display, False);
    bool sent = false;
    for (const Box& box : dirty)
        for (const Box& part : m_changes.partsToSend(pixels, m_shown, m_shownStride, box)) {
            copyIn(pixels, part);
            put(part);
            sent = true;
        }
    if (sent)
        XFlush(m_display);
    return sent;
}

void Presenter::lost(const Box& area, unsigned long serial) {
    m_changes.forget(area);
    // What was put after the server lost the area is there; puts before it are older than any
    // event still to come.
    std::erase_if(m_recentPuts, [serial](const RecentPut& put) { return put.serial <= serial; });
    for (const RecentPut& put : m_recentPuts)
        m_changes.shownAgain(put.box);
}

void Presenter::put(const Box& box) {
    const auto width = static_cast<unsigned>(box.width());
    const auto height = static_cast<unsigned>(box.height());
    m_sentPixels += std::uint64_t(width) * height;
    if (m_recentPuts.size() == MaxRecentPuts)
        m_recentPuts.erase(m_recentPuts.begin());
    m_recentPuts.push_back({NextRequest(m_display), box});
    if (m_shmImage && std::size_t(width) * height * 4 >= ShmPutMinBytes) {
        m_lastShmPutSerial = NextRequest(m_display);
        XShmPutImage(m_display, m_window, m_gc, m_shmImage, box.left, box.top, box.left, box.top,
                     width, height, True);
    } else if (XImage* image = m_shmImage ? m_shmImage : m_heapImage) {
        // Xlib copies the rectangle into the request.
        XPutImage(m_display, m_window, m_gc, image, box.left, box.top, box.left, box.top, width,
                  height);
    } else {
        putConverted(box);
    }
}

void Presenter::putConverted(const Box& box) {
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
        const std::uint32_t* row = m_shown + std::size_t(box.top + y) * m_shownStride;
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
