// Start at update() (pixels in) and attachTo() (a buffer out). Buffers live in memfd memory
// shared with the compositor; each is drawn only where it missed changes (its `stale` box),
// which for the buffer shown before the last one is the last change and this one.
#include "platform/display/wayland/ShmPresenter.h"

#include "platform/display/Premultiply.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace display::wayland {

namespace {

// One buffer can be with the compositor while the other is drawn; retired buffers do not count
// towards this limit.
constexpr int MaxBuffers = 2;

// ceil(value * scale120 / 120) for value >= 0.
int scaled(int value, int scale120) {
    // Adding 119 before the truncating division rounds up: 3 at scale 180 gives (540 + 119) / 120
    // = 5, for an exact 4.5. The product is taken in 64 bits so that a large coordinate cannot
    // overflow an int.
    return static_cast<int>((static_cast<long long>(value) * scale120 + 119) / 120);
}

} // namespace

const wl_buffer_listener ShmPresenter::bufferListener = {&ShmPresenter::onBufferRelease};

ShmPresenter::ShmPresenter(wl_shm* shm, std::function<void()> onRelease)
    : m_shm(shm), m_onRelease(std::move(onRelease)) {}

ShmPresenter::~ShmPresenter() {
    for (auto& buffer : m_buffers)
        destroy(*buffer);
}

// The null checks let this run on a buffer that is only partly set up, and clearing both pointers
// makes a second call do nothing. The Buffer object itself stays in m_buffers for the caller to
// erase.
void ShmPresenter::destroy(Buffer& buffer) {
    if (buffer.buffer)
        wl_buffer_destroy(buffer.buffer);
    if (buffer.data)
        munmap(buffer.data, buffer.bytes);
    buffer.buffer = nullptr;
    buffer.data = nullptr;
}

int ShmPresenter::bufferWidth() const {
    return scaled(m_width, m_scale120);
}

int ShmPresenter::bufferHeight() const {
    return scaled(m_height, m_scale120);
}

// Used when the buffer size changes. A held buffer may still be read by the compositor, so it is
// only marked here and onBufferRelease destroys it later; the others go at once.
void ShmPresenter::retireAll() {
    std::erase_if(m_buffers, [this](const std::unique_ptr<Buffer>& b) {
        if (b->held) {
            b->retired = true;
            return false;
        }
        destroy(*b);
        return true;
    });
}

// Both marks are needed: m_damage makes the next attachTo go ahead, and the full stale box makes
// whichever buffer it picks be redrawn completely.
void ShmPresenter::forget() {
    m_damage = {0, 0, m_width, m_height};
    for (auto& buffer : m_buffers)
        buffer->stale = m_damage;
}

void ShmPresenter::update(const PixelView& pixels, std::span<const Box> dirty) {
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
        return;
    // A new size invalidates everything kept per window pixel. m_width and m_height are set first
    // because rasterizeShape and the damage box read them; the old buffers are retired, and
    // freeBuffer then makes new ones of the new size.
    if (pixels.width != m_width || pixels.height != m_height) {
        m_width = pixels.width;
        m_height = pixels.height;
        m_copy.assign(std::size_t(m_width) * std::size_t(m_height), 0);
        m_alphaTaken = false;
        m_changes.forget();
        rasterizeShape();
        retireAll();
        m_damage = {0, 0, m_width, m_height};
    }
    // The alpha is copied once, whole, and kept until setBlend or a resize clears m_alphaTaken.
    // Everything is then redrawn, since the colours in m_copy may be unchanged while their alpha
    // is not.
    if (m_blended && !m_alphaTaken && pixels.alpha) {
        m_alpha.assign(std::size_t(m_width) * std::size_t(m_height), 0);
        for (int y = 0; y < m_height; ++y)
            std::memcpy(m_alpha.data() + std::size_t(y) * m_width,
                        pixels.alpha + std::size_t(y) * pixels.alphaStride, std::size_t(m_width));
        m_alphaTaken = true;
        forget();
    }
    for (const Box& box : dirty) {
        // The comparison needs the previous pixels, so m_copy is overwritten only after it. An
        // empty result adds no damage, and an update that changed nothing leads to no attach.
        const Box part = m_changes.toSend(pixels, m_copy.data(), m_width, box);
        if (part.empty())
            continue;
        for (int y = part.top; y < part.bottom; ++y)
            std::memcpy(m_copy.data() + std::size_t(y) * m_width + part.left,
                        pixels.pixels + std::size_t(y) * pixels.stride + part.left,
                        std::size_t(part.width()) * 4);
        // The change is recorded twice: m_damage is what the compositor has yet to be shown and is
        // cleared at each attach, while a buffer's stale box lasts until that same buffer is
        // drawn.
        m_damage = around(m_damage, part);
        for (auto& buffer : m_buffers)
            buffer->stale = around(buffer->stale, part);
    }
}

