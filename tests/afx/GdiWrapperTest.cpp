// The GDI and DC wrappers: who deletes what (counted with the live-object count), the previous
// object SelectObject hands back, temporary wrappers of foreign handles, FillSolidRect, and a
// framework window painting through CPaintDC.
#include "platform/afx/Afx.h"
#include "platform/gdi/internal/Bitmap.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::HeadlessSession;

namespace {

// One row of the ownership test. The wrapper comes back as a CGdiObject pointer, so the same
// checks run for each class and the object is deleted through the base class.
struct Maker {
    const char* name;
    std::function<std::unique_ptr<CGdiObject>()> make; // a wrapper holding a new object
};

const Maker makers[] = {
    {"CRgn",
     [] {
         auto r = std::make_unique<CRgn>();
         r->CreateRectRgn(0, 0, 10, 10);
         return r;
     }},
    {"CBrush", [] { return std::make_unique<CBrush>(RGB(1, 2, 3)); }},
    {"CPen", [] { return std::make_unique<CPen>(PS_SOLID, 1, RGB(0, 0, 0)); }},
    {"CFont",
     [] {
         auto f = std::make_unique<CFont>();
         f->CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
         return f;
     }},
    {"CBitmap",
     [] {
         auto b = std::make_unique<CBitmap>();
         b->CreateBitmap(8, 4, 1, 32, nullptr);
         return b;
     }},
};

TEST(GdiWrapperTest, TheDestructorDeletesTheObjectDetachGivesItUp) {
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.name);
        // Other GDI objects may be alive already, so the counts are compared with this starting
        // value and not with zero.
        const std::size_t before = gdi::liveObjectCount();
        {
            auto w = m.make();
            ASSERT_NE(w->GetSafeHandle(), nullptr);
            EXPECT_EQ(gdi::liveObjectCount(), before + 1);
        }
        EXPECT_EQ(gdi::liveObjectCount(), before) << "destroyed with its wrapper";

        auto w = m.make();
        // Detach empties the wrapper, so the reset below destroys the wrapper alone. The handle
        // then has no owner, and the test must delete it to bring the count back.
        HGDIOBJ kept = w->Detach();
        EXPECT_EQ(w->GetSafeHandle(), nullptr);
        w.reset();
        EXPECT_NE(GetObjectType(kept), 0u) << "a detached object stays";
        EXPECT_EQ(gdi::liveObjectCount(), before + 1);
        EXPECT_TRUE(DeleteObject(kept));
        EXPECT_EQ(gdi::liveObjectCount(), before);
    }
}

TEST(GdiWrapperTest, ASecondCreateFailsWithoutLeakingAndAttachTakesOwnership) {
    const std::size_t before = gdi::liveObjectCount();
    {
        CBrush brush(RGB(255, 0, 0));
        HGDIOBJ first = brush.m_hObject;
        // The wrapper already holds a brush, so this must fail and keep the first handle. A second
        // brush made and then forgotten would show in the count below.
        EXPECT_FALSE(brush.CreateSolidBrush(RGB(0, 0, 255)));
        EXPECT_EQ(brush.m_hObject, first);
        CRgn region;
        EXPECT_TRUE(region.Attach(CreateRectRgn(0, 0, 1, 1)));
        EXPECT_FALSE(region.Attach(CreateRectRgn(0, 0, 2, 2))) << "refused; the caller keeps it";
        // The three are the brush, the attached region and the refused one.
        EXPECT_EQ(gdi::liveObjectCount(), before + 3);
        EXPECT_TRUE(region.DeleteObject());
        // The first call emptied the wrapper, so there is nothing left to delete.
        EXPECT_FALSE(region.DeleteObject());
    }
    // The refused region is the test's own.
    EXPECT_EQ(gdi::liveObjectCount(), before + 1);
}

TEST(GdiWrapperTest, RegionsCombineAndCopy) {
    CRgn a, b, both, copy;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 0, 20, 10);
    // CombineRgn and CopyRgn write into a region that exists, so each target is first made as an
    // empty one.
    both.CreateRectRgn(0, 0, 0, 0);
    // The two overlap from x = 5 to 10 and have the same top and bottom, so their union is a
    // single rectangle from 0 to 20 and not a complex region.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    CRect box;
    both.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 20, 10));
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(copy.CopyRgn(&a), SIMPLEREGION);
    EXPECT_TRUE(copy.EqualRgn(&a));
    // Changing the source afterwards shows that the copy has a shape of its own.
    a.SetRectRgn(1, 1, 2, 2);
    EXPECT_FALSE(copy.EqualRgn(&a));
    // A handle that a wrapper owns leads back to that very wrapper, not to a temporary one.
    EXPECT_EQ(CRgn::FromHandle(static_cast<HRGN>(copy.m_hObject)), &copy);
}

