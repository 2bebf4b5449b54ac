// The clock's face in the pixels the screen shows: the seconds band's five layers at chosen
// seconds, the plain fill of equal colours, the two copies of a scrolled picture, and the
// picture-shape mode with its text centred as "00:00".
#include "platform/user/internal/Desktop.h"
#include "tests/clock/ClockHost.h"
#include "tests/support/TestDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using clock_test::ClockHost;
using testing_support::utc;

namespace {

constexpr COLORREF Blue = 0xFF0000;
constexpr COLORREF Cyan = 0xFFFF00;
constexpr POINT Origin{300, 200};

// A screen pixel (0x00RRGGBB) for a COLORREF (0x00BBGGRR).
std::uint32_t screenColour(COLORREF cr) {
    return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr);
}

// A rectangular clock window of W x H at Origin, shown, with the face painted at second s.
class ClockFaceTest : public ClockHost {
protected:
    void showFace(int width, int height, int second) {
        session.setTime(utc(2026, 12, 20, 12, 34, second));
        ASSERT_TRUE(clock.CRgnWnd::Create(
            CRect(Origin.x, Origin.y, Origin.x + width, Origin.y + height), &frame, TRUE));
        clock.ShowWindow(SW_SHOWNOACTIVATE);
        clock.InvalidateRect(nullptr, FALSE);
        session.pump();
    }
    // The colour of each column of the face's middle row.
    std::vector<std::uint32_t> row(int width, int y = 10) {
        std::vector<std::uint32_t> out;
        for (int x = 0; x < width; ++x)
            out.push_back(session.screen().pixelAt(Origin.x + x, Origin.y + y));
        return out;
    }
};

struct Layer {
    int left, right;
    COLORREF colour;
};

// Each column's colour after painting the layers in order over the text colour.
std::vector<std::uint32_t> expectedRow(int width, COLORREF text, std::vector<Layer> layers) {
    std::vector<std::uint32_t> out(width, screenColour(text));
    for (const Layer& l : layers)
        for (int x = std::max(0, l.left); x < std::min(width, l.right); ++x)
            out[x] = screenColour(l.colour);
    return out;
}

// The layers of a blue-to-cyan band centred on x: (0, 63, 255) ... (0, 255, 255).
std::vector<Layer> blueCyanBand(int x) {
    return {{x - 20, x + 20, RGB(0, 63, 255)},
            {x - 12, x + 12, RGB(0, 127, 255)},
            {x - 8, x + 8, RGB(0, 159, 255)},
            {x - 5, x + 5, RGB(0, 191, 255)},
            {x - 1, x + 1, RGB(0, 255, 255)}};
}