void ShmPresenter::setShape(bool shaped, std::span<const Box> boxes, int width, int height) {
    m_shaped = shaped;
    m_shape.assign(boxes.begin(), boxes.end());
    if (width == m_width && height == m_height) {
        // A new shape alters the result without altering any window pixel, so update() would find
        // no change; hence the full redraw.
        rasterizeShape();
        forget();
    }
    // Otherwise the next update, of the new size, rasterizes it.
}

// Until an update brings alpha, draw() keeps using the shape mask, even with blending on.
void ShmPresenter::setBlend(bool blend) {
    m_blended = blend;
    m_alphaTaken = false;
    m_alpha.clear();
    forget();
}

void ShmPresenter::rasterizeShape() {
    // Without a shape the mask is all ones, so draw() needs no separate case for it. The boxes
    // below are clipped to the window and may overlap.
    m_inside.assign(std::size_t(m_width) * std::size_t(m_height), m_shaped ? 0 : 1);
    if (!m_shaped)
        return;
    for (const Box& b : m_shape) {
        const int left = std::max(b.left, 0);
        const int right = std::min(b.right, m_width);
        if (left >= right)
            continue;
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, m_height); ++y)
            std::memset(m_inside.data() + std::size_t(y) * m_width + left, 1,
                        std::size_t(right - left));
    }
}

void ShmPresenter::setScale(int scale120) {
    // The floor of 30, a quarter size, also keeps draw() from dividing by zero.
    scale120 = std::max(scale120, 120 / 4);
    if (scale120 == m_scale120)
        return;
    m_scale120 = scale120;
    retireAll();
    // The copy, the mask and the alpha are in window pixels and stay valid; only the buffers
    // depend on the scale.
    m_damage = {0, 0, m_width, m_height};
}

