// The light clock on the headless display: placement, shape, marker pixels, ticks, input,
// closing, and that a long run leaks nothing.
#include "lite/LightClock.h"
#include "platform/gdi/RegionObject.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/TimerTable.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/NoFonts.h"

#include <gtest/gtest.h>

#include <set>

using testing_support::HeadlessSession;
using testing_support::utc;

namespace {

// Pixels read back from the screen hold red, green and blue from the high byte down, so blue is
// the low byte here, unlike a COLORREF, where red is the low byte.
constexpr std::uint32_t Blue = 0x000000FF;
constexpr std::uint32_t Cyan = 0x0000FFFF;

// The region of `text` at (10, 0) in the clock's font, made the way the clock makes it.
HRGN textRegion(const char* text) {
    // The caller owns the region that comes back and has to delete it. TextOutA below is told to
    // take exactly five characters, so `text` must be at least that long, as "12:34" is.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 160, 80);
    HFONT font = CreateFontA(70, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, "Times New Roman");
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // With an opaque background the path would take in the box behind the text as well, and the
    // region would no longer be the bare glyphs.
    SetBkMode(dc, TRANSPARENT);
    BeginPath(dc);
    TextOutA(dc, 10, 0, text, 5);
    EndPath(dc);
    HRGN region = PathToRegion(dc);
    // The old objects go back in first, because a font or bitmap should not be deleted while a DC
    // still has it selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return region;
}

// GetWindowRgn copies into a region that must already exist, hence the empty `actual`. It answers
// ERROR for a window without a region, so an unshaped window never matches. Both regions are
// deleted on either outcome.
bool windowShapeIs(HWND window, const char* text) {
    HRGN expected = textRegion(text);
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    const bool same = GetWindowRgn(window, actual) != ERROR && EqualRgn(expected, actual);
    DeleteObject(expected);
    DeleteObject(actual);
    return same;
}

class LightClockTest : public ::testing::Test {
protected:
    // The default start lies exactly on a minute, at 12:34:00, so a test can count seconds up to
    // the next change of text: 60 s of advances lead to 12:35:00.
    explicit LightClockTest(kernel::Clock::WallTime start = utc(2026, 12, 20, 12, 34, 0))
        : session(start) {}

    // The pump handles what creation left in the queue, so tests look at a clock that has settled.
    HWND start() {
        HWND window = InitLightClock(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
        session.pump();
        return window;
    }
    // The result is dereferenced unchecked, so the window must still have its surface. It is a
    // reference to live state: copy a counter out of it before advancing time if the old value is
    // needed.
    const display::HeadlessBackend::SurfaceState& surface(HWND window) {
        return *session.screen().surface(session.surfaceOf(window));
    }

    HeadlessSession session;
};

TEST_F(LightClockTest, StartsAtTheTopRightOfTheWorkAreaAlreadyShaped) {
    // This has to come before start(), since the position is checked straight after creation. The
    // top edge of 40 tells the work area apart from the whole screen.
    session.screen().setWorkArea({0, 40, 1920, 1080}); // a task bar along the top
    HWND window = start();
    ASSERT_NE(window, nullptr);

    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 1920 - 160);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
              static_cast<LONG>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));

    char text[32];
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "HalvoryLight");

    const auto& s = surface(window);
    EXPECT_TRUE(s.shown);
    EXPECT_TRUE(s.hints.topmost);
    EXPECT_TRUE(s.hints.skipTaskbar);
    EXPECT_FALSE(s.hints.decorated);
    EXPECT_EQ(s.hints.title, "HalvoryLight");
    // The optional must hold a value before the next line dereferences it, so this check is an
    // ASSERT and not an EXPECT.
    ASSERT_TRUE(s.shapedWhenFirstShown.has_value());
    EXPECT_TRUE(*s.shapedWhenFirstShown) << "a rectangular window was shown before the shape";
    EXPECT_TRUE(windowShapeIs(window, "12:34"));
}

