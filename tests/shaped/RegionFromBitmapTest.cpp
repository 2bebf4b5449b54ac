// The bitmap-to-region scan: the worked examples, the key rules at every depth, the empty and
// failing cases, and repeated rebuilds.
#include "platform/gdi/DibSection.h"
#include "platform/gdi/RegionObject.h"
#include "platform/gdi/internal/Bitmap.h"
#include "shaped/RgnWnd.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/ProbeWnd.h"
#include "tests/support/RegionBoxes.h"
#include "tests/support/TestDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using testing_support::HeadlessSession;
using testing_support::ProbeWnd;

namespace {

using Rects = std::vector<gdi::RegionBox>;

// A DIB section of the given depth whose stored rows are `rows` (first = stored row 0).
struct Dib {
    // A positive height stores the bottom row first, so the last of `rows` is the top of the
    // picture. The CBitmap holds the attached handle, so this object has to outlive the
    // MakeRegionFromBitmap call that reads it.
    Dib(int width, int height, int bits, const std::vector<std::vector<BYTE>>& rows,
        const std::vector<RGBQUAD>& colours = {}) {
        bitmap.Attach(testing_support::makeTestDib(width, height, bits, rows, colours));
    }
    CBitmap bitmap;
};

class RegionFromBitmapTest : public ::testing::Test {
protected:
    // The serial counter is static and carries over between tests, so it is set back before the
    // window is made. A failed ASSERT here makes GoogleTest skip the test body, though TearDown
    // still runs.
    void SetUp() override {
        ProbeWnd::s_nNextSerial = 4096;
        ASSERT_TRUE(wnd.Create(CRect(0, 0, 100, 100), nullptr, TRUE));
    }
    void TearDown() override { wnd.DestroyWindow(); }

    // Asks the window handle for its region rather than reading m_rgnWindow, which can be null
    // while the window still has a shape.
    Rects windowRects() { return testing_support::windowRegionBoxes(wnd.m_hWnd); }

    // The rectangles of a region built from one-pixel-high runs, for comparing.
    static Rects runs(std::initializer_list<RECT> list) {
        // CombineRgn needs an existing region as its destination, so the union starts from an
        // empty one. Sending the expected runs through the same union and boxesOf puts both sides
        // of a comparison in the same form.
        HRGN all = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : list) {
            HRGN one = CreateRectRgnIndirect(&r);
            CombineRgn(all, all, one, RGN_OR);
            DeleteObject(one);
        }
        Rects out = testing_support::boxesOf(all);
        DeleteObject(all);
        return out;
    }

    // Declared before the window so that it is built first and destroyed last.
    HeadlessSession session;
    ProbeWnd wnd;
};

TEST_F(RegionFromBitmapTest, WorkedExamples) {
    // 8 bits, 4 x 3, stored rows first to last.
    Dib eight(4, 3, 8, {{2, 0, 0, 2}, {0, 1, 1, 1}, {0, 0, 1, 0}});
    // Key -1 takes the value of the top-left pixel, here the 0 that starts the last stored row.
    // That row {0, 0, 1, 0} becomes region row 0 and keeps column 2 alone, giving {2, 0, 3, 1};
    // the first stored row {2, 0, 0, 2} ends up as row 2 with two runs.
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&eight.bitmap, -1));
    EXPECT_EQ(wnd.m_nWidth, 4);
    EXPECT_EQ(wnd.m_nHeight, 3);
    const Rects expected = runs({{2, 0, 3, 1}, {1, 1, 4, 2}, {0, 2, 1, 3}, {3, 2, 4, 3}});
    EXPECT_TRUE(windowRects() == expected) << testing_support::boxesText(windowRects());
    EXPECT_EQ(windowRects().size(), 4u) << "the four runs stay four rectangles";

    // 1 bit: 0x60 0x40 with W = 10 and key 0 keeps columns 1, 2 and 9.
    Dib one(10, 1, 1, {{0x60, 0x40}});
    // 0x60 is 0110 0000 and 0x40 is 0100 0000, read from the high bit. The second byte starts at
    // column 8, so its set bit is column 9.
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&one.bitmap, 0));
    EXPECT_TRUE(windowRects() == runs({{1, 0, 3, 1}, {9, 0, 10, 1}}))
        << testing_support::boxesText(windowRects());

    // 4 bits: 0x0F is value 0 on the left, 15 on the right.
    Dib four(2, 1, 4, {{0x0F}});
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&four.bitmap, 0));
    EXPECT_TRUE(windowRects() == runs({{1, 0, 2, 1}})) << testing_support::boxesText(windowRects());
}

