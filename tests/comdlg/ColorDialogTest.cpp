// The colour dialog run for real on the headless display, driven as a user would: a script of
// steps runs from a timer inside the dialog's modal loop, each step clicking, typing or looking
// at the dialog, the last one closing it. Checked: the start colour, picks from the swatches,
// the fields, spectrum and bar in step, the custom colours kept for the run (and only from runs
// that were accepted), the ways to cancel, CC_PREVENTFULLOPEN, and the size at two DPIs.
#include "platform/WinApi.h"
#include "platform/comdlg/colour/internal/BasicColours.h"
#include "platform/comdlg/colour/internal/ColourDialogLayout.h"
#include "platform/comdlg/colour/internal/ColourSample.h"
#include "platform/comdlg/colour/internal/ColourSpectrum.h"
#include "platform/comdlg/colour/internal/HslColour.h"
#include "platform/comdlg/colour/internal/LightnessBar.h"
#include "platform/comdlg/colour/internal/SwatchGrid.h"
#include "platform/display/PngFile.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace comdlg::colourdlg;
using comdlg::Hsl;
using comdlg::SwatchGrid;
using testing_support::HeadlessSession;

namespace {

using Step = std::function<void(HWND dialog)>;

constexpr UINT StepInterval = 50; // ms of simulated time between steps
constexpr COLORREF Cyan = RGB(0, 255, 255);

// The steps of the running script, and where it stands.
std::vector<Step>* script = nullptr;
// Index of the step the next timer call runs. After a run it also tells how far the script came,
// which run() compares with the number of steps.
std::size_t nextStep = 0;
int stepsRun = 0;

HWND findDialog() {
    // The dialog is found by class and caption, since ChooseColorA hands out no window while it
    // runs. The result is null before the dialog exists and after it has gone, and both runStep
    // and run() rely on that.
    return FindWindowA(WC_DIALOG, Caption);
}

void runStep(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = findDialog();
    // Timer calls that come before the dialog has been made use up no step; the script simply
    // waits for it.
    if (!script || !dialog)
        return;
    // One step per timer call: the dialog's loop gets to handle the input of one step before the
    // next step looks at the result. The index moves on before the step is called, so a timer call
    // arriving while a step is still running would go on to the next one and not repeat it.
    if (nextStep < script->size()) {
        ++stepsRun;
        (*script)[nextStep++](dialog);
    }
}

// Gives each test a session, an owner window and a filled CHOOSECOLORA. A test sets the flags and
// the start colour, builds a list of steps with the static helpers and passes it to run(), which
// returns when the dialog has ended; rgbResult and the custom array can then be checked.
class ColorDialogTest : public ::testing::Test {
protected:
    explicit ColorDialogTest(int dpi = 96)
        : session(testing_support::utc(2026, 12, 20, 12, 0, 0), facts(dpi)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ColourDialogOwner";
        RegisterClassA(&wc);
        // The owner is visible and enabled, so that tests can see the dialog disable it and enable
        // it again.
        owner = CreateWindowExA(0, "ColourDialogOwner", "owner", WS_POPUP | WS_VISIBLE, 300, 200,
                                400, 300, nullptr, nullptr, nullptr, nullptr);
        // White in all sixteen places is the state that tests compare against to see whether
        // anything was written back.
        custom.fill(RGB(255, 255, 255));
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = owner;
        // The dialog reads this array when it opens and writes it when the run is accepted, so it
        // is a member and outlives each run. A test that wants the colours kept from an earlier
        // run sets the pointer to null.
        cc.lpCustColors = custom.data();
    }
    // The destructor's body runs before the members are destroyed, so the session is still there
    // when the owner goes.
    ~ColorDialogTest() override { DestroyWindow(owner); }

    // Static, because the constructor calls it to make the session, before the fixture's other
    // members exist.
    static display::ScreenFacts facts(int dpi) {
        display::ScreenFacts f;
        f.dpi = dpi;
        return f;
    }