TEST_F(LightClockTest, RegionIsTheGlyphOutlineInsideTheFace) {
    HWND window = start();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // COMPLEXREGION means more than one rectangle, so a plain rectangle fails here, and so does a
    // window without a region.
    ASSERT_EQ(GetWindowRgn(window, region), COMPLEXREGION);
    RECT box;
    GetRgnBox(region, &box);
    // The text is drawn from x = 10, so the shape may not begin further left. The other limits are
    // the edges of the 160 by 80 face.
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 160);
    EXPECT_LE(box.bottom, 80);
    EXPECT_GT(box.right - box.left, 100) << "five bold 70-pixel glyphs are wide";
    // The colon leaves a hole, and so does the inside of the zero-free digits' counters.
    EXPECT_FALSE(PtInRegion(region, 0, 40));
    DeleteObject(region);
}

TEST_F(LightClockTest, TicksWithinAMinuteRepaintWithoutReshaping) {
    HWND window = start();
    const int shapes = surface(window).shapeChanges;
    const int presents = surface(window).presents;
    session.advance(std::chrono::milliseconds(2000));
    session.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(surface(window).shapeChanges, shapes);
    // Each of the two advances must present at least once. The check is a lower bound, because how
    // often a tick falls within 2 s is left open.
    EXPECT_GE(surface(window).presents, presents + 2);
    EXPECT_TRUE(windowShapeIs(window, "12:34"));

    session.advance(std::chrono::seconds(56)); // into 12:35
    EXPECT_EQ(surface(window).shapeChanges, shapes + 1);
    EXPECT_TRUE(windowShapeIs(window, "12:35"));
}

// Checks every visible pixel of the clock: cyan inside the marker columns [left, left + 4),
// pure blue elsewhere; and that the marker shows wherever the glyphs cross those columns.
void expectMarkerAt(HeadlessSession& session, HWND window, int left) {
    RECT r;
    GetWindowRect(window, &r);
    const display::SurfaceId id = session.surfaceOf(window);
    int glyphPixels = 0, markerPixels = 0, shapeInMarker = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            // Pixels of the rectangle that the region cuts away belong to another surface or to
            // none, so they say nothing about the clock's colours.
            if (session.screen().surfaceAt(r.left + x, r.top + y) != id)
                continue;
            const bool inMarker = x >= left && x < left + 4;
            const std::uint32_t p = session.screen().pixelAt(r.left + x, r.top + y);
            // A failed ASSERT leaves only this helper: the scan stops at the first wrong pixel,
            // while the calling test carries on.
            ASSERT_EQ(p, inMarker ? Cyan : Blue) << "at " << x << "," << y;
            ++glyphPixels;
            shapeInMarker += inMarker;
            markerPixels += p == Cyan;
        }
    // Without a minimum, an invisible clock would pass, since the loop would then have compared
    // nothing.
    EXPECT_GT(glyphPixels, 1000);
    // Both counts may be 0. At second 0 the marker covers columns 8 to 11, while the text only
    // starts at 10, so no glyph need cross it.
    EXPECT_EQ(markerPixels, shapeInMarker);
}

TEST_F(LightClockTest, MarkerColumnsFollowTheSeconds) {
    HWND window = start();
    struct Case {
        int second;
        int left; // the marker spans [left, left + 4)
    };
    // The left edge is 8 + ((s * 100 / 60) * 140) / 100 with each division cut to a whole number.
    // For s = 2 that is 200 / 60 = 3, then 420 / 100 = 4, so 12. For s = 59 it is 98, then 137, so
    // 145. The truncation makes the steps uneven: 8, 9, 12.
    const Case cases[] = {{0, 8}, {1, 9}, {2, 12}, {30, 78}, {59, 145}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "second " << c.second);
        session.setTime(utc(2026, 12, 20, 12, 34, c.second));
        session.pump();
        expectMarkerAt(session, window, c.left);
    }
}

