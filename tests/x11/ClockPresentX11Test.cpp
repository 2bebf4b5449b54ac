// What the main clock sends the X server for a tick, counted by the back end: at a new minute,
// when the clock is cut to its new text, the pixels that changed and the area the new shape adds,
// not its whole window; and the window then shows exactly its face within its shape. The clock
// runs in this process on the manual clock, through the benchmarks' host (bench/ClockHost.h).
#include "bench/ClockHost.h"
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using display::Box;
using namespace std::chrono_literals;

// The clock at (40, 40), with or without the date before the time.
constexpr char Placed[] = "REGEDIT4\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                          "\"x\"=dword:00000028\n"
                          "\"y\"=dword:00000028\n";
constexpr char DateShown[] = "\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]\n"
                             "\"Show\"=dword:00000001\n";

TEST(ClockPresentX11, ANewMinuteSendsWhatChangedAndShowsTheFaceExactly) {
    struct Case {
        const char* name;
        const char* settings;
        int hour, minute; // the minute that ends
        int mostShare;    // the new minute sends at most 1 / mostShare of the window
    };
    const Case cases[] = {
        {"one digit turns", "", 12, 34, 4},
        {"three digits turn", "", 12, 59, 2},
        {"with the date", DateShown, 12, 34, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_x11::VirtualDisplay server(false, {}, "1920x1080x24");
        std::string whyNot;
        auto backend = display::openX11Backend(nullptr, whyNot);
        ASSERT_TRUE(backend) << whyNot;
        display::Backend& screen = *backend;
        bench_support::ClockHost host(std::move(backend), {std::string(Placed) + c.settings, {}});
        // A tick, its paint and presents, and what the server answers them with.
        auto tick = [&](std::chrono::milliseconds by) {
            host.tick(by);
            display::x11::sync(screen);
            user::Desktop::instance().pumpArrived();
            bench_support::ClockHost::dispatchPending();
            display::x11::sync(screen);
        };
        const display::SurfaceId surface =
            user::Desktop::instance().window(host.clock().m_hWnd)->surface;
        const std::uint32_t window = display::x11::nativeWindow(screen, surface);
        // The host starts at 12:34:00; on to second 58 of the case's minute, then 59.
        tick(std::chrono::minutes((c.hour - 12) * 60 + c.minute - 34) + 58s);
        tick(1s);
        testing_x11::Inspector inspector;
        const auto at = inspector.placement(window);
        ASSERT_TRUE(at);
        const std::vector<std::uint32_t> before = inspector.pixels(*at);
        const std::uint64_t sentBefore = display::x11::presentedPixels(screen, surface);
        tick(1s); // second 0 of the next minute
        ASSERT_EQ(inspector.placement(window), at) << "the window kept its place and size";
        const std::uint64_t sent = display::x11::presentedPixels(screen, surface) - sentBefore;
        const std::vector<std::uint32_t> after = inspector.pixels(*at);
        const int width = at->width(), height = at->height();
        ASSERT_EQ(after.size(), std::size_t(width) * std::size_t(height));

        // The digits that turned and the band's old and new places changed, at both ends of the
        // window; the whole window went before, what lies between them goes no more.
        Box changed{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (after[std::size_t(y) * width + x] != before[std::size_t(y) * width + x])
                    changed = {std::min(changed.left, x), std::min(changed.top, y),
                               std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
        EXPECT_GT(changed.width(), width * 3 / 4) << "the band went from one end to the other";
        EXPECT_GT(sent, 0u);
        EXPECT_LE(sent * c.mostShare, std::uint64_t(width) * height);

        // Within its shape the window shows its face, pixel for pixel.
        const gdi::Bitmap& face = *user::Desktop::instance().window(host.clock().m_hWnd)->backing;
        int wrong = 0;
        for (const Box& b :
             inspector.shapeRectangles(window, testing_x11::Inspector::ShapeKind::Bounding))
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    wrong += after[std::size_t(y) * width + x] !=
                             reinterpret_cast<const std::uint32_t*>(face.row(y))[x];
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