    // Runs the dialog with these steps; a step left over, or the dialog still open after them,
    // fails the test (the dialog is then cancelled with Escape so that the run ends).
    BOOL run(std::vector<Step> steps) {
        // A guard step at the end of every script. It is reached only if the test's own steps
        // failed to close the dialog; without it ChooseColorA would never return and the whole
        // test program would hang.
        steps.push_back([](HWND dialog) {
            ADD_FAILURE() << "the dialog is still open after its steps";
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        // The pointer is to this function's own copy of the steps. That is sound because
        // ChooseColorA does not return before the dialog has ended, and the pointer is cleared
        // below before the copy goes.
        script = &steps;
        nextStep = 0;
        stepsRun = 0;
        // A timer without a window gets its identifier from the return value, which KillTimer
        // needs afterwards. Its calls come from the dialog's own message loop, the only code
        // running while ChooseColorA blocks.
        const UINT_PTR timer = SetTimer(nullptr, 0, StepInterval, runStep);
        const BOOL result = ChooseColorA(&cc);
        KillTimer(nullptr, timer);
        // The guard step is not counted. Two steps of a test make a list of three, and nextStep
        // must be 2: with 1 the dialog ended too early, with 3 the guard had to close it.
        EXPECT_EQ(nextStep, steps.size() - 1) << "steps left when the dialog ended";
        script = nullptr;
        EXPECT_EQ(findDialog(), nullptr);
        return result;
    }

    // Steps.
    static void clickAt(POINT screen) { theSession->screen().click(1, screen.x, screen.y); }
    static POINT centreOf(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static POINT onScreen(HWND window, POINT client) {
        ClientToScreen(window, &client);
        return client;
    }
    // The control is looked up when the step runs, not when the list is built, as there is no
    // dialog yet at that time. The click goes to the place on the screen, so a disabled or covered
    // button gets no special treatment.
    static Step click(int id) {
        return [id](HWND dialog) { clickAt(centreOf(GetDlgItem(dialog, id))); };
    }
    static Step clickSwatch(int gridId, int index) {
        return [gridId, index](HWND dialog) {
            HWND grid = GetDlgItem(dialog, gridId);
            // The grid gives the swatch's rectangle in its own client coordinates; onScreen turns
            // the centre into a point for the pointer. The same step serves both grids.
            const RECT r = SwatchGrid::of(grid)->swatchRect(index);
            clickAt(onScreen(grid, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        };
    }
    // Replaces the field's text by typing, as a user who selected it all would.
    static Step type(int id, std::string text) {
        return [id, text](HWND dialog) {
            HWND field = GetDlgItem(dialog, id);
            SetFocus(field);
            // 0 and -1 select the whole text, so the first typed character replaces it. The typing
            // goes through the keyboard to the focused window, and so the dialog sees the same
            // change notices as from a user, one for each character.
            SendMessageA(field, EM_SETSEL, 0, -1);
            theSession->screen().typeText(text);
        };
    }
    static Step key(int vk) {
        return [vk](HWND) {
            theSession->screen().pressKey(vk);
            theSession->screen().releaseKey(vk);
        };
    }
    static Step altKey(int vk, std::string text) {
        return [vk, text](HWND) {
            // Alt goes down first and comes up last, so the letter arrives while it is held. Only
            // then does the dialog take it as a label's mnemonic instead of as typing.
            theSession->screen().pressKey(VK_MENU);
            theSession->screen().pressKey(vk, text);
            theSession->screen().releaseKey(vk);
            theSession->screen().releaseKey(VK_MENU);
        };
    }
    // Returns its argument unchanged; it only marks, in a list of steps, those that look and do
    // nothing.
    static Step check(std::function<void(HWND)> f) { return f; }
    static Step focusIs(int id) {
        return [id](HWND dialog) {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), id) << "focus expected on " << id;
        };
    }

    // Expects a number in the field: an empty one fails the test here. Where a field may be empty,
    // text() is the one to use.
    static int field(HWND dialog, int id) {
        BOOL ok = FALSE;
        const UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
        EXPECT_TRUE(ok) << "field " << id;
        return static_cast<int>(v);
    }
    static std::string text(HWND dialog, int id) {
        char buffer[32] = {};
        GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    static COLORREF sample(HWND dialog) {
        // The colour is asked of the control, not read from the screen, so it is exact and needs
        // no repaint first.
        return comdlg::ColourSample::of(GetDlgItem(dialog, Sample))->colour();
    }
    static SwatchGrid* grid(HWND dialog, int id) { return SwatchGrid::of(GetDlgItem(dialog, id)); }
    static int clientWidth(HWND dialog) {
        RECT r{};
        GetClientRect(dialog, &r);
        return r.right;
    }

    // Declared first, so the session is built before the owner window is made and is destroyed
    // after all other members.
    HeadlessSession session;
    HWND owner = nullptr;
    std::array<COLORREF, 16> custom{};
    CHOOSECOLORA cc{};

    // The steps are made by static functions and called from a timer procedure that carries no
    // pointer to the fixture, so they reach the session through this. It is set from SetUp to
    // TearDown only.
    static HeadlessSession* theSession;

    void SetUp() override { theSession = &session; }
    void TearDown() override { theSession = nullptr; }
};
HeadlessSession* ColorDialogTest::theSession = nullptr;

TEST_F(ColorDialogTest, StartsAtTheInitialColourWithItsSwatchChosenAndOkReturnsIt) {
    cc.rgbResult = Cyan;
    cc.Flags = CC_RGBINIT;
    const auto& basic = comdlg::basicColours();
    // std::find gives the end of the table when cyan is missing, which makes the index equal to
    // the count. The assertion below catches that before it is used.
    const int cyanSwatch =
        static_cast<int>(std::find(basic.begin(), basic.end(), Cyan) - basic.begin());
    ASSERT_LT(cyanSwatch, comdlg::BasicColourCount) << "cyan is a basic colour";
    // Lambdas that capture locals by reference are fine in these lists, since run() returns only
    // after the last step has been called.
    EXPECT_TRUE(run({
        check([&](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(owner)) << "modal to its owner";
            EXPECT_EQ(grid(dialog, BasicGrid)->selected(), cyanSwatch);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, BasicGrid));
            EXPECT_EQ(sample(dialog), Cyan);
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, Spectrum))) << "opens closed";
        }),
        click(IDOK),
    }));
    EXPECT_EQ(cc.rgbResult, Cyan);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ColorDialogTest, ASwatchClickedThenOkIsTheResult) {
    // A place inside a row of eight, the sixth of the second row, so that the right arrow has a
    // neighbour to go to and the left arrow comes back to it. The result must then be the clicked
    // colour again.
    const int index = 13;
    const COLORREF expected = comdlg::basicColours()[index];
    EXPECT_TRUE(run({
        clickSwatch(BasicGrid, index),
        check([&](HWND dialog) {
            EXPECT_EQ(grid(dialog, BasicGrid)->selected(), index);
            EXPECT_EQ(sample(dialog), expected);
        }),
        key(VK_RIGHT), // arrows move the choice in the grid
        check([&](HWND dialog) { EXPECT_EQ(grid(dialog, BasicGrid)->selected(), index + 1); }),
        key(VK_LEFT),
        click(IDOK),
    }));
    EXPECT_EQ(cc.rgbResult, expected);
}

