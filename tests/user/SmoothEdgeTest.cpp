// A window's smooth edge where the display blends: what it shows (the visible shape) is exactly
// its region and every pixel the text's coverage touches, wherever the region lies against the
// surface, region and text changed or drawn again the same, and all of it is painted and
// presented; what takes input stays the region.
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Compares a smoothed window, pixel by pixel, with the region and text it was made from. For each
// row the test draws text into a bitmap, sets the region, smooths it with that bitmap and pumps,
// so that faceProc paints; then it reads the display's surface. One window, bitmap and device
// context of this size serve all rows, so a later row also shows whether anything of the previous
// text or region was left behind.
constexpr int W = 160, H = 60;

// Fills the whole client area and leaves the limits to BeginPaint's clipping, so a pixel that was
// not invalidated does not turn blue.
LRESULT faceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const RECT all{0, 0, W, H};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    EndPaint(window, &ps);
    return 0;
}

// Right and bottom edges are excluded, as in GDI regions, so the answers can be compared with
// PtInRegion. An empty list contains nothing.
bool inside(const std::vector<display::Box>& boxes, int x, int y) {
    for (const display::Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

// Starts from an empty region because CombineRgn needs an existing destination. The caller owns
// the result.
HRGN regionOf(const std::vector<RECT>& rects) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

TEST(SmoothEdge, WhatIsSeenIsTheRegionAndEveryPixelTheTextCovers) {
    testing_support::HeadlessSession session;
    session.screen().setCompositing(true);
    WNDCLASSA wc{};
    wc.lpfnWndProc = faceProc;
    wc.lpszClassName = "SmoothFace";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "SmoothFace", "", WS_POPUP | WS_VISIBLE, 10, 10, W, H, nullptr,
                                  nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(W, H, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFontA(50, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20,
                             "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, font);

    struct Row {
        const char* name;
        const char* text;
        std::vector<RECT> region;
    };
    const Row rows[] = {
        {"inside the surface", "12:34", {{8, 4, 40, 30}, {60, 20, 90, 22}, {100, 0, 101, 60}}},
        {"another text and region", "12:35", {{0, 10, 160, 12}, {20, 30, 30, 50}}},
        {"the same again", "12:35", {{0, 10, 160, 12}, {20, 30, 30, 50}}},
        {"beyond every side of the surface",
         "12:35",
         {{-8, -6, 12, 4}, {-3, 25, 170, 27}, {150, 55, 170, 70}, {40, 62, 50, 66}}},
        {"the same text, a region within its coverage", "12:35", {{40, 20, 41, 21}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Wipes the previous row's text; the transparent background mode would otherwise leave old
        // strokes under the new ones.
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        TextOutA(dc, 4, 0, row.text, 5);
        HRGN region = regionOf(row.region);
        // A second copy, because SetWindowRgn takes ownership of the region it is given. This one
        // stays the test's to query and delete.
        HRGN expected = regionOf(row.region);
        ASSERT_TRUE(SetWindowRgn(window, region, TRUE));
        ASSERT_TRUE(SmoothWindowRgn(window, bitmap));
        session.pump();

        const auto& s = *session.screen().surface(session.surfaceOf(window));
        ASSERT_TRUE(s.blended);
        // The loop indexes alpha by y * W + x, so its size, 160 * 60 = 9600, is settled first.
        ASSERT_EQ(s.alpha.size(), std::size_t(W) * H);
        int fringe = 0;
        // The widest region spans -8 to 170 across and -6 to 70 down; a margin of 12 takes in its
        // outer edges and some empty space beyond them.
        for (int y = -12; y < H + 12; ++y)
            for (int x = -12; x < W + 12; ++x) {
                const bool inRegion = PtInRegion(expected, x, y);
                // The bounds come first, as points in the margin have no alpha entry.
                const bool covered = x >= 0 && y >= 0 && x < W && y < H &&
                                     s.alpha[std::size_t(y) * W + std::size_t(x)] != 0;
                // Region parts beyond the surface count as well: (-8, -6) in the fourth row has no
                // coverage but must still be in the visible shape.
                ASSERT_EQ(inside(s.visible, x, y), inRegion || covered) << "at " << x << "," << y;
                ASSERT_EQ(inside(s.shape, x, y), inRegion) << "input at " << x << "," << y;
                // What is seen of the surface is the face, the fringe as much as the region.
                const bool seen = x >= 0 && y >= 0 && x < W && y < H && (inRegion || covered);
                // RGB(0, 0, 255) reads back as 0x0000ff because the surface keeps red in the high
                // byte. Points off the surface pass before the index is used.
                ASSERT_TRUE(!seen || s.pixels[std::size_t(y) * W + std::size_t(x)] == 0x0000ffu)
                    << "painted at " << x << "," << y;
                fringe += covered && !inRegion;
            }
        // Without a real fringe the checks above could pass with no smoothing at all. In the last
        // row the region is a single pixel, so nearly all the coverage lies outside it.
        EXPECT_GT(fringe, 100) << "the text's coverage reaches past the region";
        DeleteObject(expected);
    }

    // The old objects go back first, since a font or bitmap should not be deleted while selected
    // into a device context.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(window);
}

} // namespace
