// Puts a surface's finished pixels into its X window, only within the dirty rectangles: through a
// MIT-SHM segment when the server offers one that it can attach (a local connection), otherwise
// with XPutImage straight from the caller's pixels. Owns the window's GC, image and segment.
#pragma once

#include "platform/display/Backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <span>

namespace display::x11 {

class Presenter {
public:
    // `shmUsable` is the connection's verdict on MIT-SHM; a failed attach clears it for everyone.
    Presenter(Display* display, Window window, Visual* visual, int depth, bool& shmUsable);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    void present(const PixelView& pixels, std::span<const Box> dirty);
    bool usesShm() const { return m_shmImage != nullptr; }

private:
    bool ensureShmImage(int width, int height);
    void releaseShmImage();
    void putDirect(const PixelView& pixels, const Box& box);
    void putConverted(const PixelView& pixels, const Box& box);

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    bool& m_shmUsable;
    GC m_gc;
    bool m_directFormat = false; // 0x00RRGGBB words are the server's pixel format
    XImage* m_shmImage = nullptr;
    XShmSegmentInfo m_segment{};
    unsigned long m_lastPutSerial = 0;
};

} // namespace display::x11
