// The region window: class registration and serial numbers, creation flags, default painting,
// palette answers, and dragging by any visible pixel.
#include "shaped/RgnWnd.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/ProbeWnd.h"

#include <gtest/gtest.h>

using testing_support::HeadlessSession;
using testing_support::ProbeWnd;

namespace {

// A region window whose creation its own WM_CREATE refuses.
class RefusingWnd : public CRgnWnd {
protected:
    // An answer of -1 to WM_CREATE makes the system destroy the new window, so Create fails after
    // the class is registered but before the window is usable.
    int OnCreate(LPCREATESTRUCT) override { return -1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RefusingWnd, CRgnWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class RgnWndTest : public ::testing::Test {
protected:
    // The counter is static and shared by all these windows, so setting it back makes the expected
    // serials independent of the order of the tests.
    void SetUp() override { ProbeWnd::s_nNextSerial = 4096; }
    HeadlessSession session;
};

TEST_F(RgnWndTest, FirstWindowRegistersTheClassAndSerialsCountOnlySuccesses) {
    ProbeWnd first;
    ASSERT_TRUE(first.Create(CRect(10, 20, 110, 70), nullptr, TRUE));
    EXPECT_EQ(first.m_nSerial, 4096);
    const CString className = ProbeWnd::s_strClassName;
    EXPECT_FALSE(className.IsEmpty());

    RefusingWnd refused;
    EXPECT_FALSE(refused.Create(CRect(0, 0, 10, 10), nullptr, FALSE));
    EXPECT_EQ(ProbeWnd::s_nNextSerial, 4097) << "a failed creation takes no serial";

    ProbeWnd second;
    ASSERT_TRUE(second.Create(CRect(0, 0, 10, 10), nullptr, FALSE));
    EXPECT_EQ(second.m_nSerial, 4097);
    char name[64];
    GetClassNameA(second.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, className);
    WNDCLASSA wc;
    // The class is found with a null instance because it is registered with CS_GLOBALCLASS.
    ASSERT_TRUE(GetClassInfoA(nullptr, className, &wc));
    EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_DBLCLKS);
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.hCursor, nullptr);
}

TEST_F(RgnWndTest, CreatesAHiddenPopupTopmostOnlyWhenAsked) {
    ProbeWnd top, plain;
    ASSERT_TRUE(top.Create(CRect(10, 20, 110, 70), nullptr, TRUE));
    ASSERT_TRUE(plain.Create(CRect(10, 20, 110, 70), nullptr, FALSE));
    EXPECT_TRUE(top.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(plain.GetExStyle() & WS_EX_TOPMOST);
    // The mask holds three styles and only WS_POPUP may remain, so a caption or an early
    // WS_VISIBLE fails the check.
    EXPECT_EQ(top.GetStyle() & (WS_POPUP | WS_VISIBLE | WS_CAPTION), WS_POPUP);
    EXPECT_FALSE(top.IsWindowVisible());
    char text[32];
    top.GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "RegionWnd");
    CRect r;
    top.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(10, 20, 110, 70));
}

TEST_F(RgnWndTest, OwnerIsTheMainWindowWhenNoParentIsGiven) {
    CWinApp app;
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, CRect(0, 0, 5, 5),
                                 nullptr, 0));
    // Must be set before Create, which is given no parent and has to find its owner here.
    app.m_pMainWnd = &mainWnd;
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(0, 0, 10, 10), nullptr, TRUE));
    EXPECT_EQ(::GetWindow(wnd.m_hWnd, GW_OWNER), mainWnd.m_hWnd);
    // The owned window goes before its owner, because destroying an owner destroys the windows it
    // owns too. The application's pointer is cleared before the main window goes, so it is never
    // left pointing at a destroyed one.
    wnd.DestroyWindow();
    app.m_pMainWnd = nullptr;
    mainWnd.DestroyWindow();
}

TEST_F(RgnWndTest, DefaultFacePaintsBlackAndPalettesAnswerFalse) {
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(200, 200, 240, 230), nullptr, TRUE));
    wnd.ShowWindow(SW_SHOWNA);
    session.pump();
    EXPECT_EQ(session.screen().pixelAt(200, 200), 0u);
    // The last pixel inside the rectangle, whose right and bottom edges, 240 and 230, are not part
    // of it.
    EXPECT_EQ(session.screen().pixelAt(239, 229), 0u);
    EXPECT_EQ(wnd.SendMessage(WM_QUERYNEWPALETTE), FALSE);
    // Read after the first paint has been pumped, so only the palette message could raise it.
    const int presents = session.screen().surface(session.surfaceOf(wnd.m_hWnd))->presents;
    wnd.SendMessage(WM_PALETTECHANGED, 0);
    session.pump();
    EXPECT_EQ(session.screen().surface(session.surfaceOf(wnd.m_hWnd))->presents, presents)
        << "a palette change repaints nothing";
}

TEST_F(RgnWndTest, VisiblePixelsDragTheWindowAndHolesReachWhatIsBehind) {
    ProbeWnd behind;
    ASSERT_TRUE(behind.Create(CRect(0, 0, 400, 400), nullptr, FALSE));
    behind.ShowWindow(SW_SHOWNA);
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.Create(CRect(100, 100, 200, 200), nullptr, TRUE));
    HRGN hole = CreateRectRgn(0, 0, 50, 100); // only the left half is there
    // From here the system owns the region, so the test must not delete it.
    wnd.SetWindowRgn(hole, TRUE);
    wnd.ShowWindow(SW_SHOWNA);
    session.pump();

    // Region coordinates count from the window's corner: x 0 to 49 is 100 to 149 on the screen, so
    // 170 is cut away and 120 below is visible.
    EXPECT_EQ(session.screen().surfaceAt(170, 150), session.surfaceOf(behind.m_hWnd));
    session.screen().pressButton(1, 120, 150);
    session.pump();
    session.screen().movePointer(160, 190);
    session.pump();
    session.screen().releaseButton(1, 160, 190);
    session.pump();
    CRect r;
    wnd.GetWindowRect(&r);
    // The pointer went from (120, 150) to (160, 190), so the window moves by 40 both ways and
    // keeps its size.
    EXPECT_EQ(r, CRect(140, 140, 240, 240));
    CRect b;
    behind.GetWindowRect(&b);
    EXPECT_EQ(b, CRect(0, 0, 400, 400));
}

} // namespace
