// Popup menus on the headless display: building and reading menus back, the keys and clicks of
// an open menu (a table of scenarios), placement in the work area, what the menu looks like,
// and that every way out closes it, releases the grab and leaks nothing.
#include "platform/WinApi.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/menu/internal/MenuLabel.h"
#include "platform/user/menu/internal/MenuTable.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing_support::HeadlessSession;

namespace {

// These three are globals because a window procedure is a plain function with no fixture to reach.
// They outlive a test, so the MenuTest constructor resets them; runScenarios clears only commands
// between its rows, so mouseSeen gathers over the whole table.
std::vector<UINT> commands;  // WM_COMMAND ids the owner received
std::vector<UINT> mouseSeen; // mouse messages the owner received
int ticks = 0;

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The whole wParam is kept. A menu command has 0 in the high word, so the recorded number
    // equals the item's id and can be compared directly.
    if (message == WM_COMMAND)
        commands.push_back(static_cast<UINT>(wParam));
    if (message == WM_TIMER)
        ++ticks;
    // Message numbers are compared as a range: it takes in moves and the left, right and middle
    // buttons, but not the wheel, whose number lies just above.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
        mouseSeen.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The ids must stay nonzero, because 0 means "no command" both in Scenario::expected and in what
// TrackPopupMenu returns under TPM_RETURNCMD.
constexpr UINT IdOpen = 10, IdClose = 11, IdGrayed = 12, IdChecked = 13, IdCopy = 14, IdAlpha = 20,
               IdBeta = 21;
// Rows: 0 &Open, 1 &Close, 2 separator, 3 &Grayed (grayed), 4 Chec&ked (checked), 5 &More >,
// 6 C&opy. The submenu: 0 &Alpha, 1 &Beta.
HMENU makeMenu() {
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, IdAlpha, "&Alpha");
    AppendMenuA(sub, MF_STRING, IdBeta, "&Beta");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, IdOpen, "&Open");
    AppendMenuA(menu, MF_STRING, IdClose, "&Close");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, IdGrayed, "&Grayed");
    AppendMenuA(menu, MF_STRING | MF_CHECKED, IdChecked, "Chec&ked\tCtrl+K");
    // MF_POPUP passes the submenu's handle in place of an id and hands the submenu to this menu.
    // Destroying the outer menu destroys both, so callers free only the handle returned here.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    // The mark is on the o, not the C: this row shares its mnemonic with &Open, and C stays unique
    // to &Close. The mnemonic scenarios depend on that.
    AppendMenuA(menu, MF_STRING, IdCopy, "C&opy");
    return menu;
}

// One thing the user does while the menu is open; false: not yet (time passes, then retry).
using Step = std::function<bool()>;

class MenuTest : public ::testing::Test {
protected:
    // The session member is already constructed when this body runs, so the desktop exists before
    // the window is created. Pumping first and resetting afterwards keeps messages caused by
    // creating and showing the owner out of what a test counts.
    MenuTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "MenuOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "MenuOwner", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
        session.pump();
        commands.clear();
        mouseSeen.clear();
        ticks = 0;
    }

    display::HeadlessBackend& screen() { return session.screen(); }
    user::OpenMenu& open() { return user::Desktop::instance().openMenu(); }
    // The row must be on screen when this is called, since value() throws for an empty result.
    // Steps therefore call it while they run, not while they are being built: a submenu's rows
    // have no position until it opens.
    POINT centre(std::size_t level, int row) {
        const RECT r = open().rowOnScreen(level, row).value();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Track `menu` and run the steps one by one whenever the menu's loop is idle; a menu still
    // open when they are done is closed, and `leftOpen` says so.
    BOOL track(HMENU menu, UINT flags, POINT at, std::vector<Step> steps) {
        std::size_t next = 0;
        leftOpen = false;
        // Each idle call runs at most one step. With two steps, the first call runs steps[0], the
        // second steps[1], and the third finds next == 2 and ends the menu. If the menu closes by
        // itself earlier, that last call does not come, later steps are skipped and leftOpen stays
        // false. An empty list ends the menu on the first idle call.
        open().setIdleStep([&] {
            if (next == steps.size()) {
                leftOpen = true;
                EndMenu();
                return true;
            }
            // A step that returns false leaves next alone, so the same step is tried again on a
            // later idle call.
            if (!steps[next]())
                return false;
            ++next;
            return true;
        });
        const BOOL result = TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr);
        // The lambda refers to next and steps, which die with this call, so it must be removed
        // before returning.
        open().setIdleStep(nullptr);
        return result;
    }

    // Press and release go out in the same step, so the release is sent even when the press closes
    // the menu. The captures are copies because the step runs after this function has returned.
    Step key(int vk, std::string text = {}) {
        return [this, vk, text] {
            screen().pressKey(vk, text);
            screen().releaseKey(vk);
            return true;
        };
    }
    // Buttons are numbered as the display numbers them: 1 is left, 3 is right. The pointer is
    // moved to the row first, so the menu gets the motion before the press.
    Step click(int button, std::size_t level, int row) {
        return [this, button, level, row] {
            const POINT p = centre(level, row);
            screen().movePointer(p.x, p.y);
            screen().click(button, p.x, p.y);
            return true;
        };
    }
    Step hover(std::size_t level, int row) {
        return [this, level, row] {
            const POINT p = centre(level, row);
            screen().movePointer(p.x, p.y);
            return true;
        };
    }

    HeadlessSession session;
    HWND owner = nullptr;
    bool leftOpen = false;
};

