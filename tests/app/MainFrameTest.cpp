// The program Hlvry on the headless display, started as the framework starts it: the application
// object named after the program file runs InitInstance, which creates the hidden main frame and
// in it the clock. What the user sees after the start, files dropped on the clock, the date
// tooltip, the ways the program ends and saves, and a start whose clock cannot be made.
// The clock window itself is tested in tests/clock; here it is only the frame's passenger.
#include "app/ClockApp.h"
#include "app/MainFrm.h"
#include "platform/afx/AfxWinMain.h"
#include "platform/afx/ToolTipSupport.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/kernel/internal/GlobalMemory.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/app/ProgramStart.h"
#include "tests/support/ClockGlyph.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testing_support::utc;

namespace {

const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\";
constexpr const char* kSections[] = {"Pos", "Font", "Date", "Sec", "Option", "PictImage"};

// The date as the tooltip shows it, for a day in Japan, formatted by the run time in the locale
// the program set.
std::string japaneseDate(int year, int month, int day, int weekday) {
    crt::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = 12;
    char text[128] = "";
    crt::strftime(text, sizeof text, "%#x %A", &t);
    return text;
}

using app_testing::FreshRegionWindows;

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() {
        FreshRegionWindows::reset();
        m_windows = user::Desktop::instance().windowCount();
        m_objects = gdi::liveObjectCount();
        session.setPreTranslate([](MSG* m) { return theApp.PreTranslateMessage(m) != 0; });
    }
    ~MainFrameTest() override {
        if (CWnd* main = theApp.m_pMainWnd; main && main->m_hWnd)
            main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        session.pump();
        crt::setlocale(LC_ALL, "C");
        crt::_putenv("TZ=");
        crt::_tzset();
    }

    // Starts the program as the framework does for the program file `path`, up to the message
    // loop, and lets what is due run (the clock's first tick).
    BOOL start(const char* path = "/usr/local/bin/Hlvry") {
        return app_testing::startProgram(session, path);
    }
    CMainFrame* frame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CClockWnd& clock() { return frame()->m_wndClock; }
    const display::HeadlessBackend::SurfaceState* surfaceOf(HWND window) {
        return session.screen().surface(session.surfaceOf(window));
    }
    CRect clockRect() {
        CRect r;
        clock().GetWindowRect(&r);
        return r;
    }
    // A point on the first glyph of the clock, on the screen.
    POINT glyphPoint() { return testing_support::firstGlyphPoint(session, clock()); }
    void hover(POINT at) {
        session.screen().movePointer(at.x, at.y);
        session.pump();
    }
    std::string sectionKey(const char* program, const char* section) {
        return kKey + program + "\\" + section + "]";
    }

    testing_support::TemporaryHive hive;
    testing_support::HeadlessSession session;
    char m_commandLine[1] = "";
    std::size_t m_windows = 0;
    std::size_t m_objects = 0;
};

