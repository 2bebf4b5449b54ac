// The clock window on the headless display: creation, the tick and when it renders, the clock
// text with and without the date, sizing to the text, the timer's interval, the mouse (drag,
// double-click, menu), a time change, and a week of ticks.
#include "platform/gdi/RegionObject.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/menu/internal/OpenMenu.h"
#include "tests/clock/ClockHost.h"
#include "tests/support/RegionBoxes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

using clock_test::ClockHost;
using testing_support::utc;

namespace {

constexpr int kOffset = 8; // an upright face starts 8 pixels in

class ClockWndTest : public ClockHost {
protected:
    // A render shows as a change of the window's shape on its surface, so a tick that only
    // repaints leaves this number alone. It stands at 1 after start(), and tests that go further
    // count from there or from a value they took before.
    int renders() { return surface().shapeChanges; }
    // The boxes are relative to the window's corner, not to the screen; onGlyph adds the window's
    // position before it clicks.
    std::vector<gdi::RegionBox> region() { return testing_support::windowRegionBoxes(clock); }
    // Lets the clock's timer run once more.
    void tick() { session.advance(std::chrono::seconds(clock.m_nInterval)); }
};

// The leftmost column with ink when `text` is drawn at x = 0 in the clock's font.
int leftInk(CClockWnd& clock, const char* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDib24(dc, 800, 200);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, clock.m_font);
    // Between BeginPath and EndPath the text is recorded as outlines instead of being painted, so
    // the bitmap's pixels play no part in the measurement.
    BeginPath(dc);
    TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
    EndPath(dc);
    HRGN region = PathToRegion(dc);
    RECT box{};
    // The left side of the bounding box is the blank space before the first glyph's ink, which
    // differs from font to font and from digit to digit.
    GetRgnBox(region, &box);
    DeleteObject(region);
    // Both old objects go back before anything is deleted, since a bitmap still selected into a DC
    // cannot be deleted. The font is only taken out: it belongs to the clock.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return box.left;
}

// What the window's width guarantees for a text of `extent` pixels: a multiple of 4 that leaves
// 16 to 19 pixels beyond the text (one width only meets both).
testing::AssertionResult widthFitsText(int width, int extent) {
    // Of four consecutive widths just one is a multiple of 4. An extent of 50 allows 66 to 69, and
    // only 68 passes.
    if (width % 4 == 0 && width - extent >= 16 && width - extent <= 19)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "width " << width << " for a text extent of " << extent
                                       << ": not a multiple of 4 with 16 to 19 pixels to spare";
}

