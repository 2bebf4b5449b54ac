// The region calls: every CombineRgn mode with its result kind, reading the rectangles back,
// point tests, offsets and equality; and paths turned into regions.
#include "platform/WinApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// It has to stand in the global namespace, the one of RECT: comparing vectors of RECT happens
// inside std, where argument-dependent lookup finds it here but would not look into the unnamed
// namespace below.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

std::vector<RECT> rectanglesOf(HRGN region) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(region, size, data), size);
    // The rectangles are read after this call, so it must also leave the filled buffer as it was.
    EXPECT_EQ(GetRegionData(region, size - 1, data), 0u) << "a short buffer takes nothing";
    std::vector<RECT> out(data->rdh.nCount);
    std::memcpy(out.data(), buffer.data() + sizeof(RGNDATAHEADER), out.size() * sizeof(RECT));
    return out;
}

TEST(RegionObject, CombineInEveryMode) {
    // Two overlapping squares: a = (0,0)-(10,10), b = (5,5)-(15,15).
    struct Case {
        int mode;
        int kind;
        std::vector<RECT> rects;
    };
    // Rows 5 to 10 hold both squares: OR joins them to 0..15, while XOR cuts 5..10 out and leaves
    // two rectangles in that band. COPY ignores b.
    const std::vector<Case> cases = {
        {RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
        {RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
        {RGN_COPY, SIMPLEREGION, {{0, 0, 10, 10}}},
    };
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // CombineRgn writes into an existing region, so the target is created first, empty.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind);
        EXPECT_EQ(rectanglesOf(out), c.rects);
        DeleteObject(out);
    }
    HRGN empty = CreateRectRgn(3, 3, 3, 9);
    EXPECT_EQ(CombineRgn(empty, a, b, 99), ERROR);
    // The target is also a source. The result is NULLREGION only if the refused call above left
    // the region empty.
    EXPECT_EQ(CombineRgn(empty, empty, a, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(empty, a, nullptr, RGN_OR), ERROR);
    for (HRGN r : {a, b, empty})
        DeleteObject(r);
}

TEST(RegionObject, PointsOffsetsEqualityAndBoxes) {
    HRGN r = CreateRectRgn(10, 0, 0, 10); // corners in any order
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_FALSE(PtInRegion(r, 10, 5)) << "right edge excluded";
    // Moves the box to (-5,20)-(5,30), which the region built next must equal.
    EXPECT_EQ(OffsetRgn(r, -5, 20), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, -5, 20));
    HRGN same = CreateRectRgn(-5, 20, 5, 30);
    EXPECT_TRUE(EqualRgn(r, same));
    SetRectRgn(same, 0, 0, 1, 1);
    EXPECT_FALSE(EqualRgn(r, same));
    DeleteObject(r);
    DeleteObject(same);
    // No object is created after the deletes, so the stale handle value cannot have been reused
    // for a new one.
    EXPECT_FALSE(PtInRegion(r, 0, 0)) << "a deleted handle";
    EXPECT_EQ(SetRectRgn(r, 0, 0, 1, 1), FALSE);
}

TEST(RegionObject, TextPathBecomesTheGlyphRegionWithItsFillMode) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontA(70, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_EQ(PathToRegion(dc), nullptr) << "no path yet";
    ASSERT_TRUE(BeginPath(dc));
    // The text starts at x = 10, which is where the lower bound of box.left below comes from.
    TextOutA(dc, 10, 0, "0", 1);
    ASSERT_TRUE(EndPath(dc));
    HRGN alternate = PathToRegion(dc);
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(PathToRegion(dc), nullptr) << "the path is used up";
    SIZE extent;
    GetTextExtentPoint32A(dc, "0", 1, &extent);
    // The zero's counter is a hole under both fill modes (its contours turn opposite ways).
    RECT box;
    GetRgnBox(alternate, &box);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    EXPECT_FALSE(PtInRegion(alternate, cx, cy));
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + extent.cx);
    // A new DC starts with ALTERNATE, so the first region was made with that mode and this one
    // with the other.
    SetPolyFillMode(dc, WINDING);
    BeginPath(dc);
    TextOutA(dc, 10, 0, "0", 1);
    EndPath(dc);
    HRGN winding = PathToRegion(dc);
    EXPECT_TRUE(EqualRgn(alternate, winding));
    // The font has to be out of the DC before DeleteObject can free it.
    SelectObject(dc, old);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(alternate), static_cast<HGDIOBJ>(winding),
                      static_cast<HGDIOBJ>(font)})
        DeleteObject(o);
    DeleteDC(dc);
}

} // namespace