TEST(GdiWrapperTest, DescriptionsComeBackFromTheObjects) {
    CFont font;
    ASSERT_TRUE(font.CreateFont(70, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20,
                                "Times New Roman"));
    LOGFONTA lf{};
    EXPECT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 70);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(33, 7, 1, 32, nullptr));
    BITMAP bm{};
    EXPECT_EQ(bitmap.GetBitmap(&bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 33);
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    CBitmap none;
    EXPECT_EQ(none.GetBitmap(&bm), 0);
}

TEST(GdiWrapperTest, SelectObjectReturnsThePreviousObjectAndTemporariesLeaveItAlone) {
    const std::size_t before = gdi::liveObjectCount();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap one, two;
        one.CreateCompatibleBitmap(&dc, 4, 4);
        two.CreateCompatibleBitmap(&dc, 4, 4);
        // No wrapper of the test's holds the bitmap the DC starts with, so this pointer is a
        // temporary wrapper, good only until the temporaries are deleted.
        CBitmap* original = dc.SelectObject(&one);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(dc.SelectObject(&two), &one) << "an attached object comes back as its wrapper";
        // Putting the original back takes both bitmaps out of the DC before their wrappers delete
        // them.
        EXPECT_EQ(dc.SelectObject(original), &two);

        CFont font;
        font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
        CFont* previousFont = dc.SelectObject(&font);
        ASSERT_NE(previousFont, nullptr) << "the DC's default font, wrapped for the moment";
        EXPECT_NE(previousFont, &font);
        // The handle is kept apart because AfxDeleteTempObjects destroys the wrapper, after which
        // previousFont must not be used.
        HGDIOBJ defaultFont = previousFont->m_hObject;
        dc.SelectObject(previousFont);
        AfxDeleteTempObjects();
        EXPECT_NE(GetObjectType(defaultFont), 0u) << "deleting a temporary wrapper kept its font";
        EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
    }
    EXPECT_EQ(gdi::liveObjectCount(), before) << "the DC and the bitmaps went with their wrappers";
}

TEST(GdiWrapperTest, FillSolidRectFillsAndLeavesTheBackgroundColourSet) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(1, 1, 2, 2, RGB(255, 0, 0));
    // The fill works through the DC's background colour and does not restore it, so code that
    // draws opaque text afterwards gets this colour behind it.
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 0, 0));
    dc.SelectObject(old);
    auto* pixels = gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap.m_hObject);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->format.bitCount, 32);
    // Four pixels of 4 bytes fill a row exactly, which is what lets the loop index pixels as y * 4
    // + x.
    ASSERT_EQ(pixels->stride, 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            // A COLORREF keeps red in its low byte, but a stored pixel is 0x00RRGGBB, so RGB(255,
            // 0, 0) reads back as 0x00FF0000. The 2 x 2 fill from (1, 1) covers columns and rows 1
            // and 2.
            EXPECT_EQ(pixels->pixels32()[y * 4 + x], inside ? 0x00FF0000u : 0u);
        }
}

// A window that fills its client area with green and counts its paints. CPaintDC validates the
// update region, so one invalidation leads to one paint.
class CPaintedWnd : public CWnd {
public:
    int m_paints = 0;
    void OnPaint() override {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 128, 0));
        ++m_paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(GdiWrapperTest, AFrameworkWindowPaintsThroughCPaintDCAndReleasesEveryDC) {
    // Declared before the window, so that it is destroyed after it.
    HeadlessSession session;
    CPaintedWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 50, 60, 20, 10, nullptr, nullptr));
    w.ShowWindow(SW_SHOWNA);
    session.pump();
    // Counted after the first paint, so that whatever is made once on first use does not look like
    // a leak later.
    const std::size_t objects = gdi::liveObjectCount();
    EXPECT_EQ(w.m_paints, 1);
    // The window's corner is at (50, 60), so this screen point is its client point (5, 5), inside
    // the 20 x 10 area.
    EXPECT_EQ(session.screen().pixelAt(55, 65), 0x00008000u);

    w.Invalidate(FALSE);
    session.pump();
    {
        // The inner block ends this DC's life, and so releases it, before the objects are counted.
        CClientDC client(&w);
        client.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
    }
    CDC* window = w.GetDC();
    ASSERT_NE(window, nullptr);
    w.ReleaseDC(window);
    // Temporary wrappers, such as one GetDC may have made, go before the final count.
    AfxDeleteTempObjects();
    EXPECT_EQ(w.m_paints, 2);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    w.DestroyWindow();
}

} // namespace