TEST_F(ClockWndTest, CreateNamesSizesAndRendersOnTheFirstTick) {
    ASSERT_TRUE(start());
    char title[32];
    GetWindowTextA(clock, title, sizeof title);
    EXPECT_STREQ(title, "Halvory");
    EXPECT_EQ(clock.m_strText, "12:34");
    EXPECT_EQ(clock.m_nTicks, 1) << "the posted first tick runs at once";
    EXPECT_EQ(renders(), 1);
    // The render uses up the flag. Were it left set, every later tick would render again and the
    // counts in the other tests would not hold.
    EXPECT_FALSE(clock.m_bForceRender);
    const CRect r = windowRect();
    // Only the width is widened beyond the text; the height is the text's own. The members
    // m_nWidth and m_nHeight must agree with the real window.
    EXPECT_TRUE(widthFitsText(r.Width(), clock.m_sizeText.cx));
    EXPECT_EQ(r.Height(), clock.m_sizeText.cy);
    EXPECT_EQ(clock.m_nWidth, r.Width());
    EXPECT_EQ(clock.m_nHeight, r.Height());
    EXPECT_TRUE(GetWindowLongA(clock, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The main window is the clock's owner, not its parent, so the clock is placed in screen
    // coordinates and yet goes away together with the main window.
    EXPECT_EQ(GetWindow(clock, GW_OWNER), frame.m_hWnd);
}

TEST_F(ClockWndTest, UnchangedTextRepaintsAndCountsWithoutRendering) {
    ASSERT_TRUE(start());
    // Shape, text size and the number of presents are taken before the tick, to tell a repaint
    // from a render: a tick within the same minute raises only the last of them.
    const auto shape = region();
    const CSize size = clock.m_sizeText;
    const int presents = surface().presents;
    tick();
    EXPECT_EQ(clock.m_nTicks, 2);
    EXPECT_EQ(renders(), 1);
    EXPECT_EQ(region(), shape);
    EXPECT_EQ(clock.m_sizeText, size);
    EXPECT_GT(surface().presents, presents) << "every tick repaints the band";

    clock.SendMessage(WM_TIMER, 12345, 0);
    EXPECT_EQ(clock.m_nTicks, 3) << "a WM_TIMER of any identifier is a tick";
    // Setting the flag by hand separates the two reasons to render: the text is still the same, so
    // the second render can only come from the flag.
    clock.m_bForceRender = TRUE;
    clock.SendMessage(WM_TIMER, 0, 0);
    EXPECT_EQ(renders(), 2) << "a forced tick renders the same text";
    EXPECT_FALSE(clock.m_bForceRender);
}

TEST_F(ClockWndTest, ANewMinuteRendersOnce) {
    ASSERT_TRUE(start());
    // The three minutes bring the texts 12:35, 12:36 and 12:37, one render each on top of the
    // first, which makes 4. The ticks between them find the text unchanged and must not add to it.
    session.advance(std::chrono::minutes(3));
    EXPECT_EQ(clock.m_strText, "12:37");
    EXPECT_EQ(renders(), 4);
}

TEST_F(ClockWndTest, UprightTextStartsEightPixelsInAndItalicAtZero) {
    for (const BOOL italic : {FALSE, TRUE}) {
        SCOPED_TRACE(italic ? "italic" : "upright");
        // The style is set before start(), so that the font and the first render already use it.
        clock.m_bItalic = italic;
        ASSERT_TRUE(start());
        // The ink is measured in the clock's own font, so the expected position depends on no
        // particular font: what remains between the two is the offset the clock adds, 8 pixels
        // upright and none in italic.
        const int ink = leftInk(clock, clock.m_strText);
        const auto boxes = region();
        ASSERT_FALSE(boxes.empty());
        int left = INT_MAX;
        for (const auto& b : boxes)
            left = std::min(left, b.x1);
        EXPECT_EQ(left, ink + (italic ? 0 : kOffset));
        // The next round calls start() again, so the running clock has to be taken down first. The
        // other loops that start the clock several times do the same.
        restart();
    }
}

TEST_F(ClockWndTest, TimeTextRunsFromMidnightToTwentyThree) {
    struct Case {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 0, "00:00"}, {0, 5, "00:05"}, {9, 59, "09:59"}, {23, 59, "23:59"}};
    for (const Case& c : cases) {
        // BuildClockText works from the session's time and needs no window, so start() is not
        // called. The 30 seconds show that the minute is cut, not rounded: 23:59:30 gives 23:59
        // and not 00:00.
        session.setTime(utc(2026, 12, 20, c.hour, c.minute, 30));
        EXPECT_EQ(clock.BuildClockText(), c.text);
    }
}

TEST_F(ClockWndTest, DateComesFirstInTheRunTimesZoneAndLocale) {
    crt::setlocale(LC_ALL, "Japanese");
    // In a TZ string the sign counts westwards, so JST-9 is nine hours ahead of UTC. Setting the
    // variable is not enough: _tzset has to read it before the runtime's local time changes.
    crt::_putenv("TZ=JST-9");
    crt::_tzset();
    clock.m_bShowDate = TRUE;
    struct Case {
        kernel::Clock::WallTime at;
        const char* text;
    } cases[] = {
        {utc(2026, 12, 20, 12, 34, 0), "2026年12月20日 日曜日 12:34"},
        // Half past midnight in Japan is still the evening before in the system's zone (UTC).
        {utc(2026, 12, 20, 15, 30, 0), "2026年12月21日 月曜日 15:30"},
    };
    // The date follows the runtime's zone and the time follows the system's. For 15:30 UTC the
    // runtime is at 00:30 on the 21st, so the text joins the 21st, a Monday, to 15:30. In the
    // first case both zones are on the same day.
    for (const Case& c : cases) {
        session.setTime(c.at);
        EXPECT_EQ(clock.BuildClockText(), c.text);
    }
    // Without the date the separating space goes too, and the runtime's zone has no influence on
    // the hour.
    clock.m_bShowDate = FALSE;
    EXPECT_EQ(clock.BuildClockText(), "15:30");
}

TEST_F(ClockWndTest, ADateThatCannotBeFormattedIsEmpty) {
    clock.m_bShowDate = TRUE;
    // With its terminating null a date of 127 characters takes 128 bytes, the most that fits. One
    // character more and the whole date is dropped, not shortened.
    const std::string tooLong(128, 'x'), longest(127, 'y');
    const char* formats[] = {"", "%Q", "%", tooLong.c_str()};
    for (const char* format : formats) {
        clock.m_strDateFormat = format;
        // The space between date and time stays even when the date is empty, so the text begins
        // with a blank.
        EXPECT_EQ(clock.BuildClockText(), " 12:34") << "format \"" << format << "\"";
    }
    clock.m_strDateFormat = longest.c_str();
    EXPECT_EQ(std::string(clock.BuildClockText()), longest + " 12:34")
        << "127 characters still fit";
}

// Widening: the smallest multiple of four at least 16 beyond the extent, at every font size; and
// fonts are searched for the extents that show each step.
TEST_F(ClockWndTest, WindowWidthIsTheExtentWidenedToAMultipleOfFour) {
    // 97 + 16 is 113, which goes up to 116; 100 + 16 is 116 already and stays; 101 + 16 is 117 and
    // goes up to 120. The three show the last extents on either side of a step.
    const std::map<int, int> wanted = {{97, 116}, {100, 116}, {101, 120}};
    std::map<int, int> seen;
    clock.m_strFaceName = "Liberation Sans";
    // The search ends as soon as all three extents have turned up. Which height gives which extent
    // depends on the font, so the general rule is checked at every height tried, and the exact
    // widths only for the extents that were met.
    for (int height = 20; height < 90 && seen.size() < wanted.size(); ++height) {
        clock.m_nFontHeight = height;
        ASSERT_TRUE(start());
        if (wanted.contains(clock.m_sizeText.cx))
            seen[clock.m_sizeText.cx] = windowRect().Width();
        EXPECT_TRUE(widthFitsText(windowRect().Width(), clock.m_sizeText.cx));
        restart();
    }
    for (const auto& [extent, width] : seen)
        EXPECT_EQ(width, wanted.at(extent)) << "extent " << extent;
}

// A text that grows wider than the bitmap made for it: a date of one digit becomes two.
TEST_F(ClockWndTest, ATextThatOutgrowsItsBitmapResizesTheWindowFirst) {
    // One minute before midnight, so that a single minute changes the date from one digit to two.
    // The format %#d writes the day without a leading zero; with %d both days would have two
    // digits and the text would not grow.
    session.setTime(utc(2026, 12, 9, 23, 59, 0));
    clock.m_bShowDate = TRUE;
    clock.m_strDateFormat = "%#d";
    ASSERT_TRUE(start());
    ASSERT_EQ(clock.m_strText, "9 23:59");
    const int narrow = windowRect().Width();
    session.advance(std::chrono::minutes(1));
    ASSERT_EQ(clock.m_strText, "10 00:00");
    const int wide = windowRect().Width();
    EXPECT_TRUE(widthFitsText(wide, clock.m_sizeText.cx));
    EXPECT_GT(wide, narrow);
    // The glyphs start 8 pixels in and run for about the text's extent. The right end of the
    // region must therefore lie inside the window, but no more than 8 pixels short of offset plus
    // extent, which leaves room for the blank after the last digit.
    int right = 0;
    for (const auto& b : region())
        right = std::max(right, b.x2);
    EXPECT_LE(right, wide);
    EXPECT_GT(right, kOffset + clock.m_sizeText.cx - 8) << "the last digit is not cut";

    // A text that fits keeps the window as it is.
    session.setTime(utc(2026, 12, 11, 0, 0, 0));
    // The pump delivers the time change, which renders at once; no simulated time has to pass for
    // the timer.
    session.pump();
    ASSERT_EQ(clock.m_strText, "11 00:00");
    EXPECT_EQ(windowRect().Width(), wide);
}

// A text wider than the largest bitmap, at the largest font the settings allow: the window and
// its bitmap stop at the largest size, the text is cut at the right edge, and every new minute
// is still rendered.
TEST_F(ClockWndTest, ATextWiderThanAnyBitmapIsCutAndKeepsRendering) {
    clock.m_nFontHeight = 499;
    ASSERT_TRUE(start());
    // The date is switched on after start(), so the window is first sized for the time alone and
    // has to grow to the limit on the first time change of the loop.
    clock.m_bShowDate = TRUE;
    // The format holds no conversions, so the date is the 100 letters themselves, and it stays
    // below the 127 characters a date may have.
    clock.m_strDateFormat = CString('W', 100);
    for (int minute = 35; minute <= 37; ++minute) {
        SCOPED_TRACE(minute);
        const int before = renders();
        session.setTime(utc(2026, 12, 20, 12, minute, 0));
        session.pump();
        CString strTime;
        strTime.Format("12:%02d", minute);
        ASSERT_EQ(clock.m_strText.Right(5), strTime);
        EXPECT_EQ(renders(), before + 1);
        BITMAP bm;
        ASSERT_TRUE(clock.m_bmpText.GetBitmap(&bm)) << "the clock has a bitmap";
        EXPECT_EQ(bm.bmWidth, MAX_BITMAP_SIDE);
        EXPECT_EQ(windowRect().Width(), MAX_BITMAP_SIDE);
        // The text size keeps the full extent although window and bitmap are cut to the limit. So
        // the text counts as too wide on each new minute, and that must not stop the render.
        EXPECT_GT(clock.m_sizeText.cx, MAX_BITMAP_SIDE);
        int right = 0;
        for (const auto& b : region())
            right = std::max(right, b.x2);
        // The bound is loose because where the last visible glyph ends depends on the font. The
        // one below is strict: the shape never goes beyond the bitmap.
        EXPECT_GT(right, MAX_BITMAP_SIDE - 1000) << "glyphs reach the right edge";
        EXPECT_LE(right, MAX_BITMAP_SIDE);
    }
}

// A resize that failed leaves the clock without a bitmap; the next tick that renders makes one
// again rather than showing the old time for good.
TEST_F(ClockWndTest, ATickAfterAFailedResizeStillRenders) {
    ASSERT_TRUE(start());
    clock.m_bmpText.DeleteObject(); // as ResizeToText leaves it when the bitmap cannot be made
    // A copy of the shape from before the time change. A new bitmap alone would not prove that the
    // new time was drawn into it and given to the window.
    const std::vector<gdi::RegionBox> before = region();
    session.setTime(utc(2026, 12, 20, 18, 47, 0));
    session.pump();
    ASSERT_EQ(clock.m_strText, "18:47");
    EXPECT_NE(clock.m_bmpText.GetSafeHandle(), nullptr);
    EXPECT_NE(region(), before) << "the region shows the new time";
}

// The interval is written straight into the member, past LoadSettings, so the timer has to cope
// with any int. Its period runs from 10 ms to 0x7FFFFFFF ms, and negative seconds end at the long
// end, not the short one. INT_MAX / 1000 + 1 is 2147484, the first number of seconds whose
// milliseconds exceed an int. INT_MIN times 1000 would wrap to 0 in 32 bits and so give 10 ms
// instead of the longest period.
TEST_F(ClockWndTest, AnyIntervalGetsAClampedTimerWithoutOverflow) {
    struct Case {
        int seconds;
        std::chrono::milliseconds firstTick;
    } cases[] = {
        {2, std::chrono::seconds(2)},
        {0, std::chrono::milliseconds(10)},
        {-5, std::chrono::milliseconds(0x7FFFFFFF)},
        {INT_MAX, std::chrono::milliseconds(0x7FFFFFFF)},
        {INT_MAX / 1000 + 1, std::chrono::milliseconds(0x7FFFFFFF)},
        {INT_MIN, std::chrono::milliseconds(0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clock.m_nInterval = c.seconds;
        ASSERT_TRUE(start());
        // The tick posted at creation has already run, so the count is taken after start().
        // Advancing to one millisecond before the period and then by that last one pins the period
        // exactly.
        const int ticks = clock.m_nTicks;
        session.advance(c.firstTick - std::chrono::milliseconds(1));
        EXPECT_EQ(clock.m_nTicks, ticks);
        session.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(clock.m_nTicks, ticks + 1);
        restart();
    }
}

// The interval as stored: below one second the clock ticks every second, above the dialog's 60 it
// ticks as slowly as asked.
TEST_F(ClockWndTest, AStoredIntervalSetsTheTickPeriod) {
    struct Case {
        int stored;
        std::chrono::seconds period;
    } cases[] = {{-1, std::chrono::seconds(1)},
                 {0, std::chrono::seconds(1)},
                 {1, std::chrono::seconds(1)},
                 {61, std::chrono::seconds(61)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        app.WriteProfileInt("Sec", "interval", c.stored);
        // LoadSettings raises a stored value below 1 to one second. Without that, -1 would get the
        // timer's longest period, as the negative intervals of the test above do. It must run
        // before start(), which sets the timer from the loaded value.
        clock.LoadSettings();
        ASSERT_TRUE(start());
        // Three periods in a row show that the timer repeats at the same distance and does not
        // drift.
        for (int period = 0; period < 3; ++period) {
            const int ticks = clock.m_nTicks;
            session.advance(c.period - std::chrono::milliseconds(1));
            EXPECT_EQ(clock.m_nTicks, ticks) << "period " << period;
            session.advance(std::chrono::milliseconds(1));
            EXPECT_EQ(clock.m_nTicks, ticks + 1) << "period " << period;
        }
        restart();
    }
}

TEST_F(ClockWndTest, ATimeChangeRendersAtOnceWithTheSameMinute) {
    ASSERT_TRUE(start());
    // The minute is the one already shown, so an ordinary tick would not render. The second render
    // comes from the time change alone.
    session.setTime(utc(2026, 12, 20, 12, 34, 40));
    session.pump();
    EXPECT_EQ(renders(), 2);
    EXPECT_EQ(clock.m_strText, "12:34");
    EXPECT_FALSE(clock.m_bForceRender);
}

TEST_F(ClockWndTest, PictureShapeTakesThePicturesSizeAndShape) {
    // A picture with a white frame of 4 pixels around a black square.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDib24(dc, 60, 40);
    HGDIOBJ old = SelectObject(dc, picture);
    PatBlt(dc, 0, 0, 60, 40, WHITENESS);
    // The black square starts at 4, 4 and is 52 by 32, so its right and bottom ends are 56 and 36.
    // White is left out of the shape, which makes the square the only box of the region.
    PatBlt(dc, 4, 4, 52, 32, BLACKNESS);
    // The picture has to leave the DC before the clock gets it. After Attach the clock's bitmap
    // object owns the handle, so the test does not delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    clock.m_bmpPicture.Attach(picture);
    clock.m_bShapePicture = TRUE;
    ASSERT_TRUE(start());
    // In this mode the window is as large as the picture and the text has no say. The text bitmap
    // below follows the window's 60 pixels too, instead of the text's extent.
    EXPECT_EQ(windowRect().Size(), CSize(60, 40));
    const auto boxes = region();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (gdi::RegionBox{4, 4, 56, 36}));
    BITMAP text;
    ASSERT_TRUE(clock.m_bmpText.GetBitmap(&text));
    EXPECT_EQ(text.bmWidth, 60);
    EXPECT_EQ(clock.m_strText, "12:34") << "the text is still rendered";
}

TEST_F(ClockWndTest, PictureShapeWithoutAPictureIsTextMode) {
    clock.m_bShapePicture = TRUE;
    ASSERT_TRUE(start());
    EXPECT_TRUE(widthFitsText(windowRect().Width(), clock.m_sizeText.cx));
    EXPECT_EQ(windowRect().Height(), clock.m_sizeText.cy);
    // A plain rectangle would be a single box, as the picture's square is; digits break up into
    // many.
    EXPECT_GT(region().size(), 4u) << "shaped like the glyphs";
}

// A point on a glyph of the clock, in screen coordinates.
POINT onGlyph(ClockWndTest&, const std::vector<gdi::RegionBox>& boxes, const CRect& window) {
    // The window takes the mouse only where its region is, so a point in a gap between digits
    // would miss the clock. The middle of a box's top row is inside it, since boxes exclude their
    // right and bottom ends: from 4 to 56 it is 30. The list must not be empty.
    const auto& b = boxes[boxes.size() / 2];
    return {window.left + (b.x1 + b.x2) / 2, window.top + b.y1};
}

TEST_F(ClockWndTest, DoubleClickAndMenuCommandsGoToTheMainWindow) {
    ASSERT_TRUE(start());
    const POINT p = onGlyph(*this, region(), windowRect());
    session.screen().click(1, p.x, p.y);
    // No simulated time passes between the two clicks and both hit the same point, so they make a
    // double-click. A single message at the main window shows that the first click alone sends
    // nothing.
    session.screen().click(1, p.x, p.y);
    session.pump();
    ASSERT_EQ(frame.received.size(), 1u);
    EXPECT_EQ(frame.received[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(frame.received[0].wParam, ID_CLOCK_OPTION);

    frame.received.clear();
    clock.SendMessage(WM_COMMAND, ID_CLOCK_OPTION, 0);
    // The close command reaches the main window as WM_CLOSE, not as a command; the clock only
    // passes the wish on.
    clock.SendMessage(WM_COMMAND, ID_CLOCK_CLOSE, 0);
    session.pump();
    ASSERT_EQ(frame.received.size(), 2u);
    EXPECT_EQ(frame.received[0].wParam, ID_CLOCK_OPTION);
    EXPECT_EQ(frame.received[1].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_TRUE(IsWindow(clock)) << "the clock does not close itself";
}

// A right click on the clock opens its menu at the pointer; each choice reaches the main window.
TEST_F(ClockWndTest, TheMenuOffersOptionAndCloseAndItsChoicesGoToTheMainWindow) {
    ASSERT_TRUE(start());
    struct Case {
        int row;
        UINT message;
        WPARAM wParam;
    } cases[] = {{0, WM_COMMAND, ID_CLOCK_OPTION}, {1, WM_CLOSE, 0}};
    user::OpenMenu& menu = user::Desktop::instance().openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const POINT p = onGlyph(*this, region(), windowRect());
        std::vector<std::string> items;
        RECT placed{};
        // The menu runs a loop of its own within pump(), so the choice has to be made from inside
        // that loop. The names are collected here as well; a second run of this step would list
        // them twice and fail the comparison.
        menu.setIdleStep([&] {
            const HMENU open = menu.menus().at(0);
            char text[32];
            for (int i = 0; i < GetMenuItemCount(open); ++i) {
                GetMenuStringA(open, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                items.push_back(text);
            }
            // The position is read while the menu is open, because its window is gone by the time
            // the expectations are checked.
            GetWindowRect(menu.windows().at(0), &placed);
            const RECT row = menu.rowOnScreen(0, c.row).value();
            const POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
            session.screen().movePointer(at.x, at.y);
            session.screen().click(1, at.x, at.y);
            return true;
        });
        session.screen().click(3, p.x, p.y);
        session.pump();
        // The step refers to locals of this round, so it is taken off before they go out of scope.
        menu.setIdleStep(nullptr);
        EXPECT_EQ(items, (std::vector<std::string>{"Option...", "Close"}));
        EXPECT_EQ(placed.left, p.x);
        EXPECT_EQ(placed.top, p.y);
        ASSERT_EQ(frame.received.size(), 1u);
        EXPECT_EQ(frame.received[0].message, c.message);
        EXPECT_EQ(frame.received[0].wParam, c.wParam);
        frame.received.clear();
        EXPECT_FALSE(menu.isOpen());
    }
    EXPECT_TRUE(IsWindow(clock));
}

TEST_F(ClockWndTest, WithoutOwnDraggingAPressNeitherCapturesNorDrags) {
    clock.m_bFullDrag = FALSE;
    ASSERT_TRUE(start());
    const POINT p = onGlyph(*this, region(), windowRect());
    session.screen().pressButton(1, p.x, p.y);
    session.pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(clock.m_bDragging);
    // The press must not be left hanging: the release ends whatever it began before the fixture is
    // torn down.
    session.screen().releaseButton(1, p.x, p.y);
    session.pump();
}

TEST_F(ClockWndTest, ADragMovesTheClockByThePointersDistanceAndEnds) {
    for (const BOOL ownDrag : {TRUE, FALSE}) {
        for (const bool burst : {false, true}) {
            SCOPED_TRACE(std::string(ownDrag ? "own drag" : "caption move") +
                         (burst ? ", in one burst" : ", step by step"));
            clock.m_bFullDrag = ownDrag;
            ASSERT_TRUE(start());
            const CRect before = windowRect();
            const POINT p = onGlyph(*this, region(), before);
            // In a burst nothing is pumped until the button is up again, so the clock finds press,
            // moves and release all waiting. The result must be the same as when it handles each
            // one in turn.
            auto step = [&] {
                if (!burst)
                    session.pump();
            };
            session.screen().pressButton(1, p.x, p.y);
            step();
            session.screen().movePointer(p.x + 20, p.y + 10);
            step();
            session.screen().movePointer(p.x + 60, p.y + 30);
            step();
            session.screen().releaseButton(1, p.x + 60, p.y + 30);
            session.pump();
            // The distance counts from the pressed point. The pointer ends at 60, 30 from there;
            // adding up the two moves, 20, 10 and 60, 30, would wrongly give 80, 40.
            EXPECT_EQ(windowRect().TopLeft(), before.TopLeft() + CPoint(60, 30));
            EXPECT_FALSE(clock.m_bDragging);
            EXPECT_EQ(GetCapture(), nullptr);

            // The pointer passing over the clock afterwards leaves it where it is.
            const CRect after = windowRect();
            session.screen().movePointer(p.x + 62, p.y + 31);
            session.pump();
            session.screen().movePointer(p.x + 70, p.y + 35);
            session.pump();
            EXPECT_EQ(windowRect(), after);
            restart();
        }
    }
}

TEST_F(ClockWndTest, AWeekWithTheDateLeaksNothingAndRendersOncePerMinute) {
    clock.m_bShowDate = TRUE;
    clock.m_nInterval = 60; // one tick a minute keeps a simulated week quick to run
    ASSERT_TRUE(start());
    // The first minute passes before anything is counted, so that objects made once and then kept
    // do not look like leaks.
    session.advance(std::chrono::minutes(1));
    const std::size_t objects = gdi::liveObjectCount();
    const std::size_t windows = user::Desktop::instance().windowCount();
    const int before = renders();
    session.advance(std::chrono::hours(24 * 7));
    // With an interval of 60 seconds each tick meets a new minute, so 7 * 24 * 60 = 10080 minutes
    // give as many renders. The date changes seven times on the way.
    EXPECT_EQ(renders() - before, 7 * 24 * 60);
    // A week and a minute after 12:34 on the 20th it is 12:35 on the 27th, so this keeps the
    // minute shown and only the time change itself can cause the render.
    session.setTime(utc(2026, 12, 27, 12, 35, 30));
    session.pump();
    EXPECT_EQ(renders() - before, 7 * 24 * 60 + 1) << "a time change forces one more";
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
}

} // namespace