TEST_F(LightClockTest, SettingTheClockUpdatesTextRegionAndMarkerAtOnce) {
    HWND window = start();
    // Two seconds before midnight, so the advance below changes all four digits and brings the
    // marker back to its start.
    session.setTime(utc(2026, 12, 20, 23, 59, 58));
    session.pump(); // no time passes: WM_TIMECHANGE does the work
    EXPECT_TRUE(windowShapeIs(window, "23:59"));
    expectMarkerAt(session, window, 142); // 58 s: ((5800 / 60) * 140) / 100 = 134

    session.advance(std::chrono::milliseconds(2000)); // midnight
    EXPECT_TRUE(windowShapeIs(window, "00:00"));
    expectMarkerAt(session, window, 8);
}

LRESULT underneathProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure is a plain function with no way to the fixture, so the count lives at
// namespace scope, and the test resets it before the click it counts.
int pressesUnderneath = 0;
LRESULT underneathProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        ++pressesUnderneath;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(LightClockTest, PressesReachWhatLiesUnderHolesAndGlyphsDragTheClock) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = underneathProc;
    wc.lpszClassName = "Underneath";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // It spans x 1600 to 1919 and y 0 to 199, so it lies behind the whole of a 160 by 80 clock at
    // the top right of a screen 1920 wide.
    HWND under = CreateWindowExA(0, "Underneath", "", WS_POPUP | WS_VISIBLE, 1600, 0, 320, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND window = start();
    RECT r;
    GetWindowRect(window, &r);

    // A cut-away pixel inside the clock's rectangle: left of the first glyph.
    pressesUnderneath = 0;
    session.screen().click(1, r.left + 2, r.top + 40);
    session.pump();
    EXPECT_EQ(pressesUnderneath, 1);

    // A glyph pixel: find one, then drag it.
    POINT glyph{-1, -1};
    // The scan along the middle row ends at the first visible pixel, when glyph.x stops being
    // negative. If it finds none, the ASSERT below stops the test before a press at (-1, -1).
    for (int x = 10; x < 160 && glyph.x < 0; ++x)
        if (session.screen().surfaceAt(r.left + x, r.top + 40) == session.surfaceOf(window))
            glyph = {r.left + x, r.top + 40};
    ASSERT_GE(glyph.x, 0);
    session.screen().pressButton(1, glyph.x, glyph.y);
    // Pumping after each step lets the press, the move and the release be handled one at a time.
    session.pump();
    session.screen().movePointer(glyph.x - 300, glyph.y + 120);
    session.pump();
    session.screen().releaseButton(1, glyph.x - 300, glyph.y + 120);
    session.pump();
    RECT moved;
    GetWindowRect(window, &moved);
    EXPECT_EQ(moved.left, r.left - 300);
    EXPECT_EQ(moved.top, r.top + 120);
    // Still 1: the press on the glyph went to the clock and not through it.
    EXPECT_EQ(pressesUnderneath, 1);
    // The surface on the display must have moved too, not only the rectangle the window reports.
    EXPECT_EQ(session.screen().surface(session.surfaceOf(window))->frame.left, r.left - 300);
    DestroyWindow(under);
}