TEST_F(ClockFaceTest, BandLayersFollowTheSeconds) {
    struct Case {
        int width, second, centre;
        const char* what;
    } cases[] = {
        {200, 30, 100, "half a minute: the centre of the face"},
        {116, 59, 113, "the last second: 98 percent, the core short of the right edge"},
        {200, 0, 0, "second 0: only the band's right half shows"},
        {200, 1, 2, "one percent of 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.m_crText = Blue;
        clock.m_crSec = Cyan;
        showFace(c.width, 50, c.second);
        EXPECT_EQ(row(c.width), expectedRow(c.width, Blue, blueCyanBand(c.centre)));
        EXPECT_EQ(row(c.width, 49), expectedRow(c.width, Blue, blueCyanBand(c.centre)))
            << "the band runs to the bottom";
        clock.DestroyWindow();
    }
}

TEST_F(ClockFaceTest, BlendsEachChannelOnItsOwnRoundingDown) {
    clock.m_crText = RGB(10, 200, 31);
    clock.m_crSec = RGB(250, 3, 100);
    showFace(200, 50, 30);
    // (S + 3T) / 4, (S + T) / 2, (5S + 3T) / 8, (3S + T) / 4, S for each channel.
    EXPECT_EQ(row(200), expectedRow(200, clock.m_crText,
                                    {{80, 120, RGB(70, 150, 48)},
                                     {88, 112, RGB(130, 101, 65)},
                                     {92, 108, RGB(160, 76, 74)},
                                     {95, 105, RGB(190, 52, 82)},
                                     {99, 101, RGB(250, 3, 100)}}));
}

TEST_F(ClockFaceTest, EqualColoursPaintOnePlainFill) {
    clock.m_crText = clock.m_crSec = RGB(12, 34, 56);
    showFace(200, 50, 30);
    EXPECT_EQ(row(200), expectedRow(200, clock.m_crText, {}));
}

// A picture of two halves, red on the left and green on the right.
HBITMAP halvesPicture(int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDib24(dc, width, height);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT left{0, 0, width / 2, height}, right{width / 2, 0, width, height};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &left, red);
    FillRect(dc, &right, green);
    DeleteObject(red);
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

TEST_F(ClockFaceTest, ScrolledPictureLiesTwiceSideBySideWithTheSeamAtTheSeconds) {
    clock.m_bmpPicture.Attach(halvesPicture(20, 10));
    clock.m_sizeText = CSize(180, 40);
    clock.m_crText = Blue;
    clock.m_crSec = Cyan;
    showFace(320, 50, 45); // 75 percent of 180: the seam at 135, the copies at -45 and 135
    const std::vector<std::uint32_t> r = row(320);
    const std::uint32_t red = 0xFF0000, green = 0x00FF00;
    for (int x = 0; x < 315; ++x) {
        const int inCopy = (x + 45) % 180;
        ASSERT_EQ(r[x], inCopy < 90 ? red : green) << "column " << x;
    }
    EXPECT_EQ(row(320, 45)[0], surface().pixels[45 * 320]) << "below the text's height";

    clock.DestroyWindow();
    clock.m_crSec = Blue; // equal colours stop the scrolling
    showFace(320, 50, 45);
    const std::vector<std::uint32_t> still = row(320);
    EXPECT_EQ(still[0], red);
    EXPECT_EQ(still[89], red);
    EXPECT_EQ(still[90], green);
    EXPECT_EQ(still[179], green);
}

// The picture with the clock text drawn over it where the face puts it: centred as "00:00".
std::vector<std::uint32_t> pictureWithText(HBITMAP picture, HFONT font, const char* text,
                                           COLORREF colour, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP canvas = testing_support::makeTestDib(width, -height, 32, &bits);
    HGDIOBJ oldCanvas = SelectObject(dc, canvas);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldPicture = SelectObject(source, picture);
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE zero;
    GetTextExtentPoint32A(dc, "00:00", 5, &zero);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    const int x = (width - zero.cx) / 2, y = (height - zero.cy) / 2;
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> out(pixels, pixels + width * height);
    for (std::uint32_t& p : out)
        p &= 0x00FFFFFF;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldCanvas);
    SelectObject(source, oldPicture);
    DeleteDC(source);
    DeleteObject(canvas);
    DeleteDC(dc);
    return out;
}

TEST_F(ClockFaceTest, PictureShapeShowsThePictureWholeWithTheTextCentredAsZeros) {
    for (const SIZE size : {SIZE{240, 120}, SIZE{31, 21}}) {
        SCOPED_TRACE("picture " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
        clock.m_bUseBitmap = clock.m_bShapePicture = TRUE;
        clock.m_bmpPicture.Attach(halvesPicture(size.cx, size.cy));
        clock.m_crText = Blue;
        ASSERT_TRUE(start());
        ASSERT_EQ(clock.m_nWidth, size.cx);
        ASSERT_EQ(clock.m_nHeight, size.cy);
        // The region cuts the picture's top-left colour (the red half) away, text and all.
        const std::vector<std::uint32_t> plain =
            pictureWithText(clock.m_bmpPicture, clock.m_font, "", Blue, size.cx, size.cy);
        std::vector<std::uint32_t> expected = pictureWithText(
            clock.m_bmpPicture, clock.m_font, clock.m_strText, Blue, size.cx, size.cy);
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (plain[i] == 0xFF0000)
                expected[i] = display::HeadlessBackend::DesktopColour;
        std::vector<std::uint32_t> shown;
        const CRect r = windowRect();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                shown.push_back(session.screen().pixelAt(r.left + x, r.top + y));
        EXPECT_EQ(shown, expected);
        restart();
        clock.m_bmpPicture.DeleteObject();
    }
}

// The same clock, painted whole after every tick: what every frame must show.
class RepaintedWhole : public clock_test::ProbeClock {
protected:
    void OnTimer(UINT_PTR nIDEvent) override {
        CClockWnd::OnTimer(nIDEvent);
        InvalidateRect(nullptr, FALSE);
    }
};

// Whether two surfaces show the same: the same shape, and the same presented pixels within it.
bool showTheSame(const display::HeadlessBackend::SurfaceState& a,
                 const display::HeadlessBackend::SurfaceState& b) {
    if (a.shaped != b.shaped || a.shape != b.shape || a.frame.width() != b.frame.width() ||
        a.frame.height() != b.frame.height())
        return false;
    if (!a.shaped)
        return a.pixels == b.pixels;
    const int width = a.frame.width();
    for (const display::Box& box : a.shape)
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, a.frame.height()); ++y) {
            const std::ptrdiff_t left = std::ptrdiff_t(y) * width + std::max(box.left, 0);
            const std::ptrdiff_t right = std::ptrdiff_t(y) * width + std::min(box.right, width);
            if (!std::equal(a.pixels.begin() + left, a.pixels.begin() + right,
                            b.pixels.begin() + left))
                return false;
        }
    return true;
}

