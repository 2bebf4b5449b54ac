// The region window on a real X server: the rectangles MakeRegionFromBitmap cuts from a bitmap
// become exactly the window's bounding and input shapes.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "platform/gdi/DibSection.h"
#include "platform/user/internal/Desktop.h"
#include "shaped/RgnWnd.h"
#include "tests/support/RegionBoxes.h"
#include "tests/support/TestDib.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Inspector = testing_x11::Inspector;
using ShapeKind = Inspector::ShapeKind;

// Paints a picture into a DIB, lets the window cut its region from it, then compares the boxes of
// the window's own region with what the X server reports for each shape kind.
TEST(RgnWndX11, TheShapeIsTheScannedRegion) {
    testing_x11::VirtualDisplay server;
    std::string whyNot;
    auto backend = display::openX11Backend(nullptr, whyNot);
    ASSERT_TRUE(backend) << whyNot;
    // Taken before the move below, which leaves `backend` empty; the hooks further down still need
    // the pointer.
    display::Backend* x11 = backend.get();
    user::Desktop::instance().attach(std::move(backend));

    // An 8-bit picture: a ring with a notch, key colour 0 around and inside it.
    constexpr int W = 40, H = 30;
    void* bits = nullptr;
    CBitmap picture;
    picture.Attach(testing_support::makeTestDib(W, H, 8, &bits));
    ASSERT_NE(bits, nullptr);
    auto* rows = static_cast<BYTE*>(bits);
    const int stride = testing_support::dibStride(W, 8);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int dx = x - 20, dy = y - 15;
            const int d = dx * dx + dy * dy;
            // The ring covers distances 6 to 13 from (20, 15). At (14, 15) d is 36, so the pixel
            // is 7; at (26, 15) d is also 36, but the notch clears it.
            rows[y * stride + x] = (d >= 36 && d <= 169 && !(dx > 0 && dy == 0)) ? 7 : 0;
        }

    {
        CRgnWnd wnd;
        ASSERT_TRUE(wnd.Create(CRect(100, 100, 200, 200), nullptr, TRUE));
        ASSERT_TRUE(wnd.MakeRegionFromBitmap(&picture, -1));
        wnd.ShowWindow(SW_SHOWNA);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // The requests must have reached the server before the inspector asks for the shapes.
        display::x11::sync(*x11);

        std::vector<display::Box> expected;
        for (const gdi::RegionBox& b : testing_support::windowRegionBoxes(wnd.m_hWnd))
            expected.push_back({b.x1, b.y1, b.x2, b.y2});
        // Keeps the comparisons from passing on an empty region or a plain rectangle.
        ASSERT_GT(expected.size(), 20u);

        const std::uint32_t window =
            display::x11::nativeWindow(*x11, user::Desktop::instance().window(wnd.m_hWnd)->surface);
        ASSERT_NE(window, 0u);
        Inspector inspector;
        // Vector equality also requires the same order of boxes.
        EXPECT_EQ(inspector.shapeRectangles(window, ShapeKind::Bounding), expected);
        EXPECT_EQ(inspector.shapeRectangles(window, ShapeKind::Input), expected);
        // The window goes while the backend is still attached.
        wnd.DestroyWindow();
    }
    user::Desktop::instance().detach();
}

} // namespace