TEST_F(MenuTest, MenusAreBuiltAndReadBack) {
    HMENU menu = makeMenu();
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    EXPECT_EQ(GetMenuItemID(menu, 1), IdClose);
    // The separator was appended with id 0 and reads back as such, while the submenu's row below
    // has no command id and gives -1.
    EXPECT_EQ(GetMenuItemID(menu, 2), 0u);
    EXPECT_EQ(GetMenuItemID(menu, 5), static_cast<UINT>(-1));
    char text[32];
    // The stored label comes back raw, with its mark and tab: 8 characters for "Chec&ked", 1 for
    // the tab and 6 for "Ctrl+K" make 15, without the terminating null.
    EXPECT_EQ(GetMenuStringA(menu, IdChecked, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "Chec&ked\tCtrl+K");
    EXPECT_EQ(GetMenuState(menu, IdGrayed, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, IdChecked, MF_BYCOMMAND), MF_CHECKED);
    // For a row with a submenu the state carries the submenu's item count in the high byte and the
    // flags in the low one; here the count is 2, for Alpha and Beta.
    EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    // Commands are found in submenus too.
    EXPECT_EQ(EnableMenuItem(menu, IdBeta, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(GetSubMenu(menu, 5), IdBeta, MF_BYCOMMAND), MF_GRAYED);
    // The return value is the state before the call, so it reports the check mark that this very
    // call removes. An id that is not in the menu gives -1 instead.
    EXPECT_EQ(CheckMenuItem(menu, IdChecked, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), static_cast<DWORD>(-1));

    const std::size_t menus = user::MenuTable::instance().count();
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(user::MenuTable::instance().count(), menus - 2); // the submenu went with it
    // The handle is stale from here on, and each call has its own way of refusing it: FALSE from
    // IsMenu and DestroyMenu, -1 from the item count.
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(MenuTest, LabelsLoseTheirMarksAndKeepTheMnemonic) {
    const user::MenuLabel a = user::parseMenuLabel("Save &As\tCtrl+S");
    EXPECT_EQ(a.text, "Save As");
    // The mnemonic is an index into the cleaned text, not into the raw label. In the label below,
    // the C is at 9 before parsing and at 7 after it, because the doubled mark shrinks to one
    // character and the single mark disappears.
    EXPECT_EQ(a.mnemonic, 5u);
    EXPECT_EQ(a.accelerator, "Ctrl+S");
    const user::MenuLabel b = user::parseMenuLabel("Fish && &Chips");
    EXPECT_EQ(b.text, "Fish & Chips");
    EXPECT_EQ(b.mnemonic, 7u);
    EXPECT_EQ(user::parseMenuLabel("Plain").mnemonic, std::string::npos);
}

// One row of the table. The steps are a function of the fixture rather than a ready list, because
// they need its helpers and runScenarios makes them anew for each menu.
struct Scenario {
    const char* name;
    UINT flags;
    // The steps, made by the fixture; the command expected (0: none) and whether the menu
    // should still have been open after the steps (a press that must not close it).
    std::function<std::vector<Step>(MenuTest&)> steps;
    UINT expected;
    bool stillOpen;
};

} // namespace

// The fixture's helpers are protected; the table reaches them through this friend-free view.
class MenuScenarioTest : public MenuTest {
public:
    using MenuTest::click;
    using MenuTest::hover;
    using MenuTest::key;
    using MenuTest::screen;
    // Each row gets its own menu, so no state carries over from the one before. The checks are
    // EXPECTs, so a failing row still reaches DestroyMenu and the remaining rows still run.
    void runScenarios(const std::vector<Scenario>& table) {
        for (const Scenario& s : table) {
            SCOPED_TRACE(s.name);
            commands.clear();
            HMENU menu = makeMenu();
            const BOOL result = track(menu, s.flags, {400, 300}, s.steps(*this));
            // The chosen command is posted, not sent, so it reaches ownerProc only when the queue
            // is pumped. Without this, the checks on commands would see an empty list for every
            // row.
            session.pump();
            EXPECT_EQ(leftOpen, s.stillOpen);
            if (s.expected) {
                EXPECT_TRUE(result);
                EXPECT_EQ(commands, std::vector<UINT>{s.expected});
            } else {
                EXPECT_FALSE(result);
                EXPECT_TRUE(commands.empty());
            }
            EXPECT_FALSE(open().isOpen());
            DestroyMenu(menu);
        }
    }
};

TEST_F(MenuScenarioTest, KeysAndClicksChooseWhatTheUserMeant) {
    using T = MenuScenarioTest;
    // Adapts a lambda taking the scenario fixture to the MenuTest& signature that Scenario stores.
    // The downcast holds because runScenarios passes its own object, so the steps must not be
    // called with a plain MenuTest.
    auto steps = [](auto make) {
        return std::function<std::vector<Step>(MenuTest&)>(
            [make](MenuTest& t) { return make(static_cast<T&>(t)); });
    };
    const std::vector<Scenario> table = {
        {"Down then Enter chooses the first item", 0, steps([](T& t) {
             return std::vector<Step>{t.key(VK_DOWN), t.key(VK_RETURN)};
         }),
         IdOpen, false},
        {"Up from nothing wraps to the last item", 0, steps([](T& t) {
             return std::vector<Step>{t.key(VK_UP), t.key(VK_RETURN)};
         }),
         IdCopy, false},
        {"Down skips the separator and the grayed item", 0, steps([](T& t) {
             // The highlight goes to rows 0, 1 and then 4, passing over the separator at 2 and the
             // grayed row at 3.
             return std::vector<Step>{t.key(VK_DOWN), t.key(VK_DOWN), t.key(VK_DOWN),
                                      t.key(VK_RETURN)};
         }),
         IdChecked, false},
        {"a unique mnemonic chooses at once, whatever its case", 0,
         steps([](T& t) { return std::vector<Step>{t.key('C', "C")}; }), IdClose, false},
        {"a shared mnemonic moves between its items", 0, steps([](T& t) {
             // The first press lights row 0, &Open, and the second row 6, C&opy. Neither chooses,
             // so Enter is needed to finish.
             return std::vector<Step>{t.key('O', "o"), t.key('O', "o"), t.key(VK_RETURN)};
         }),
         IdCopy, false},
        {"a grayed item's mnemonic does nothing", 0,
         steps([](T& t) { return std::vector<Step>{t.key('G', "g")}; }), 0, true},
        {"Escape closes the menu", 0,
         steps([](T& t) { return std::vector<Step>{t.key(VK_ESCAPE)}; }), 0, false},
        {"a submenu's mnemonic opens it, and its items are chosen there", 0, steps([](T& t) {
             // Opening by mnemonic already lights Alpha, which is why a single Down reaches Beta.
             return std::vector<Step>{t.key('M', "m"), t.key(VK_DOWN), t.key(VK_RETURN)};
         }),
         IdBeta, false},
        {"Escape in a submenu closes only the submenu", 0, steps([](T& t) {
             // After the first Escape the outer menu is still open with row 5 lit, so Down moves
             // to row 6. Had the whole menu closed, the remaining keys would not have been sent
             // and no command would arrive.
             return std::vector<Step>{t.key('M', "m"), t.key(VK_ESCAPE), t.key(VK_DOWN),
                                      t.key(VK_RETURN)};
         }),
         IdCopy, false},
        {"Right opens the submenu, Left closes it", 0, steps([](T& t) {
             // Two Ups go from nothing to row 6 and then to row 5. Left returns to row 5 with the
             // outer menu open, and Down leads to row 6 again.
             return std::vector<Step>{t.key(VK_UP),   t.key(VK_UP),   t.key(VK_RIGHT),
                                      t.key(VK_LEFT), t.key(VK_DOWN), t.key(VK_RETURN)};
         }),
         IdCopy, false},
        {"Enter on a submenu's row opens it with its first item lit", 0, steps([](T& t) {
             return std::vector<Step>{t.key(VK_UP), t.key(VK_UP), t.key(VK_RETURN),
                                      t.key(VK_RETURN)};
         }),
         IdAlpha, false},
        {"a left click chooses", 0, steps([](T& t) { return std::vector<Step>{t.click(1, 0, 1)}; }),
         IdClose, false},
        {"a click on a grayed item does nothing", 0,
         steps([](T& t) { return std::vector<Step>{t.click(1, 0, 3)}; }), 0, true},
        {"a click on the separator does nothing", 0,
         steps([](T& t) { return std::vector<Step>{t.click(1, 0, 2)}; }), 0, true},
        {"a right click chooses under TPM_RIGHTBUTTON", TPM_RIGHTBUTTON,
         steps([](T& t) { return std::vector<Step>{t.click(3, 0, 0)}; }), IdOpen, false},
        {"a right click does not choose without it", 0,
         steps([](T& t) { return std::vector<Step>{t.click(3, 0, 0)}; }), 0, true},
        {"the release of a button held before the menu opened chooses nothing", TPM_RIGHTBUTTON,
         steps([](T& t) {
             // Only a release is sent, with no press before it, at a point 20 right of and 10
             // below where the menu was asked to open. The menu has to stay open even though
             // TPM_RIGHTBUTTON lets the right button choose.
             return std::vector<Step>{[&t] {
                 t.screen().releaseButton(3, 420, 310);
                 return true;
             }};
         }),
         0, true},
        {"hovering a submenu's row opens it, a click in it chooses", 0, steps([](T& t) {
             // The click looks up a row at level 1, so the submenu has to be open by the time the
             // second step runs.
             return std::vector<Step>{t.hover(0, 5), t.click(1, 1, 0)};
         }),
         IdAlpha, false},
        {"a click outside closes the menu", 0, steps([](T& t) {
             return std::vector<Step>{[&t] {
                 // The owner covers 100 to 400 across and 100 to 300 down, so this point is on it,
                 // while the menu opens at its far corner, (400, 300).
                 t.screen().click(1, 150, 150); // on the owner
                 return true;
             }};
         }),
         0, false},
    };
    runScenarios(table);
    // The click outside went to the menu, not to the window under it.
    EXPECT_TRUE(mouseSeen.empty());
}

TEST_F(MenuTest, ReturnCmdGivesTheCommandAndPostsNothing) {
    HMENU menu = makeMenu();
    EXPECT_EQ(track(menu, TPM_RETURNCMD, {400, 300}, {key(VK_DOWN), key(VK_RETURN)}),
              static_cast<BOOL>(IdOpen));
    EXPECT_EQ(track(menu, TPM_RETURNCMD, {400, 300}, {key(VK_ESCAPE)}), 0);
    // Gives a command posted by mistake the chance to arrive; without the pump the empty list
    // would prove nothing.
    session.pump();
    EXPECT_TRUE(commands.empty());
    DestroyMenu(menu);
}

TEST_F(MenuTest, TheCommandArrivesAfterTrackPopupMenuReturns) {
    HMENU menu = makeMenu();
    ASSERT_TRUE(track(menu, 0, {400, 300}, {key(VK_DOWN), key(VK_RETURN)}));
    // This check has to come before the pump: it shows that the command was still queued when
    // TrackPopupMenu returned.
    EXPECT_TRUE(commands.empty());
    session.pump();
    EXPECT_EQ(commands, std::vector<UINT>{IdOpen});
    DestroyMenu(menu);
}

TEST(MenuPlacement, AlignsToThePointAndStaysInsideTheWorkArea) {
    const RECT work{0, 0, 1920, 1040};
    const SIZE size{100, 50};
    struct Case {
        const char* name;
        POINT at;
        UINT flags;
        POINT topLeft;
    };
    // The menu is 100 by 50. At x = 1900 a left-aligned menu would end at 2000, past 1920, so it
    // is put on the other side of the point: 1900 - 100 = 1800. A centred one has no other side;
    // it would span 1850 to 1950 and is shifted to 1820 so that it ends at the edge. Flags of 0
    // mean left and top aligned.
    const Case cases[] = {
        {"left, top", {500, 500}, TPM_LEFTALIGN | TPM_TOPALIGN, {500, 500}},
        {"centred", {500, 500}, TPM_CENTERALIGN, {450, 500}},
        {"right", {500, 500}, TPM_RIGHTALIGN, {400, 500}},
        {"vertically centred", {500, 500}, TPM_VCENTERALIGN, {500, 475}},
        {"bottom", {500, 500}, TPM_BOTTOMALIGN, {500, 450}},
        {"left at the right edge flips to the left", {1900, 500}, TPM_LEFTALIGN, {1800, 500}},
        {"right at the left edge flips to the right", {50, 500}, TPM_RIGHTALIGN, {50, 500}},
        {"top at the bottom edge flips up", {500, 1020}, TPM_TOPALIGN, {500, 970}},
        {"bottom at the top edge flips down", {500, 20}, TPM_BOTTOMALIGN, {500, 20}},
        {"centred at the edge shifts inside", {1900, 500}, TPM_CENTERALIGN, {1820, 500}},
        {"past the corner flips both ways", {1919, 1039}, 0, {1819, 989}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = user::placeMenu(c.at, size, c.flags, work);
        EXPECT_EQ(r.left, c.topLeft.x);
        EXPECT_EQ(r.top, c.topLeft.y);
        EXPECT_EQ(r.right - r.left, size.cx);
        EXPECT_EQ(r.bottom - r.top, size.cy);
    }
    // Wider than the work area: from its left edge.
    EXPECT_EQ(user::placeMenu({500, 500}, {3000, 50}, 0, work).left, 0);
    // A work area that does not start at 0 (a panel on the left).
    EXPECT_EQ(user::placeMenu({10, 500}, size, TPM_CENTERALIGN, {40, 0, 1920, 1040}).left, 40);
}

TEST_F(MenuTest, TheOpenMenuLiesInsideTheWorkAreaAndHoldsTheGrab) {
    screen().setWorkArea({0, 0, 1920, 1040});
    HMENU menu = makeMenu();
    RECT frame{};
    display::SurfaceId grab = display::NoSurface;
    display::SurfaceRole role = display::SurfaceRole::Normal;
    // The window, its role and the grab exist only while the menu is open, so the step copies them
    // out and the checks follow after the menu has closed.
    track(menu, TPM_LEFTALIGN, {1915, 1035}, {[&] {
              const HWND w = open().windows().front();
              GetWindowRect(w, &frame);
              grab = screen().inputGrab();
              role = screen().surface(session.surfaceOf(w))->hints.role;
              return true;
          }});
    // Stricter than the work area, whose right edge is 1920: the menu must end at the point
    // itself, which shows that it flipped and was not merely shifted. The next check does the same
    // for the bottom edge.
    EXPECT_LE(frame.right, 1915);
    EXPECT_LE(frame.bottom, 1035);
    EXPECT_GE(frame.left, 0);
    EXPECT_NE(grab, display::NoSurface);
    EXPECT_EQ(role, display::SurfaceRole::Menu);
    EXPECT_EQ(screen().inputGrab(), display::NoSurface);
    DestroyMenu(menu);
}

TEST_F(MenuTest, TheRowUnderThePointerIsHighlightedAndTheOthersShowTheirText) {
    HMENU menu = makeMenu();
    // A COLORREF keeps red in its lowest byte, while pixelAt is compared here with red in the
    // highest of three. Pure red, 0x0000FF as a COLORREF, becomes 0xFF0000.
    auto rgb = [](COLORREF c) {
        return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) |
               GetBValue(c);
    };
    const std::uint32_t highlight = rgb(GetSysColor(COLOR_HIGHLIGHT));
    const std::uint32_t background = rgb(GetSysColor(COLOR_MENU));
    std::uint32_t litPixel = 0, otherPixel = 0;
    std::size_t shades = 0;
    track(menu, 0, {400, 300}, {hover(0, 1), [&] {
                                    const RECT lit = *open().rowOnScreen(0, 1);
                                    const RECT other = *open().rowOnScreen(0, 0);
                                    // Left of the text, where only the background is.
                                    litPixel = screen().pixelAt(lit.left + 3, lit.top + 2);
                                    otherPixel = screen().pixelAt(other.left + 3, other.top + 2);
                                    // Ink on the background: the label was drawn.
                                    std::vector<std::uint32_t> seen;
                                    // Collects the distinct colours of an unlit row. A blank row
                                    // would give only one, so two or more mean that something was
                                    // drawn on the background.
                                    for (int y = other.top; y < other.bottom; ++y)
                                        for (int x = other.left; x < other.right; ++x)
                                            if (std::find(seen.begin(), seen.end(),
                                                          screen().pixelAt(x, y)) == seen.end())
                                                seen.push_back(screen().pixelAt(x, y));
                                    shades = seen.size();
                                    // The picture is there to be looked at; no check reads it. The
                                    // macro must be a string literal, as it is joined to the file
                                    // name at compile time.
                                    screen().writePng(HLVRY_BINARY_DIR "/menu-headless.png");
                                    return true;
                                }});
    EXPECT_EQ(litPixel, highlight);
    EXPECT_EQ(otherPixel, background);
    EXPECT_GE(shades, 2u);
    DestroyMenu(menu);
}

TEST_F(MenuTest, TimersKeepTickingWhileTheMenuIsOpen) {
    SetTimer(owner, 1, 1000, nullptr);
    HMENU menu = makeMenu();
    // The first step stays unfinished until the owner has counted three ticks, so WM_TIMER has to
    // reach ownerProc from inside the menu's own loop. Only then does Escape close the menu.
    track(menu, 0, {400, 300}, {[] { return ticks >= 3; }, key(VK_ESCAPE)});
    EXPECT_GE(ticks, 3);
    KillTimer(owner, 1);
    DestroyMenu(menu);
}

TEST_F(MenuTest, EveryWayOutReleasesTheGrabAndLeaksNothing) {
    // The baselines are taken before the first menu is made, and the rounds repeat so that a loss
    // in any one way out would add up.
    const std::size_t windows = user::Desktop::instance().windowCount();
    const std::size_t objects = gdi::liveObjectCount();
    const std::size_t menus = user::MenuTable::instance().count();
    for (int round = 0; round < 5; ++round) {
        HMENU menu = makeMenu();
        // Two Escapes are needed here: hovering row 5 opens the submenu, the first closes it and
        // the second closes the menu.
        track(menu, 0, {400, 300}, {hover(0, 5), key(VK_ESCAPE), key(VK_ESCAPE)});
        track(menu, 0, {400, 300}, {click(1, 0, 0)});
        track(menu, 0, {400, 300}, {[&] {
                  screen().click(1, 10, 10);
                  return true;
              }});
        track(menu, 0, {400, 300}, {hover(0, 5)}); // closed by EndMenu with the submenu open
        EXPECT_EQ(screen().inputGrab(), display::NoSurface);
        DestroyMenu(menu);
    }
    session.pump();
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    EXPECT_EQ(user::MenuTable::instance().count(), menus);
}

TEST_F(MenuTest, TheOwnerGoingAwayClosesTheMenu) {
    const std::size_t windows = user::Desktop::instance().windowCount();
    HMENU menu = makeMenu();
    const BOOL result = track(menu, 0, {400, 300}, {[&] {
                                  DestroyWindow(owner);
                                  return true;
                              }});
    EXPECT_FALSE(result);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(screen().inputGrab(), display::NoSurface);
    // Exactly one window fewer: the owner is gone, and the menu's own window has not been left
    // behind.
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows - 1);
    DestroyMenu(menu);
}

TEST_F(MenuTest, AQuitRequestClosesTheMenuAndReachesTheProgramsLoop) {
    HMENU menu = makeMenu();
    track(menu, 0, {400, 300}, {[] {
              PostQuitMessage(3);
              return true;
          }});
    EXPECT_FALSE(leftOpen);
    // The menu's loop meets the quit request first and must pass it on, otherwise this pump would
    // not report the end and the exit code 3 would be lost.
    EXPECT_FALSE(session.pump());
    EXPECT_EQ(session.exitCode(), 3);
    DestroyMenu(menu);
}

TEST_F(MenuTest, KeysGoToTheMenuNotTheFocusWhileItIsOpen) {
    SetFocus(owner);
    HMENU menu = makeMenu();
    track(menu, 0, {400, 300}, {key(VK_ESCAPE)});
    MSG msg;
    // The queue is examined without pumping first, since a pump would take out the very messages
    // looked for. The range includes WM_KEYUP because the release of Escape is sent right after
    // the press that closes the menu, and it must not reach the owner either.
    EXPECT_FALSE(PeekMessageA(&msg, owner, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
    DestroyMenu(menu);
}
