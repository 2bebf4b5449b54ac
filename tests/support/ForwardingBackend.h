// A display back end that hands every call to another one, for a test that watches or changes a
// few of them: derive, override those, and call the base for the rest of their work.
#pragma once

#include "platform/display/Backend.h"

#include <memory>
#include <utility>

namespace testing_support {

// Holds the wrapped back end and passes on each call overridden here with its arguments unchanged,
// returning whatever comes back. It keeps no state besides that pointer, so surface ids are the
// inner back end's own and mean the same on both sides. A derived class sees a call first and
// decides whether the inner one hears of it. Calls that the inner back end makes on itself don't
// come back through these overrides. A virtual function with a default body that is added to
// display::Backend needs a forwarder here too, or the default runs in place of the inner version.
class ForwardingBackend : public display::Backend {
public:
    // Takes ownership, and `inner` must not be null: the forwarders dereference it without a
    // check.
    explicit ForwardingBackend(std::unique_ptr<display::Backend> inner)
        : m_inner(std::move(inner)) {}

    // Reaches the wrapped back end directly, past the overrides of a derived class. The reference
    // is good only while this object lives.
    display::Backend& inner() { return *m_inner; }

    using display::Backend::wait;
    display::SurfaceId createSurface(const display::SurfaceHints& hints,
                                     display::Box frame) override {
        return m_inner->createSurface(hints, frame);
    }
    void destroySurface(display::SurfaceId id) override { m_inner->destroySurface(id); }
    void configure(display::SurfaceId id, display::Box frame, bool shown, bool raise) override {
        m_inner->configure(id, frame, shown, raise);
    }
    void setTitle(display::SurfaceId id, const std::string& utf8) override {
        m_inner->setTitle(id, utf8);
    }
    void setIcon(display::SurfaceId id, std::span<const display::IconImage> images) override {
        m_inner->setIcon(id, images);
    }
    void setModal(display::SurfaceId id, bool modal) override { m_inner->setModal(id, modal); }
    std::optional<std::string> desktopParentHandle(display::SurfaceId id) override {
        return m_inner->desktopParentHandle(id);
    }
    std::optional<display::Box> frameExtents(display::SurfaceId id) override {
        return m_inner->frameExtents(id);
    }
    void setTopmost(display::SurfaceId id, bool topmost) override {
        m_inner->setTopmost(id, topmost);
    }
    void setShape(display::SurfaceId id, bool shaped, const display::ShapeSource& shape) override {
        m_inner->setShape(id, shaped, shape);
    }
    void present(display::SurfaceId id, const display::PixelView& pixels,
                 std::span<const display::Box> dirty) override {
        m_inner->present(id, pixels, dirty);
    }
    bool composites() override { return m_inner->composites(); }
    void setBlend(display::SurfaceId id, bool blend, const display::ShapeSource& visible) override {
        m_inner->setBlend(id, blend, visible);
    }
    // Declaring this overload would hide the base's other functions named wait, hence the
    // using-declaration above. The span isn't copied, so whatever the inner back end writes into
    // `watches` lands in the caller's own array.
    std::vector<display::Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                                     std::span<display::DescriptorWatch> watches) override {
        return m_inner->wait(deadline, watches);
    }
    void wake() override { m_inner->wake(); }
    display::ScreenFacts screen() override { return m_inner->screen(); }
    bool beginSystemMove(display::SurfaceId id, int x, int y, int button) override {
        return m_inner->beginSystemMove(id, x, y, button);
    }
    void cancelSystemMove(display::SurfaceId id) override { m_inner->cancelSystemMove(id); }
    void grabInput(display::SurfaceId id, bool grab) override { m_inner->grabInput(id, grab); }
    void setDropTarget(display::SurfaceId id, bool accepts) override {
        m_inner->setDropTarget(id, accepts);
    }
    void setClipboardText(const std::string& utf8) override { m_inner->setClipboardText(utf8); }
    std::optional<std::string> clipboardText() override { return m_inner->clipboardText(); }
    void bell() override { m_inner->bell(); }
    void setPrimaryText(const std::string& utf8) override { m_inner->setPrimaryText(utf8); }
    std::optional<std::string> primaryText() override { return m_inner->primaryText(); }

private:
    std::unique_ptr<display::Backend> m_inner;
};

} // namespace testing_support