bool insideBoxes(const std::vector<display::Box>& boxes, int x, int y) {
    for (const display::Box& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return true;
    return false;
}

// The light clock cuts its window to a text path and knows nothing of smooth edges: where the
// display blends, the path's outlines give the edges their grey levels all the same, every
// minute's new region anew, while the region alone takes input; the exact 1-bit clock again
// when the display stops blending.
TEST_F(LightClockTest, GlyphEdgesBlendWhereTheDisplayCompositesAndAreExactWithout) {
    session.screen().setCompositing(true);
    HWND window = start();
    for (const char* text : {"12:34", "12:35"}) {
        SCOPED_TRACE(text);
        const auto& s = surface(window);
        ASSERT_TRUE(s.blended);
        ASSERT_TRUE(windowShapeIs(window, text));
        HRGN region = textRegion(text);
        int fringe = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 160 + x;
                const bool inRegion = PtInRegion(region, x, y);
                EXPECT_EQ(insideBoxes(s.shape, x, y), inRegion) << "input at " << x << "," << y;
                if (s.alpha[i] == 0)
                    continue;
                ASSERT_TRUE(insideBoxes(s.visible, x, y)) << "at " << x << "," << y;
                // The face is painted under the fringe too: the text colour, or the marker.
                ASSERT_TRUE(s.pixels[i] == Blue || s.pixels[i] == Cyan) << "at " << x << "," << y;
                fringe += !inRegion;
            }
        EXPECT_GT(fringe, 100) << "the curves' partly covered pixels outside the region";
        DeleteObject(region);
        session.advance(std::chrono::seconds(60));
    }
    session.screen().setCompositing(false);
    session.pump();
    EXPECT_FALSE(surface(window).blended);
    expectMarkerAt(session, window, 8); // 12:36:00
}

TEST_F(LightClockTest, SystemCloseEndsTheLoopWithExitCodeZeroAfterKillingTheTimer) {
    HWND window = start();
    // Seeing exactly one timer first gives the later check for an empty table its meaning.
    ASSERT_EQ(user::Desktop::instance().timers().size(), 1u);
    session.screen().requestClose(session.surfaceOf(window));
    session.pump();
    ASSERT_TRUE(session.exitCode().has_value());
    EXPECT_EQ(*session.exitCode(), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(user::Desktop::instance().timers().empty());
}

TEST_F(LightClockTest, WinMainRunsUntilTheCloseRequestAndReturnsZero) {
    // Ask for the close from inside the running loop, a minute of simulated time in.
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed, and one close request is enough.
        KillTimer(nullptr, id);
        // The callback is a plain function pointer, so the lambda can capture nothing. It reaches
        // the clock and the backend by class name and through the Desktop instance.
        HWND clock = FindWindowA("HvrLWClass", nullptr);
        auto* w = user::Desktop::instance().window(clock);
        ASSERT_NE(w, nullptr);
        static_cast<display::HeadlessBackend*>(user::Desktop::instance().backend())
            ->requestClose(w->surface);
    });
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL), 0);
    EXPECT_EQ(FindWindowA("HvrLWClass", nullptr), nullptr);
}

TEST_F(LightClockTest, AWeekOfTicksLeaksNoObjects) {
    start();
    session.advance(std::chrono::minutes(1));
    // The baseline is taken a minute in, so objects made at the first change of text are already
    // counted. The week then crosses 7 * 24 * 60 = 10080 minutes, and a single object lost per
    // change would show.
    const std::size_t objects = gdi::liveObjectCount();
    const std::size_t windows = user::Desktop::instance().windowCount();
    for (int day = 0; day < 7; ++day)
        session.advance(std::chrono::hours(24));
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
}

// Without any font the clock still runs: its window is rectangular, since no glyph outline can
// shape it. Runs in a fresh process, where fontconfig starts with a configuration of no fonts.
TEST(LightClockDeathTest, RunsWithoutAnyFont) {
    // This style runs the test binary again for the child instead of only forking, which gives the
    // child its fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing_support::useConfigurationWithoutFonts();
            HeadlessSession session;
            HWND window = InitLightClock(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
            session.advance(std::chrono::minutes(2));
            const auto* s = session.screen().surface(session.surfaceOf(window));
            const bool ok = window && IsWindowVisible(window) && s && !s->shaped &&
                            session.screen().pixelAt(1920 - 80, 40) == Blue;
            session.screen().requestClose(session.surfaceOf(window));
            session.pump();
            std::fprintf(stderr, "%s", ok && session.exitCode() == 0 ? "running" : "broken");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "running");
}

} // namespace