TEST_F(MainFrameTest, StartShowsOnlyTheClockAtItsPlaceOffTheTaskBarAndWritesEmptySections) {
    ASSERT_TRUE(start());
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(clock().m_hWnd, nullptr);

    // The only surface on screen is the clock's, at the default place of a first start.
    const display::SurfaceId clockSurface = session.surfaceOf(clock());
    EXPECT_EQ(session.screen().stacking(), std::vector<display::SurfaceId>{clockSurface});
    const auto* c = surfaceOf(clock());
    EXPECT_EQ(c->frame.left, 100);
    EXPECT_EQ(c->frame.top, 100);
    EXPECT_TRUE(c->hints.skipTaskbar);
    EXPECT_TRUE(c->hints.topmost);
    EXPECT_EQ(GetWindow(clock(), GW_OWNER), frame()->m_hWnd);

    // The frame: a tool window, never shown, never active.
    EXPECT_TRUE(GetWindowLongA(*frame(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(frame()->IsWindowVisible());
    if (const auto* f = surfaceOf(*frame())) {
        EXPECT_FALSE(f->shown);
        EXPECT_FALSE(f->shapedWhenFirstShown.has_value()) << "shown at some time";
        EXPECT_TRUE(f->hints.skipTaskbar);
    }
    EXPECT_EQ(GetActiveWindow(), nullptr);
    session.advance(5s);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Reading the settings made the section keys (and the keys above them), and nothing else.
    std::string expected = "REGEDIT4\n\n";
    for (const char* key : {"[HKEY_CURRENT_USER]", "[HKEY_CURRENT_USER\\Software]",
                            "[HKEY_CURRENT_USER\\Software\\Korvessa Lab]",
                            "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry]"})
        expected += std::string(key) + "\n\n";
    for (const char* section : kSections)
        expected += sectionKey("Hlvry", section) + "\n\n";
    EXPECT_EQ(hive.text(), expected);
}

TEST_F(MainFrameTest, TheStartPutsTheClockWhereItWasSaved) {
    hive.write("REGEDIT4\n\n" + sectionKey("Hlvry", "Pos") +
               "\n\"x\"=dword:0000028a\n\"y\"=dword:fffffff6\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(clockRect().TopLeft(), CPoint(650, -10));
    const auto* c = surfaceOf(clock());
    EXPECT_EQ(c->frame.left, 650);
    EXPECT_TRUE(c->shown);
    // Its first frame on the screen is the clock's at that place, never a rectangle at (0, 0).
    ASSERT_TRUE(c->frameWhenFirstShown.has_value());
    EXPECT_EQ(c->frameWhenFirstShown->left, 650);
    EXPECT_EQ(c->frameWhenFirstShown->top, -10);
    EXPECT_TRUE(c->shapedWhenFirstShown.value_or(false)) << "shown before it was shaped";
}

// Where a saved position puts the clock on a 1920 x 1080 screen whose work area ends above a
// 40-pixel panel, and what the end saves: a clock wholly off the screen comes into the work
// area, as near its saved place as it fits; one with any part on the screen stays as saved.
struct SavedPlace {
    const char* name;
    const char* pos; // "x" and "y" as the hive holds them
    int x, y;        // where the clock starts; -1: at the work area's far edge
};
const SavedPlace kSavedPlaces[] = {
    {"FarBeyondTheBottomRight", "dword:00001388\n\"y\"=dword:00001388", -1, -1},
    {"BelowTheScreenAtTheLeftBound", "dword:fffff830\n\"y\"=dword:00002710", 0, -1},
    {"AboveTheScreen", "dword:00000190\n\"y\"=dword:fffffc18", 400, 0},
    {"PartlyOnTheScreen", "dword:0000076c\n\"y\"=dword:0000042e", 1900, 1070},
};

class MainFramePlaceTest : public MainFrameTest,
                           public ::testing::WithParamInterface<SavedPlace> {};

INSTANTIATE_TEST_SUITE_P(Saved, MainFramePlaceTest, ::testing::ValuesIn(kSavedPlaces),
                         [](const ::testing::TestParamInfo<SavedPlace>& p) {
                             return p.param.name;
                         });

TEST_P(MainFramePlaceTest, TheStartBringsAClockOffEveryMonitorOntoTheNearest) {
    const SavedPlace& c = GetParam();
    session.screen().setWorkArea({0, 0, 1920, 1040});
    hive.write("REGEDIT4\n\n" + sectionKey("Hlvry", "Pos") + "\n\"x\"=" + c.pos + "\n");
    ASSERT_TRUE(start());
    const CRect r = clockRect();
    EXPECT_EQ(r.left, c.x < 0 ? 1920 - r.Width() : c.x);
    EXPECT_EQ(r.top, c.y < 0 ? 1040 - r.Height() : c.y);
    EXPECT_EQ(surfaceOf(clock())->frameWhenFirstShown->left, r.left) << "shown there first";
    frame()->PostMessage(WM_CLOSE, 0, 0);
    session.pump();
    char saved[96];
    std::snprintf(saved, sizeof saved, "\n\"x\"=dword:%08x\n\"y\"=dword:%08x\n",
                  static_cast<unsigned>(r.left), static_cast<unsigned>(r.top));
    EXPECT_TRUE(hive.has(sectionKey("Hlvry", "Pos") + saved)) << hive.text();
}

// Two monitors side by side, the clock on the right one: it stays there until that monitor goes,
// then comes onto the left one at the same height, and the end saves where it is.
TEST_F(MainFrameTest, AClockOnAMonitorUnpluggedComesOntoTheOneLeft) {
    const display::Box left{0, 0, 1920, 1080};
    const display::Box right{1920, 0, 3840, 1080};
    display::ScreenFacts two;
    two.width = 3840;
    two.monitors = {{left, left}, {right, right}};
    session.screen().setScreen(two);
    hive.write("REGEDIT4\n\n" + sectionKey("Hlvry", "Pos") +
               "\n\"x\"=dword:000009c4\n\"y\"=dword:00000064\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(clockRect().TopLeft(), CPoint(2500, 100));

    // Every monitor gone (a compositor's outputs all unplugged) is nowhere to move the clock to:
    // it stays, and is still in place when the monitors come back.
    display::ScreenFacts none;
    none.noMonitor = true;
    session.screen().setScreen(none);
    session.pump();
    EXPECT_EQ(clockRect().TopLeft(), CPoint(2500, 100));
    session.screen().setScreen(two);
    session.pump();
    EXPECT_EQ(clockRect().TopLeft(), CPoint(2500, 100));

    display::ScreenFacts one;
    one.monitors = {{left, left}};
    session.screen().setScreen(one);
    session.pump();
    const CRect r = clockRect();
    EXPECT_EQ(r.TopLeft(), CPoint(1920 - r.Width(), 100));
    EXPECT_EQ(surfaceOf(clock())->frame.left, r.left);

    frame()->PostMessage(WM_CLOSE, 0, 0);
    session.pump();
    char saved[96];
    std::snprintf(saved, sizeof saved, "\n\"x\"=dword:%08x\n\"y\"=dword:00000064\n",
                  static_cast<unsigned>(r.left));
    EXPECT_TRUE(hive.has(sectionKey("Hlvry", "Pos") + saved)) << hive.text();
}

TEST_F(MainFrameTest, FilesDroppedOnTheClockGoToTheClipboardAsOneLine) {
    ASSERT_TRUE(start());
    std::vector<std::string> many;
    std::string first64;
    for (int i = 0; i < 65; ++i) {
        many.push_back("/tmp/drop/file-" + std::to_string(i) + ".txt");
        if (i < 64)
            first64 += (i ? " " : "") + many.back();
    }
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::string text; // on the clipboard afterwards
    };
    const std::string before = "what the clipboard held";
    const Case cases[] = {
        {"two, one with a space", {"/tmp/a.b", "/tmp/c d.e"}, "/tmp/a.b /tmp/c d.e"},
        {"one", {"/tmp/c d.e"}, "/tmp/c d.e"},
        {"65: the first 64", many, first64},
        {"no names", {}, before},
    };
    ASSERT_EQ(std::string(cases[0].text).size(), 19u);
    const POINT at = glyphPoint();
    ASSERT_EQ(session.screen().surfaceAt(at.x, at.y), session.surfaceOf(clock()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.screen().setClipboardText(before);
        const bool dropped = session.screen().dropFiles(at.x, at.y, c.paths);
        if (!c.paths.empty()) {
            EXPECT_TRUE(dropped) << "the clock takes drops for its frame";
        }
        session.pump();
        EXPECT_EQ(session.screen().clipboardText(), c.text);
        EXPECT_EQ(user::Desktop::instance().drops().openCount(), 0u) << "every drop finished";
        if (c.paths.empty())
            continue;
        // The block the frame handed over: the names' lengths plus 2 each, plus 16, zero-filled.
        std::size_t size = 16;
        for (std::size_t i = 0; i < std::min<std::size_t>(c.paths.size(), 64); ++i)
            size += c.paths[i].size() + 2;
        ASSERT_TRUE(OpenClipboard(nullptr));
        HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), size);
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        EXPECT_EQ(std::string(bytes, size), c.text + std::string(size - c.text.size(), '\0'));
        GlobalUnlock(block);
        CloseClipboard();
    }
}

// The settings the tooltip is shown with: a first start, or a clock that shows a date of its
// own format, which the tooltip never uses.
struct TipSettings {
    const char* name;
    const char* hive; // empty for a first start
};
const TipSettings kTipSettings[] = {
    {"FirstStart", ""},
    {"ClockShowsADateOfItsOwnFormat",
     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]\n"
     "\"Show\"=dword:00000001\n\"Format\"=\"%Y/%m/%d\"\n"},
};

class MainFrameTipTest : public MainFrameTest, public ::testing::WithParamInterface<TipSettings> {};

INSTANTIATE_TEST_SUITE_P(Settings, MainFrameTipTest, ::testing::ValuesIn(kTipSettings),
                         [](const ::testing::TestParamInfo<TipSettings>& s) {
                             return s.param.name;
                         });

TEST_P(MainFrameTipTest, HoveringShowsTheJapaneseDateBelowTheClockAndATickAsksForItAgain) {
    if (*GetParam().hive)
        hive.write(GetParam().hive);
    // Two seconds before midnight in Japan; the system's zone (UTC) is nine hours behind.
    session.setTime(utc(2026, 12, 20, 14, 59, 58));
    ASSERT_TRUE(start());
    const std::string sunday = japaneseDate(2026, 12, 20, 0);
    ASSERT_EQ(sunday, "2026年12月20日 日曜日") << "the run time's Japanese long date";
    const POINT at = glyphPoint();
    ASSERT_EQ(session.screen().surfaceAt(at.x, at.y), session.surfaceOf(clock()));
    hover(at);
    session.advance(600ms);
    const HWND tip = AfxGetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    const auto* s = surfaceOf(tip);
    ASSERT_TRUE(s && s->shown);
    auto tipText = [&] {
        char text[256] = "";
        GetWindowTextA(tip, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(tipText(), sunday);
    const CRect r = clockRect();
    EXPECT_EQ(s->frame.top, r.bottom) << "below the clock";
    EXPECT_LE(std::abs((s->frame.left + s->frame.right) / 2 - r.CenterPoint().x), 1);
    EXPECT_EQ(GetActiveWindow(), nullptr) << "shown while the frame is not active";

    // The clock ticks past midnight in Japan (still the 20th in UTC) while the tip shows. The
    // next move registers the tool anew, so the tip asks for its text again.
    session.advance(2s);
    ASSERT_TRUE(surfaceOf(tip)->shown);
    EXPECT_EQ(tipText(), sunday) << "nothing asked before the pointer moves";
    ASSERT_EQ(session.screen().surfaceAt(at.x + 1, at.y), session.surfaceOf(clock()));
    hover({at.x + 1, at.y});
    session.advance(600ms);
    ASSERT_TRUE(surfaceOf(tip)->shown);
    EXPECT_EQ(tipText(), japaneseDate(2026, 12, 21, 1));
}

TEST_F(MainFrameTest, TheClocksMenuPutsTheDateTipAwayAndNoTipShowsWhileItIsOpen) {
    ASSERT_TRUE(start());
    const POINT at = glyphPoint();
    struct Case {
        const char* name;
        void (*open)(display::HeadlessBackend& screen, HWND clock, POINT at);
    };
    const Case cases[] = {
        {"ARightClickOnTheClock",
         [](display::HeadlessBackend& screen, HWND, POINT p) {
             screen.pressButton(3, p.x, p.y);
             screen.releaseButton(3, p.x, p.y);
         }},
        // Nothing the tooltip sees comes first (a sent message passes no filter): the menu alone
        // puts the tip away.
        {"TheMenuWithoutAClick",
         [](display::HeadlessBackend&, HWND clock, POINT p) {
             SendMessageA(clock, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(p.x, p.y));
         }},
    };
    const kernel::Clock& clockTime = kernel::Clock::instance();
    user::OpenMenu& menu = user::Desktop::instance().openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hover({0, 0});
        hover(at);
        session.advance(600ms);
        const HWND tip = AfxGetToolTipWindow();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(surfaceOf(tip)->shown);

        // The menu opens at the pointer, which rests there for three seconds, far longer than
        // a tip waits to show, before Escape closes the menu.
        std::optional<kernel::Clock::Monotonic> openedAt;
        bool tipOverTheMenu = false;
        menu.setIdleStep([&] {
            if (!openedAt)
                openedAt = clockTime.monotonic();
            tipOverTheMenu = tipOverTheMenu || surfaceOf(tip)->shown;
            if (clockTime.monotonic() - *openedAt < 3s)
                return false;
            session.screen().pressKey(VK_ESCAPE);
            session.screen().releaseKey(VK_ESCAPE);
            return true;
        });
        c.open(session.screen(), clock(), at);
        session.pump();
        menu.setIdleStep(nullptr);
        ASSERT_TRUE(openedAt.has_value()) << "the menu never opened";
        EXPECT_FALSE(tipOverTheMenu);
        EXPECT_FALSE(menu.isOpen());
    }
}

TEST_F(MainFrameTest, AnUncoveredClockIsPaintedWithTheSecondsOfNow) {
    // A tick a minute: between ticks only an uncovering can repaint the clock.
    hive.write("REGEDIT4\n\n" + sectionKey("Hlvry", "Sec") + "\n\"interval\"=dword:0000003c\n");
    ASSERT_TRUE(start());
    const display::SurfaceId id = session.surfaceOf(clock());
    const std::vector<std::uint32_t> atSecondZero = surfaceOf(clock())->pixels;
    session.advance(30s);
    ASSERT_EQ(surfaceOf(clock())->pixels, atSecondZero) << "repainted without a tick";

    const display::Box whole{0, 0, clockRect().Width(), clockRect().Height()};
    session.screen().expose(id, whole);
    session.pump();
    const std::vector<std::uint32_t> uncovered = surfaceOf(clock())->pixels;
    EXPECT_NE(uncovered, atSecondZero) << "the face of second 0 shown again";
    // What a repaint at the same moment paints.
    clock().InvalidateRect(nullptr, FALSE);
    session.pump();
    EXPECT_EQ(uncovered, surfaceOf(clock())->pixels);
}

// How the program ends, or is told that the session does not end after all.
struct Ending {
    const char* name;
    void (*end)(CClockWnd& clock, display::HeadlessBackend& screen);
    bool runsOn;
};
const Ending kEndings[] = {
    // The clock's menu item "Close" posts WM_CLOSE to the frame.
    {"CloseFromTheClocksMenu",
     [](CClockWnd& clock, display::HeadlessBackend&) {
         clock.SendMessage(WM_COMMAND, ID_CLOCK_CLOSE, 0);
     },
     false},
    // The window manager's close of the clock (Alt+F4 on it) ends the program the same way.
    {"TheWindowManagerClosesTheClock",
     [](CClockWnd& clock, display::HeadlessBackend& screen) {
         screen.requestClose(user::Desktop::instance().window(clock)->surface);
     },
     false},
    {"TheSessionEnds", [](CClockWnd&, display::HeadlessBackend& screen) { screen.endSession(); },
     false},
    {"TheEndOfTheSessionIsCancelled",
     [](CClockWnd&, display::HeadlessBackend& screen) {
         screen.sessionRequest(display::EventKind::SessionCancelled);
     },
     true},
};

class MainFrameEndTest : public MainFrameTest, public ::testing::WithParamInterface<Ending> {};

INSTANTIATE_TEST_SUITE_P(Ways, MainFrameEndTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& e) { return e.param.name; });

TEST_P(MainFrameEndTest, SavesTheSettingsWithTheClocksRealPosition) {
    ASSERT_TRUE(start());
    // Moved since the start, as a drag would.
    clock().SetWindowPos(nullptr, 345, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_FALSE(hive.has("\"x\"")) << "nothing saved before";

    GetParam().end(clock(), session.screen());
    EXPECT_EQ(session.pump(), GetParam().runsOn);
    EXPECT_TRUE(hive.has(sectionKey("Hlvry", "Pos") + "\n\"x\"=dword:00000159\n" +
                         "\"y\"=dword:000000de\n"))
        << hive.text();
    EXPECT_TRUE(hive.has("\"interval\"=dword:00000002"));
    if (GetParam().runsOn) {
        EXPECT_TRUE(session.advance(5s));
        EXPECT_TRUE(surfaceOf(clock())->shown);
        EXPECT_EQ(session.exitCode(), std::nullopt);
    } else {
        EXPECT_EQ(session.exitCode(), std::optional<int>(0));
    }
}

TEST_F(MainFrameTest, AClockWindowGoneBeforeTheSaveLeavesTheSavedPositionAsItWas) {
    hive.write("REGEDIT4\n\n" + sectionKey("Hlvry", "Pos") +
               "\n\"x\"=dword:0000028a\n\"y\"=dword:00000014\n");
    ASSERT_TRUE(start());
    clock().DestroyWindow();
    session.screen().endSession();
    session.pump();
    EXPECT_TRUE(hive.has(sectionKey("Hlvry", "Pos") + "\n\"x\"=dword:0000028a\n" +
                         "\"y\"=dword:00000014\n"))
        << hive.text();
    EXPECT_TRUE(hive.has("\"interval\"=dword:00000002")) << "the other settings are saved";
}

TEST_F(MainFrameTest, CloseLeavesNoWindowAndNoObjectBehind) {
    ASSERT_TRUE(start());
    frame()->PostMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(session.pump());
    EXPECT_EQ(session.exitCode(), std::optional<int>(0));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "the frame deleted itself";
    EXPECT_TRUE(session.screen().stacking().empty());
    EXPECT_EQ(user::Desktop::instance().windowCount(), m_windows);
    EXPECT_EQ(gdi::liveObjectCount(), m_objects);
}

TEST_F(MainFrameTest, AProgramFileOfAnotherNameHasItsOwnApplicationKey) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {{"/usr/local/bin/Hlvry", "Hlvry"},
                          {"/home/ana/bin/Uhr.bin", "Uhr"},
                          {"./clock2", "clock2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(start(c.path));
        EXPECT_STREQ(AfxGetAppName(), c.name) << "the caption of the framework's message boxes";
        frame()->DestroyWindow();
        for (const char* section : kSections)
            EXPECT_TRUE(hive.has(sectionKey(c.name, section))) << section;
        EXPECT_TRUE(hive.has(sectionKey(c.name, "Pos") + "\n\"x\"=dword:00000064"));
    }
    // Each saved under its own key only.
    const std::string text = hive.text();
    EXPECT_EQ(text.find(kKey + "Hlvry\\Pos]"), text.rfind(kKey + "Hlvry\\Pos]"));
}

// A clock whose text bitmap cannot be made: the widest glyphs at the greatest height, 127 of
// them as the date, give a text far wider than any bitmap may be.
const std::string kOversizedClock =
    "REGEDIT4\n\n" + kKey + "Hlvry\\Font]\n\"height\"=dword:000001f3\n\n" + kKey +
    "Hlvry\\Date]\n\"Show\"=dword:00000001\n\"Format\"=\"" + std::string(127, 'W') + "\"\n";

// The width of `text` in the clock's default face, bold, `height` pixels high.
int textWidth(const std::string& text, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH,
                             "Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

// A clock text wider than the largest bitmap, at the largest height the settings keep: the start
// succeeds, by InitInstance and by AfxWinMain, with the clock cut to the largest width, and the
// end leaves nothing behind.
TEST_F(MainFrameTest, AClockWiderThanAnyBitmapStartsAndEndsLeavingNothing) {
    ASSERT_GT(textWidth(std::string(127, 'W') + " 12:34", 0x1f3), MAX_BITMAP_SIDE);
    struct Case {
        const char* name;
        bool throughWinMain;
    };
    for (const Case& c : {Case{"InitInstance", false}, Case{"AfxWinMain", true}}) {
        SCOPED_TRACE(c.name);
        hive.write(kOversizedClock);
        if (c.throughWinMain) {
            kernel::setProgramPath("/usr/local/bin/Hlvry");
            // The user closes the clock a few seconds after it came up.
            SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                if (auto* pFrame = static_cast<CMainFrame*>(AfxGetMainWnd())) {
                    EXPECT_NE(pFrame->m_wndClock.m_bmpText.GetSafeHandle(), nullptr);
                    pFrame->PostMessage(WM_CLOSE);
                }
            });
            EXPECT_EQ(AfxWinMain(nullptr, nullptr, m_commandLine, SW_SHOWNORMAL), 0);
        } else {
            ASSERT_TRUE(start());
            CRect rcClock;
            clock().GetWindowRect(&rcClock);
            EXPECT_EQ(rcClock.Width(), MAX_BITMAP_SIDE);
            EXPECT_NE(clock().m_bmpText.GetSafeHandle(), nullptr);
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        session.pump();
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_TRUE(session.screen().stacking().empty()) << "nothing left shown";
        EXPECT_EQ(user::Desktop::instance().windowCount(), m_windows);
        EXPECT_EQ(gdi::liveObjectCount(), m_objects);
        EXPECT_TRUE(hive.has("\"x\"")) << "the clock saved its place at the end";
    }
}

} // namespace
