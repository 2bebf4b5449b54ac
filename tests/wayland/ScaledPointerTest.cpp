// The Wayland back end's pointer on a window laid out at the output's scale, beside a headless
// sway at scale 2: a dialog's pixels are twice its logical size there, so a drag across it with
// the button held goes twice as many of its pixels as the pointer goes logical ones, as a drag
// with no button does.
#include "platform/display/wayland/OpenWaylandBackend.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/SwayWindows.h"
#include "tests/support/wayland/VirtualPointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace display;
using testing_wayland::Screenshot;
using testing_wayland::swayWindow;
using testing_wayland::VirtualPointer;

constexpr char kTitle[] = "Dragged at scale two";

class ScaledPointer : public ::testing::Test {
protected:
    ScaledPointer() { EXPECT_EQ(std::system("swaymsg -q output HEADLESS-1 scale 2"), 0); }
    ~ScaledPointer() override {
        backend.reset();
        std::system("swaymsg -q output HEADLESS-1 scale 1");
    }

    // Runs the back end until `done` holds of an event it reported, for up to five seconds.
    template <typename Done> std::optional<Event> waitFor(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            for (const Event& e :
                 backend->wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)))
                if (done(e))
                    return e;
        }
        return std::nullopt;
    }

    VirtualPointer pointer; // before the back end, which then finds the seat's pointer
    std::unique_ptr<Backend> backend;
};

TEST_F(ScaledPointer, ADragOnADialogGoesItsPixelsAsThePointerGoes) {
    std::string whyNot;
    bool noLayerShell = false;
    backend = openWaylandBackend(nullptr, whyNot, noLayerShell);
    ASSERT_TRUE(backend) << whyNot;
    ASSERT_EQ(backend->screen().dpi, 192);

    SurfaceHints hints;
    hints.role = SurfaceRole::Dialog;
    hints.title = kTitle;
    const Box frame{0, 0, 240, 160}; // the dialog's pixels: 120 x 80 logical ones
    const SurfaceId dialog = backend->createSurface(hints, frame);
    backend->configure(dialog, frame, true, true);
    const std::vector<std::uint32_t> pixels(240 * 160, 0x3060a0);
    const Box all{0, 0, 240, 160};
    backend->present(dialog, {pixels.data(), 240, 160, 240}, {&all, 1});
    // Shown once its pixels are on the screen, where sway has the window (the shot has the
    // output's pixels, twice the logical ones).
    std::optional<testing_wayland::SwayWindow> shown;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(shown = swayWindow(kTitle)) || shown->width == 0 ||
           Screenshot::take().pixel(2 * shown->left + 4, 2 * shown->top + 4) != 0x3060a0) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the dialog is not shown";
        backend->wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    }
    ASSERT_EQ(shown->width, 120);

    // Pressed at a logical point of the dialog, dragged 30 right and 20 down, released there.
    pointer.moveTo(shown->left + 20, shown->top + 20);
    pointer.press();
    const auto press = waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; });
    ASSERT_TRUE(press) << "no press on the dialog";
    for (int step = 1; step <= 10; ++step)
        pointer.moveTo(shown->left + 20 + 3 * step, shown->top + 20 + 2 * step);
    pointer.release();
    const auto release = waitFor([](const Event& e) { return e.kind == EventKind::ButtonRelease; });
    ASSERT_TRUE(release) << "no release";
    EXPECT_EQ(release->x - press->x, 60);
    EXPECT_EQ(release->y - press->y, 40);
    // And with no button held the same way back.
    pointer.moveTo(shown->left + 20, shown->top + 20);
    const auto back = waitFor([&](const Event& e) {
        return e.kind == EventKind::PointerMove && e.x == press->x && e.y == press->y;
    });
    EXPECT_TRUE(back) << "the pointer's place on the dialog is not the press's";
    backend->destroySurface(dialog);
}

} // namespace