TEST_F(ClockFaceTest, EveryTickOfADayShowsWhatAWholeRepaintShows) {
    enum class Picture { None, Scroll, Shape };
    struct Case {
        const char* what;
        Picture picture;
        BOOL bShowDate;
        BOOL bItalic;
        std::chrono::milliseconds lag; // from a tick to its paint
        std::chrono::hours run;
    } cases[] = {
        {"the band", Picture::None, FALSE, FALSE, {}, std::chrono::hours(24)},
        {"the band under the date", Picture::None, TRUE, FALSE, {}, std::chrono::hours(2)},
        {"a second turning between each tick and its paint", Picture::None, FALSE, FALSE,
         std::chrono::milliseconds(1000), std::chrono::hours(2)},
        {"a scrolled picture", Picture::Scroll, FALSE, FALSE, {}, std::chrono::hours(2)},
        {"the picture as the shape, an italic text over it",
         Picture::Shape,
         FALSE,
         TRUE,
         {},
         std::chrono::hours(2)},
    };
    kernel::Clock& time = kernel::Clock::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintedWhole whole;
        whole.LoadSettings();
        for (CClockWnd* pClock :
             {static_cast<CClockWnd*>(&clock), static_cast<CClockWnd*>(&whole)}) {
            pClock->m_bShowDate = c.bShowDate;
            pClock->m_bItalic = c.bItalic;
            pClock->m_bShapePicture = c.picture == Picture::Shape;
            if (c.picture != Picture::None)
                pClock->m_bmpPicture.Attach(halvesPicture(160, 90));
        }
        ASSERT_TRUE(start({0, 0}));
        ASSERT_TRUE(whole.Create(CRect(0, 0, 100, 100), &frame, TRUE));
        whole.ShowWindow(SW_SHOWNOACTIVATE);
        whole.SetWindowPos(nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        session.pump();
        const auto end = time.monotonic() + c.run;
        while (time.monotonic() < end) {
            time.advanceTo(*user::Desktop::instance().timers().nextDeadline());
            MSG msg;
            while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
                DispatchMessageA(&msg);
            time.advance(c.lag);
            session.pump();
            if (!showTheSame(surface(),
                             *session.screen().surface(session.surfaceOf(whole.m_hWnd)))) {
                ADD_FAILURE() << "the frames differ at " << clock.m_strText.GetString() << ", "
                              << std::chrono::system_clock::to_time_t(time.now()) << " s";
                break;
            }
        }
        whole.DestroyWindow();
        restart();
        clock.m_bmpPicture.DeleteObject();
    }
}

// Where the display blends, the picture still cuts the window with its hard outline (nothing
// blends at the edge: the picture is the shape), and the text written over it is smoothed
// inside it: shades between the text colour and the picture. The 1-bit text again once the
// display stops blending.
TEST_F(ClockFaceTest, PictureShapeKeepsItsOutlineAndSmoothsItsTextWhereTheDisplayBlends) {
    session.screen().setCompositing(true);
    clock.m_bUseBitmap = clock.m_bShapePicture = TRUE;
    clock.m_bmpPicture.Attach(halvesPicture(240, 120));
    clock.m_crText = Blue;
    ASSERT_TRUE(start());
    const std::vector<std::uint32_t> plain =
        pictureWithText(clock.m_bmpPicture, clock.m_font, "", Blue, 240, 120);
    const std::vector<std::uint32_t> sharp =
        pictureWithText(clock.m_bmpPicture, clock.m_font, clock.m_strText, Blue, 240, 120);
    auto shown = [&] {
        std::vector<std::uint32_t> out;
        const CRect r = windowRect();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 240; ++x)
                out.push_back(session.screen().pixelAt(r.left + x, r.top + y));
        return out;
    };
    EXPECT_FALSE(surface().blended);
    const std::vector<std::uint32_t> smooth = shown();
    int shades = 0;
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        if (plain[i] == 0xFF0000) {
            ASSERT_EQ(smooth[i], display::HeadlessBackend::DesktopColour) << "pixel " << i;
            continue;
        }
        shades += smooth[i] != plain[i] && smooth[i] != screenColour(Blue);
    }
    EXPECT_GT(shades, 50) << "the text's edges blend into the picture";

    session.screen().setCompositing(false);
    session.pump();
    const std::vector<std::uint32_t> again = shown();
    for (std::size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i],
                  plain[i] == 0xFF0000 ? display::HeadlessBackend::DesktopColour : sharp[i])
            << "pixel " << i;
}

} // namespace
