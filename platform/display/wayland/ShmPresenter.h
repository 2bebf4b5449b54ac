// Puts a surface's finished pixels on the compositor through two wl_shm buffers used in turn:
// a buffer the compositor holds (attached and not yet released) is never written. The presenter
// keeps a copy of the window's pixels as last given; what a dirty rectangle changed in it
// (ChangeFinder, as on X11) becomes the damage of the next commit, and each buffer is brought up
// to date only where it missed changes. Pixels outside the window's shape are transparent (ARGB,
// alpha 0); a blended window's pixels carry the alpha its presents give instead, premultiplied,
// and its shape then only takes input. At a scale above one the buffer has that many more pixels,
// each window pixel drawn as a block of them, so that the compositor does not blur the glyphs'
// edges.
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/ChangeFinder.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace display::wayland {

class ShmPresenter {
public:
    // `onRelease` runs when the compositor gives a buffer back while a change waits for one.
    ShmPresenter(wl_shm* shm, std::function<void()> onRelease);
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    // Takes the window's pixels within `dirty`; what changed waits for the next attach.
    void update(const PixelView& pixels, std::span<const Box> dirty);
    // The window's shape in its own pixels (`shaped` false: all of it), for a window of
    // width x height.
    void setShape(bool shaped, std::span<const Box> boxes, int width, int height);
    // Show the window by the alpha its updates carry (PixelView::alpha, taken whole from the next
    // one), or opaque within its shape again.
    void setBlend(bool blend);
    // The scale of the buffer in 120ths of the window's pixels (120: one buffer pixel each).
    void setScale(int scale120);
    int scale120() const { return m_scale120; }
    // Redraw all at the next attach (a surface mapped anew shows nothing yet).
    void forget();
    bool hasChanges() const { return !m_damage.empty(); }
    // The size of the buffers in their own pixels.
    int bufferWidth() const;
    int bufferHeight() const;

    // Draws what waits into a buffer the compositor does not hold and attaches it to `surface`
    // with its damage; the caller commits. False when nothing waits or both buffers are held.
    bool attachTo(wl_surface* surface, bool damageInBufferPixels);

private:
    struct Buffer {
        ShmPresenter* owner = nullptr;
        wl_buffer* buffer = nullptr;
        std::uint32_t* data = nullptr;
        std::size_t bytes = 0;
        int width = 0; // in buffer pixels
        int height = 0;
        bool held = false;    // attached, not released yet
        bool retired = false; // of an older size or scale: destroyed once released
        Box stale;            // window pixels changed since this buffer was drawn
    };

    static void onBufferRelease(void* data, wl_buffer* buffer);
    static const wl_buffer_listener bufferListener;

    Buffer* freeBuffer();
    std::unique_ptr<Buffer> makeBuffer(int width, int height);
    void destroy(Buffer& buffer);
    void retireAll();
    void rasterizeShape();
    void draw(Buffer& buffer, const Box& windowBox);
    Box toBuffer(const Box& windowBox) const;

    wl_shm* m_shm;
    std::function<void()> m_onRelease;
    int m_width = 0; // the window's size
    int m_height = 0;
    int m_scale120 = 120;
    std::vector<std::uint32_t> m_copy; // the window's pixels, 0x00RRGGBB
    ChangeFinder m_changes;
    bool m_shaped = false;
    std::vector<Box> m_shape;
    std::vector<std::uint8_t> m_inside; // per window pixel: within the shape
    bool m_blended = false;
    bool m_alphaTaken = false;         // m_alpha holds the alpha of the blending asked for
    std::vector<std::uint8_t> m_alpha; // per window pixel, while blended
    Box m_damage;                      // window pixels changed since the last attach
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    bool m_waitingForRelease = false;
};

} // namespace display::wayland
