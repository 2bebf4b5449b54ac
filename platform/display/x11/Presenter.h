// Puts a surface's finished pixels into its X window, only within the dirty rectangles and there
// only the part that differs from what the window already shows. The presenter keeps a copy of
// the pixels it sent: in a MIT-SHM segment when the server offers one that it can attach (a local
// connection), otherwise in memory of its own. Large rectangles go through the segment, small
// ones (a clock's moving hand) with XPutImage, which needs no completion event and so no second
// wake-up of the program. Owns the window's GC, images and segment.
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/ChangeFinder.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <span>
#include <vector>

namespace display::x11 {

class Presenter {
public:
    // `shmUsable` is the connection's verdict on MIT-SHM; a failed attach clears it for everyone.
    Presenter(Display* display, Window window, Visual* visual, int depth, bool& shmUsable);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Whether anything was sent: the connection was then flushed, and Xlib's flush reads what
    // the server had sent meanwhile into its queue.
    bool present(const PixelView& pixels, std::span<const Box> dirty);
    // The window lost what it showed (mapped again, a new alpha): the following presents send
    // their rectangles whole until one has covered what the window showed before.
    void forget() { m_changes.forget(); }
    // The window lost what it showed within `area` alone (its bounding shape grew there): the
    // following presents send that part of their rectangles whole.
    void forget(const Box& area) { m_changes.forget(area); }
    // The window lost what it showed within `area` once the server had processed the requests
    // up to `serial` (an Expose event's): what was put there after that stays.
    void lost(const Box& area, unsigned long serial);
    bool usesShm() const { return m_shmImage != nullptr; }
    // How many pixels the presents sent so far, for tests and benchmarks.
    std::uint64_t sentPixels() const { return m_sentPixels; }

private:
    bool ensureBuffer(int width, int height);
    bool ensureShmImage(int width, int height);
    void releaseShmImage();
    void releaseHeapImage();
    void copyIn(const PixelView& pixels, const Box& box);
    void put(const Box& box);
    void putConverted(const Box& box);

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    bool& m_shmUsable;
    GC m_gc;
    bool m_directFormat = false; // 0x00RRGGBB words are the server's pixel format
    // The pixels sent last, in 0x00RRGGBB words: the segment's memory or m_heapShown.
    std::uint32_t* m_shown = nullptr;
    int m_shownStride = 0; // in pixels
    int m_bufferWidth = 0; // what the buffer holds at most
    int m_bufferHeight = 0;
    ChangeFinder m_changes; // what of a dirty rectangle differs from m_shown
    std::vector<std::uint32_t> m_heapShown;
    XImage* m_heapImage = nullptr; // a header over m_heapShown for XPutImage (direct format)
    XImage* m_shmImage = nullptr;
    XShmSegmentInfo m_segment{};
    unsigned long m_lastShmPutSerial = 0;
    std::uint64_t m_sentPixels = 0;
    // The latest puts, each with its request's serial, for lost(); the oldest go first.
    struct RecentPut {
        unsigned long serial;
        Box box;
    };
    static constexpr std::size_t MaxRecentPuts = 32;
    std::vector<RecentPut> m_recentPuts;
};

} // namespace display::x11