// Tab goes over the grids and the buttons (the hidden editor is no stop), the labels' mnemonics
// reach the grids, the arrows and Space pick in a grid and Enter accepts.
TEST_F(ColorDialogTest, TheKeyboardReachesAndPicksTheSwatches) {
    // The first part walks the tab order and back to the grids by their letters. Reaching the
    // custom grid by its letter starts at its first swatch, so one step to the right chooses
    // number 1. That choice takes the one in the basic grid away, which is why it has none when
    // the focus returns there.
    EXPECT_TRUE(run({
        focusIs(BasicGrid),
        check([](HWND dialog) {
            EXPECT_EQ(grid(dialog, BasicGrid)->selected(), comdlg::BasicColourCount - 1)
                << "black, the colour without CC_RGBINIT";
        }),
        key(VK_TAB),
        focusIs(CustomGrid),
        key(VK_TAB),
        focusIs(DefineButton),
        key(VK_TAB),
        focusIs(IDOK),
        altKey('C', "c"),
        focusIs(CustomGrid),
        key(VK_RIGHT),
        check([](HWND dialog) { EXPECT_EQ(grid(dialog, CustomGrid)->selected(), 1); }),
        altKey('B', "b"),
        focusIs(BasicGrid),
        check(
            [](HWND dialog) { EXPECT_EQ(grid(dialog, BasicGrid)->selected(), SwatchGrid::None); }),
        key(VK_HOME),
        key(VK_DOWN),
        key(VK_RIGHT),
        key(VK_RIGHT),
        check([](HWND dialog) {
            // Home goes to 0, Down one row of eight to 8, and Right twice to 10.
            EXPECT_EQ(grid(dialog, BasicGrid)->selected(), 10);
            // The two grids share one choice: picking in either clears the other.
            EXPECT_EQ(grid(dialog, CustomGrid)->selected(), SwatchGrid::None);
        }),
        key(VK_RETURN),
    }));
    EXPECT_EQ(cc.rgbResult, comdlg::basicColours()[10]);
}