TEST_F(RegionFromBitmapTest, KeyRulesAtEveryDepth) {
    const std::vector<RGBQUAD> twins = {{0, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 0}}; // 0 and 1 alike
    struct Case {
        const char* what;
        int width, bits, key;
        std::vector<BYTE> row; // the one stored row
        Rects expected;
        std::vector<RGBQUAD> colours;
    };
    // With key 7 the zero at column 2 is cut and the 5s stay. For 1 bit, 0xE0 is 1110 0000 and the
    // key bit is 1, so the zeros from column 3 on are kept up to 8 x 4 = 32, past the width of 3.
    // With 0x40 the key bit is 0 and the filler goes.
    const std::vector<Case> cases = {
        {"8: key -1 cuts the top-left value", 4, 8, -1, {5, 5, 0, 5}, runs({{2, 0, 3, 1}}), {}},
        {"8: another key cuts value 0",
         4,
         8,
         7,
         {5, 5, 0, 5},
         runs({{0, 0, 2, 1}, {3, 0, 4, 1}}),
         {}},
        {"8: indices, not colours", 3, 8, -1, {0, 1, 0}, runs({{1, 0, 2, 1}}), twins},
        {"4: indices, not colours", 3, 4, -1, {0x01, 0x00}, runs({{1, 0, 2, 1}}), twins},
        {"24: the blue byte alone differs",
         2,
         24,
         -1,
         {10, 20, 30, 11, 20, 30},
         runs({{1, 0, 2, 1}}),
         {}},
        {"32: the fourth byte alone differs",
         2,
         32,
         -1,
         {10, 20, 30, 0, 10, 20, 30, 1},
         runs({{1, 0, 2, 1}}),
         {}},
        {"16: stored numbers, not colours",
         2,
         16,
         -1,
         {0x00, 0x00, 0x00, 0x80},
         runs({{1, 0, 2, 1}}),
         {}},
        {"1: key bit 1 keeps the filler to 8 x stride",
         3,
         1,
         -1,
         {0xE0},
         runs({{3, 0, 32, 1}}),
         {}},
        {"1: key bit 0 cuts the filler", 3, 1, -1, {0x40}, runs({{1, 0, 2, 1}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dib dib(c.width, 1, c.bits, {c.row}, c.colours);
        ASSERT_TRUE(wnd.MakeRegionFromBitmap(&dib.bitmap, c.key));
        EXPECT_TRUE(windowRects() == c.expected) << testing_support::boxesText(windowRects());
    }
}

// Random pictures at every depth against a scan written pixel by pixel from the layout: widths
// around the eight-pixel steps the scan looks ahead by, rows that end in a run, and 24-bit rows
// that end exactly at the end of the pixel memory.
TEST_F(RegionFromBitmapTest, RandomPicturesMatchAPixelByPixelScan) {
    std::mt19937 random(11);
    // Reads the stored number of pixel x straight from the row bytes: the high bit or nibble is
    // the left pixel, and wider pixels are put together low byte first.
    auto value = [](const std::vector<BYTE>& row, int bits, int x) -> DWORD {
        switch (bits) {
        case 1:
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
        case 8:
            return row[x];
        case 16:
            return row[2 * x] | row[2 * x + 1] << 8;
        case 24:
            return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
        default:
            // The top byte is widened before the shift, since a byte of 0x80 or more moved up 24
            // bits does not fit an int.
            return row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 |
                   static_cast<DWORD>(row[4 * x + 3]) << 24;
        }
    };
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        for (const int width : {1, 2, 7, 8, 9, 15, 16, 17, 31, 64, 67}) {
            for (const int key : {-1, 0}) {
                SCOPED_TRACE(testing::Message()
                             << bits << " bits, " << width << " wide, key " << key);
                const int height = 5;
                // Rows are padded to 4 bytes. At 24 bits a width of 8 fills its 24 bytes exactly,
                // while a width of 7 uses 21 of 24.
                const int stride = ((width * bits + 31) / 32) * 4;
                // Long stretches of one byte value, and now and then a single byte changed.
                std::vector<std::vector<BYTE>> rows(height, std::vector<BYTE>(stride));
                for (auto& row : rows) {
                    BYTE fill = 0;
                    for (BYTE& b : row) {
                        // A new fill starts at about one byte in six and is zero two times out of
                        // three; the flipped low bit below puts lone differences inside the long
                        // runs.
                        if (random() % 6 == 0)
                            fill = random() % 3 ? 0 : static_cast<BYTE>(random());
                        b = random() % 9 == 0 ? static_cast<BYTE>(fill ^ 1) : fill;
                    }
                }
                Dib dib(width, height, bits, rows);
                // At 1 bit the scan covers the whole stride: a picture 9 wide has 4-byte rows and
                // is compared over 32 columns.
                const int end = bits == 1 ? 8 * stride : width;
                const DWORD keyValue = key == -1 ? value(rows[height - 1], bits, 0) : 0;
                HRGN want = CreateRectRgn(0, 0, 0, 0);
                for (int k = 1; k <= height; ++k) {
                    for (int x = 0; x < end; ++x) {
                        // Region row k - 1 comes from stored row height - k, which turns the
                        // bottom-up storage upright.
                        if (value(rows[height - k], bits, x) == keyValue)
                            continue;
                        HRGN pixel = CreateRectRgn(x, k - 1, x + 1, k);
                        CombineRgn(want, want, pixel, RGN_OR);
                        DeleteObject(pixel);
                    }
                }
                ASSERT_TRUE(wnd.MakeRegionFromBitmap(&dib.bitmap, key));
                const Rects expected = testing_support::boxesOf(want);
                DeleteObject(want);
                EXPECT_TRUE(windowRects() == expected)
                    << testing_support::boxesText(windowRects()) << " instead of "
                    << testing_support::boxesText(expected);
            }
        }
    }
}

TEST_F(RegionFromBitmapTest, NoRowsOrAllKeyGiveAnEmptyRegion) {
    Dib allKey(4, 2, 8, {{3, 3, 3, 3}, {3, 3, 3, 3}});
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&allKey.bitmap, -1));
    EXPECT_TRUE(windowRects().empty());
    // A negative height leaves no rows to scan, yet the call still succeeds and sets an empty
    // region. That region is in place when the window is shown below.
    Dib topDown(4, -2, 8, {{1, 1, 1, 1}, {1, 1, 1, 1}});
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&topDown.bitmap, -1));
    EXPECT_EQ(wnd.m_nHeight, -2);
    EXPECT_TRUE(windowRects().empty());
    // Nothing of the window is seen or takes input.
    wnd.ShowWindow(SW_SHOWNA);
    session.pump();
    EXPECT_EQ(session.screen().surfaceAt(1, 1), display::NoSurface);
}