std::unique_ptr<ShmPresenter::Buffer> ShmPresenter::makeBuffer(int width, int height) {
    auto buffer = std::make_unique<Buffer>();
    buffer->owner = this;
    buffer->width = width;
    buffer->height = height;
    buffer->bytes = std::size_t(width) * std::size_t(height) * 4;
    const int fd = memfd_create("hlvry-surface", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The file must have its full length before it is written through the mapping: touching pages
    // past its end raises SIGBUS.
    if (ftruncate(fd, static_cast<off_t>(buffer->bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    // MAP_SHARED is what lets the compositor see what is drawn here; a private mapping would keep
    // the writes in this process.
    void* memory = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    buffer->data = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<std::int32_t>(buffer->bytes));
    buffer->buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool); // the buffer keeps the memory
    // The mapping outlives the descriptor, and libwayland duplicates the descriptor when it queues
    // the request, so it can be closed here.
    close(fd);
    // The listener keeps this raw pointer, so a Buffer must not move; m_buffers holds unique_ptrs,
    // and growing or erasing leaves the other objects in place.
    wl_buffer_add_listener(buffer->buffer, &bufferListener, buffer.get());
    buffer->stale = {0, 0, m_width, m_height};
    return buffer;
}

ShmPresenter::Buffer* ShmPresenter::freeBuffer() {
    const int width = bufferWidth();
    const int height = bufferHeight();
    int live = 0;
    for (auto& buffer : m_buffers) {
        // Retired buffers have the wrong size and are skipped, so after a resize a new buffer can
        // be made while old ones are still held.
        if (buffer->retired)
            continue;
        ++live;
        if (!buffer->held)
            return buffer.get();
    }
    if (live >= MaxBuffers)
        return nullptr;
    auto made = makeBuffer(width, height);
    if (!made)
        return nullptr;
    m_buffers.push_back(std::move(made));
    return m_buffers.back().get();
}

void ShmPresenter::onBufferRelease(void* data, wl_buffer*) {
    auto* buffer = static_cast<Buffer*>(data);
    // Taken before the erase below, which frees the Buffer.
    ShmPresenter* self = buffer->owner;
    buffer->held = false;
    if (buffer->retired) {
        self->destroy(*buffer);
        std::erase_if(self->m_buffers,
                      [buffer](const std::unique_ptr<Buffer>& b) { return b.get() == buffer; });
    }
    if (self->m_waitingForRelease) {
        // Cleared before the callback, because an attachTo() made from it may have to set the flag
        // again.
        self->m_waitingForRelease = false;
        if (self->m_onRelease)
            self->m_onRelease();
    }
}

// Rounding both edges up matches the floor in draw(): at scale 180, window pixel 1 covers buffer
// pixels from 2 up to but not including 3, and pixel 0 covers 0 and 1.
Box ShmPresenter::toBuffer(const Box& w) const {
    return {scaled(w.left, m_scale120), scaled(w.top, m_scale120),
            std::min(scaled(w.right, m_scale120), bufferWidth()),
            std::min(scaled(w.bottom, m_scale120), bufferHeight())};
}

void ShmPresenter::draw(Buffer& buffer, const Box& windowBox) {
    const Box box = toBuffer(windowBox);
    if (box.empty())
        return;
    // The window pixel each buffer pixel shows: floor(b * 120 / scale).
    auto source = [this](int b, int limit) {
        return std::min(static_cast<int>(static_cast<long long>(b) * 120 / m_scale120), limit - 1);
    };
    // The source column of each buffer column is the same in every row, so the divisions are done
    // once per draw.
    std::vector<int> columns(std::size_t(box.width()));
    for (int x = box.left; x < box.right; ++x)
        columns[std::size_t(x - box.left)] = source(x, m_width);
    const bool blended = m_blended && m_alphaTaken;
    for (int y = box.top; y < box.bottom; ++y) {
        const int wy = source(y, m_height);
        const std::uint32_t* from = m_copy.data() + std::size_t(wy) * m_width;
        std::uint32_t* to = buffer.data + std::size_t(y) * buffer.width;
        if (blended) {
            const std::uint8_t* alpha = m_alpha.data() + std::size_t(wy) * m_width;
            for (int x = box.left; x < box.right; ++x) {
                const int wx = columns[std::size_t(x - box.left)];
                to[x] = premultiplied(from[wx], alpha[wx]);
            }
            continue;
        }
        const std::uint8_t* inside = m_inside.data() + std::size_t(wy) * m_width;
        for (int x = box.left; x < box.right; ++x) {
            const int wx = columns[std::size_t(x - box.left)];
            // Inside the shape the pixel is made opaque, 0x00336699 becoming 0xff336699; outside
            // it is 0, since premultiplied transparency has no colour either.
            to[x] = inside[wx] ? 0xff000000u | from[wx] : 0u;
        }
    }
}

bool ShmPresenter::attachTo(wl_surface* surface, bool damageInBufferPixels) {
    if (m_damage.empty() || m_width <= 0 || m_height <= 0)
        return false;
    Buffer* buffer = freeBuffer();
    if (!buffer) {
        // m_damage is left as it is, so the change is still there when the release callback leads
        // to another attempt.
        m_waitingForRelease = true;
        return false;
    }
    // The stale box is drawn, not m_damage: this buffer may also lack changes that went out in the
    // other one.
    draw(*buffer, buffer->stale);
    buffer->stale = {};
    buffer->held = true;
    wl_surface_attach(surface, buffer->buffer, 0, 0);
    if (damageInBufferPixels) {
        // wl_surface_damage_buffer takes buffer pixels, hence the conversion; wl_surface_damage in
        // the other branch takes surface coordinates, for which the window's pixels are used.
        const Box d = toBuffer(m_damage);
        wl_surface_damage_buffer(surface, d.left, d.top, d.width(), d.height());
    } else {
        wl_surface_damage(surface, m_damage.left, m_damage.top, m_damage.width(),
                          m_damage.height());
    }
    m_damage = {};
    return true;
}

} // namespace display::wayland