TEST_F(ColorDialogTest, TheFieldsTheSpectrumAndTheBarStayInStep) {
    // No CC_RGBINIT, so the dialog starts at black and the three colour fields below set the whole
    // colour.
    cc.Flags = CC_FULLOPEN;
    COLORREF chosen = 0;
    EXPECT_TRUE(run({
        check([](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, Spectrum))) << "open from the start";
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, DefineButton)));
        }),
        type(RedEdit, "255"),
        type(GreenEdit, "0"),
        type(BlueEdit, "0"),
        check([](HWND dialog) {
            // Hue runs round a circle of 240, saturation and lightness from 0 to 240. Pure red is
            // hue 0, fully saturated and of half lightness, which is 120.
            EXPECT_EQ(field(dialog, HueEdit), 0);
            EXPECT_EQ(field(dialog, SatEdit), 240);
            EXPECT_EQ(field(dialog, LumEdit), 120);
            EXPECT_EQ(sample(dialog), RGB(255, 0, 0));
            EXPECT_EQ(text(dialog, RedEdit), "255") << "the field typed in is left alone";
        }),
        type(GreenEdit, "300"), // too much: clamped
        check([](HWND dialog) {
            // 300 becomes 255, so red and green are both full and the colour is yellow, a sixth of
            // the way round the circle: 240 / 6 = 40.
            EXPECT_EQ(text(dialog, GreenEdit), "255");
            EXPECT_EQ(sample(dialog), RGB(255, 255, 0));
            EXPECT_EQ(field(dialog, HueEdit), 40);
        }),
        // A field emptied changes nothing, and shows its value again once left.
        [](HWND dialog) {
            SetFocus(GetDlgItem(dialog, BlueEdit));
            // All of the text is selected, so the single Backspace that follows empties the field.
            SendMessageA(GetDlgItem(dialog, BlueEdit), EM_SETSEL, 0, -1);
        },
        key(VK_BACK),
        check([](HWND dialog) {
            EXPECT_EQ(text(dialog, BlueEdit), "");
            // The blue value of 0 still stands behind the empty field. The field is only filled
            // again on losing the focus, so that a user can clear it before typing a new number.
            EXPECT_EQ(sample(dialog), RGB(255, 255, 0));
        }),
        [](HWND dialog) { SetFocus(GetDlgItem(dialog, HueEdit)); },
        check([](HWND dialog) { EXPECT_EQ(text(dialog, BlueEdit), "0"); }),
        type(LumEdit, "60"),
        check([](HWND dialog) {
            // Lightness 60 of 240 is a quarter. With full saturation the strongest channels are
            // twice that, half of 255, which rounds to 128, and the weakest stays at 0.
            EXPECT_EQ(field(dialog, RedEdit), 128);
            EXPECT_EQ(field(dialog, GreenEdit), 128);
            EXPECT_EQ(field(dialog, BlueEdit), 0);
            EXPECT_EQ(comdlg::LightnessBar::of(GetDlgItem(dialog, LightnessBarId))->lum(), 60);
        }),
        // A click in the spectrum sets hue and saturation and keeps the lightness.
        [](HWND dialog) {
            HWND spectrum = GetDlgItem(dialog, Spectrum);
            // Hue 160 is two thirds of the circle, blue, and 240 is full saturation. The lightness
            // of 60 typed before is kept, which is why blue comes out at 128 below.
            clickAt(onScreen(spectrum, comdlg::ColourSpectrum::of(spectrum)->pointOf(160, 240)));
        },
        check([](HWND dialog) {
            // One pixel of the spectrum covers more than one value, so the click may land next to
            // the wanted hue and saturation. The lightness is not touched by it and has to match
            // exactly.
            EXPECT_NEAR(field(dialog, HueEdit), 160, 1);
            EXPECT_NEAR(field(dialog, SatEdit), 240, 2);
            EXPECT_EQ(field(dialog, LumEdit), 60);
            EXPECT_EQ(GetBValue(sample(dialog)), 128);
        }),
        // A click in the bar sets the lightness.
        [](HWND dialog) {
            HWND bar = GetDlgItem(dialog, LightnessBarId);
            clickAt(onScreen(bar, comdlg::LightnessBar::of(bar)->pointOf(180)));
        },
        check([&](HWND dialog) {
            EXPECT_NEAR(field(dialog, LumEdit), 180, 2);
            // Where exactly the click in the bar lands is not known beforehand, so the colour
            // shown is remembered and the final result is compared with that.
            chosen = sample(dialog);
            EXPECT_EQ(chosen, comdlg::hslToRgb(Hsl{field(dialog, HueEdit), field(dialog, SatEdit),
                                                   field(dialog, LumEdit)}));
        }),
        click(IDOK),
    }));
    EXPECT_EQ(cc.rgbResult, chosen);
}