TEST_F(RegionFromBitmapTest, FailuresChangeWhatTheyShould) {
    Dib shape(2, 1, 8, {{1, 0}});
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&shape.bitmap, 0));
    const Rects before = windowRects();
    ASSERT_FALSE(before.empty());

    EXPECT_FALSE(wnd.MakeRegionFromBitmap(nullptr, -1));
    CBitmap none;
    EXPECT_FALSE(wnd.MakeRegionFromBitmap(&none, -1));
    CBitmap ddb;
    ddb.Attach(CreateBitmap(8, 8, 1, 32, nullptr));
    EXPECT_FALSE(wnd.MakeRegionFromBitmap(&ddb, -1));
    EXPECT_EQ(wnd.m_nWidth, 2) << "a device bitmap changes nothing";
    EXPECT_TRUE(windowRects() == before);

    // A DIB section of a depth the scan does not know: the size is set, the region is not.
    auto odd = std::make_unique<gdi::Bitmap>();
    // Seven pixels of 2 bits take 14 bits, so a stride of 4 holds a row. Being a DIB, it gets
    // further than the device bitmap did: the new size is stored before the depth is refused.
    odd->width = 7;
    odd->height = 5;
    odd->format.bitCount = 2;
    odd->stride = 4;
    odd->isDib = true;
    odd->bottomUp = true;
    ASSERT_TRUE(odd->allocate());
    CBitmap twoBit;
    twoBit.Attach(gdi::ObjectTable::instance().add(std::move(odd)));
    EXPECT_FALSE(wnd.MakeRegionFromBitmap(&twoBit, -1));
    EXPECT_EQ(wnd.m_nWidth, 7);
    EXPECT_EQ(wnd.m_nHeight, 5);
    EXPECT_TRUE(windowRects() == before);

    // The new window region cannot be made: the old shape stays, and the result is still TRUE.
    Dib other(3, 1, 8, {{1, 1, 1}});
    gdi::ObjectTable::failAdditionsAfter(2); // the two working regions, then nothing
    // `other` is made before additions start to fail, and the result is kept so that the switch is
    // off again before anything is checked. The setting sits in the shared object table and would
    // otherwise reach later tests.
    const BOOL made = wnd.MakeRegionFromBitmap(&other.bitmap, 0);
    gdi::ObjectTable::failAdditionsAfter(-1);
    EXPECT_TRUE(made);
    EXPECT_TRUE(windowRects() == before);
    EXPECT_EQ(wnd.m_rgnWindow.GetSafeHandle(), nullptr);
}

TEST_F(RegionFromBitmapTest, RebuildsReplaceTheRegionAndLeakNothing) {
    Dib dib(16, 2, 8,
            {{0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1},
             {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}});
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&dib.bitmap, 0));
    const Rects first = windowRects();
    HRGN firstHandle = wnd.m_rgnWindow;
    ASSERT_TRUE(wnd.MakeRegionFromBitmap(&dib.bitmap, 0));
    EXPECT_TRUE(windowRects() == first);
    // GetObjectType gives 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(firstHandle), 0u) << "the window deleted the region it replaced";
    // One region is already on the window when the count is taken, so each further rebuild has to
    // add one and drop one. DestroyWindow then takes away exactly that region, while the DIB is
    // still counted.
    const std::size_t objects = gdi::liveObjectCount();
    for (int i = 0; i < 1000; ++i)
        wnd.MakeRegionFromBitmap(&dib.bitmap, 0);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    wnd.DestroyWindow();
    EXPECT_EQ(gdi::liveObjectCount(), objects - 1) << "the window took its region with it";
}

} // namespace