TEST_F(ColorDialogTest, EveryWayOfCancellingLeavesTheColourAndTheCustomColoursAlone) {
    // Counted after the first run, which makes what is kept for the process (the UI font).
    std::size_t windows = 0;
    // Zero means not counted yet; the first round of the loop fills in both numbers.
    std::size_t objects = 0;
    struct Way {
        const char* name;
        Step step;
    };
    const Way ways[] = {
        {"Cancel", click(IDCANCEL)},
        {"Escape", key(VK_ESCAPE)},
        {"close box",
         [](HWND dialog) { theSession->screen().requestClose(theSession->surfaceOf(dialog)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A start colour unlike the white of the custom places, so an unwanted write from the
        // swatch or from the added colour would show.
        cc.rgbResult = RGB(1, 2, 3);
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        // Each run first picks a swatch and adds it to the custom colours, so there is something
        // to throw away in both places. The dialog is opened in full because the add button is
        // part of the editor.
        EXPECT_FALSE(run({clickSwatch(BasicGrid, 5), click(AddButton), way.step}));
        EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
        for (COLORREF c : custom)
            EXPECT_EQ(c, RGB(255, 255, 255));
        // Messages still waiting are handled before windows and objects are counted, here and at
        // the end.
        session.pump();
        if (objects == 0) {
            windows = user::Desktop::instance().windowCount();
            objects = gdi::liveObjectCount();
        }
    }
    // Nor are they kept for the next run.
    cc.lpCustColors = nullptr;
    // With no array from the caller the dialog shows the colours kept from earlier runs. The
    // swatch added in the cancelled ones must not be among them.
    EXPECT_FALSE(run({
        check([](HWND dialog) {
            for (COLORREF c : grid(dialog, CustomGrid)->colours())
                EXPECT_EQ(c, RGB(255, 255, 255));
        }),
        click(IDCANCEL),
    }));
    session.pump();
    // Three more runs lie between the first count and this one. A window or GDI object left behind
    // by any of them would make the numbers grow.
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
}

TEST_F(ColorDialogTest, CustomColoursAreWrittenBackAndKeptForTheNextRun) {
    const COLORREF first = comdlg::basicColours()[3];
    const COLORREF second = comdlg::basicColours()[30];
    // The last place gets a colour of its own, to show that added colours fill the places from the
    // front and leave the caller's others alone.
    custom[15] = RGB(9, 9, 9); // what the caller brings is shown
    // The define button comes first because it opens the editor that holds the add button. Two
    // colours are then added one after the other: the first goes to place 0, the second to place
    // 1.
    EXPECT_TRUE(run({
        check(
            [](HWND dialog) { EXPECT_EQ(grid(dialog, CustomGrid)->colours()[15], RGB(9, 9, 9)); }),
        click(DefineButton),
        clickSwatch(BasicGrid, 3),
        click(AddButton),
        clickSwatch(BasicGrid, 30),
        click(AddButton),
        check([&](HWND dialog) {
            EXPECT_EQ(grid(dialog, CustomGrid)->selected(), 1) << "the added swatch is chosen";
            // The colour was picked in the basic grid, but adding it moves the choice to the new
            // custom swatch.
            EXPECT_EQ(grid(dialog, BasicGrid)->selected(), SwatchGrid::None);
        }),
        click(IDOK),
    }));
    EXPECT_EQ(custom[0], first);
    EXPECT_EQ(custom[1], second);
    EXPECT_EQ(custom[15], RGB(9, 9, 9));

    // A later run without colours of its own finds them; a custom swatch replaces itself.
    cc.lpCustColors = nullptr;
    cc.Flags = CC_RGBINIT;
    // This colour is now in both grids, as basic swatch 30 and as custom swatch 1, which makes the
    // dialog decide which of them to mark at the start.
    cc.rgbResult = second;
    EXPECT_TRUE(run({
        check([&](HWND dialog) {
            EXPECT_EQ(grid(dialog, CustomGrid)->colours()[0], first);
            EXPECT_EQ(grid(dialog, CustomGrid)->colours()[1], second);
            EXPECT_NE(grid(dialog, BasicGrid)->selected(), SwatchGrid::None)
                << "the basic swatch comes first";
        }),
        clickSwatch(CustomGrid, 0),
        check([&](HWND dialog) { EXPECT_EQ(sample(dialog), first); }),
        click(IDOK),
    }));
    // The colour comes from a custom swatch that only the kept colours could have filled, since
    // this run brought no array.
    EXPECT_EQ(cc.rgbResult, first);
}

TEST_F(ColorDialogTest, DefineOpensTheEditorUnlessPrevented) {
    // Measured in the first run and used again in the second, to show that the prevented dialog
    // has the same width as one that was never opened in full.
    int closedWidth = 0;
    EXPECT_TRUE(run({
        check([&](HWND dialog) {
            closedWidth = clientWidth(dialog);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, DefineButton)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, RedEdit)));
        }),
        click(DefineButton),
        check([&](HWND dialog) {
            EXPECT_GT(clientWidth(dialog), closedWidth * 3 / 2);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, RedEdit)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, DefineButton)));
            // The define button had the click but is disabled now, and a disabled button cannot
            // keep the focus, so it moves into the editor.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Spectrum));
        }),
        click(IDOK),
    }));

    // Both flags at once: preventing wins over opening in full. The click on the disabled button
    // in this run must have no effect either.
    cc.Flags = CC_PREVENTFULLOPEN | CC_FULLOPEN;
    EXPECT_TRUE(run({
        check([&](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, DefineButton)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, Spectrum)));
            EXPECT_EQ(clientWidth(dialog), closedWidth);
        }),
        click(DefineButton),
        check([](HWND dialog) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, Spectrum))); }),
        click(IDOK),
    }));
}

// The dialog is laid out in dialog units of its font: at 192 DPI it is twice as large. With
// HLVRY_SNAPSHOT_DIR set, each size is written there as a PNG, closed and open in full.
class ColorDialogDpiTest : public ColorDialogTest, public ::testing::WithParamInterface<int> {
protected:
    // The parameter is already available while the fixture is constructed, which lets the session
    // be made with its DPI before any window exists.
    ColorDialogDpiTest() : ColorDialogTest(GetParam()) {}
};

TEST_P(ColorDialogDpiTest, ScalesWithTheDpiAndShowsItsParts) {
    const int dpi = GetParam();
    cc.Flags = CC_RGBINIT;
    custom[0] = RGB(200, 40, 90);
    custom[1] = RGB(30, 160, 70);
    // The dialog opens with a custom swatch chosen, unlike the other start colours in these tests,
    // so the pictures show the mark in that grid too.
    cc.rgbResult = custom[1]; // a custom swatch chosen
    const char* dir = std::getenv("HLVRY_SNAPSHOT_DIR");
    // The screen around the dialog.
    const auto snapshot = [&](HWND dialog, const char* name) {
        // Without the variable nothing is written and the test makes only its checks.
        if (!dir)
            return;
        RECT r{};
        GetWindowRect(dialog, &r);
        const int margin = 8;
        // Near the left or top edge the margin shrinks to what the screen has. The width is taken
        // from the corrected left side, so a dialog starting at 5 gives a picture from 0 to 8
        // pixels past its right side.
        const int left = std::max(0, static_cast<int>(r.left) - margin);
        const int top = std::max(0, static_cast<int>(r.top) - margin);
        const int width = static_cast<int>(r.right) + margin - left;
        const int height = static_cast<int>(r.bottom) + margin - top;
        const std::vector<std::uint32_t> screen = session.screen().composite();
        // The composite holds the whole screen, row after row. The picture passed to writePng
        // starts at the pixel in row top and column left and keeps the screen's width as its
        // stride, so the cut-out needs no copy.
        const int stride = session.screen().screen().width;
        display::writePng(std::string(dir) + "/colour-dialog-" + name + "-" + std::to_string(dpi) +
                              ".png",
                          {screen.data() + top * stride + left, width, height, stride});
    };
    EXPECT_TRUE(run({
        check([&](HWND dialog) {
            RECT r{0, 0, ClosedWidth, Height};
            // Turns the layout's size from dialog units into pixels with the dialog's own font,
            // which is the measure the client area has to match.
            MapDialogRect(dialog, &r);
            EXPECT_EQ(clientWidth(dialog), r.right);
            // Pixels per dialog unit in hundredths, to stay with whole numbers: 175 stands for
            // 1.75. At 192 DPI the limits below become 260 and 460.
            const int perDu100 = static_cast<int>(r.right) * 100 / ClosedWidth;
            // About 1.5 to 2 pixels a unit at 96 DPI, twice as many at 192.
            EXPECT_GE(perDu100, 130 * dpi / 96);
            EXPECT_LE(perDu100, 230 * dpi / 96);
            snapshot(dialog, "closed");
        }),
        click(DefineButton),
        check([&](HWND dialog) {
            // The spectrum shows pure colours along its top, the bar the colour's lightnesses.
            HWND spectrum = GetDlgItem(dialog, Spectrum);
            // Hue 160 at full saturation is pure blue, and the spectrum has its full saturation at
            // the top.
            const POINT blue =
                onScreen(spectrum, comdlg::ColourSpectrum::of(spectrum)->pointOf(160, 240));
            // The screen's pixels have red in the high byte and blue in the low one, the reverse
            // of a COLORREF, so they are taken apart by hand. The small allowance for red and
            // green is for a pixel that stands for a hue just beside pure blue.
            const std::uint32_t px = theSession->screen().pixelAt(blue.x, blue.y);
            EXPECT_LE((px >> 16) & 0xFF, 8u) << std::hex << px; // red
            EXPECT_LE((px >> 8) & 0xFF, 8u) << std::hex << px;  // green
            EXPECT_EQ(px & 0xFF, 0xFFu) << std::hex << px;      // blue
            snapshot(dialog, "full");
        }),
        click(IDOK),
    }));
}

// 96 is the normal scale and 192 is twice that; each value runs the whole test with a fixture and
// a session of its own.
INSTANTIATE_TEST_SUITE_P(Dpi, ColorDialogDpiTest, ::testing::Values(96, 192));

} // namespace
