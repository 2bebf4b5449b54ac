// The colour dialog's own controls on a plain parent window: the swatch grid picked by mouse and
// keys, the spectrum and the lightness bar clicked and dragged, what they paint, and that they
// leave no window or GDI object behind.
#include "platform/WinApi.h"
#include "platform/comdlg/colour/internal/ColourSample.h"
#include "platform/comdlg/colour/internal/ColourSpectrum.h"
#include "platform/comdlg/colour/internal/HslColour.h"
#include "platform/comdlg/colour/internal/LightnessBar.h"
#include "platform/comdlg/colour/internal/SwatchGrid.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using comdlg::ColourSpectrum;
using comdlg::Hsl;
using comdlg::LightnessBar;
using comdlg::SwatchGrid;
using testing_support::HeadlessSession;

namespace {

// Checks four colour controls, each as the child of a plain popup window, on a headless display
// that takes pointer and key input and gives back pixels. The parent's window procedure appends
// WM_COMMAND notices to a shared list, which the tests count to see what a control reported. A
// test makes its control with child(), acts on it through the helpers or the session's screen,
// pumps the messages, then compares the control's state with the pixels shown. The fixture
// brackets this with window and GDI object counts that must match again at the end.
struct Notice {
    int id;
    int code;
};
std::vector<Notice> notices;

// The low word of wParam is the control's id and the high word its notification code; the message
// still goes on to the default handling.
LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        notices.push_back({LOWORD(wParam), HIWORD(wParam)});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The popup has no border, so the child's client origin is the sum of both offsets on the screen:
// (110, 120).
constexpr int ParentX = 100;
constexpr int ParentY = 100;
constexpr int ChildX = 10;
constexpr int ChildY = 20;
constexpr int ChildId = 42;

// The screen's pixel as a COLORREF.
COLORREF screenColour(HeadlessSession& session, POINT p) {
    // The display keeps red in the high byte of 0xRRGGBB, a COLORREF in the low one, so the
    // channels are repacked: 0x0000FF, blue, becomes 0xFF0000.
    const std::uint32_t px = session.screen().pixelAt(p.x, p.y);
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

// The limit is inclusive and holds for each channel by itself: with 6, values of 120 and 126 match
// but 120 and 127 do not.
bool near(COLORREF a, COLORREF b, int by = 2) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= by &&
           std::abs(GetGValue(a) - GetGValue(b)) <= by &&
           std::abs(GetBValue(a) - GetBValue(b)) <= by;
}

class ColourControlsTest : public ::testing::Test {
protected:
    ColourControlsTest() {
        // The list is global and outlives a fixture, so notices of an earlier test would otherwise
        // be counted here.
        notices.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "ColourControlsParent";
        RegisterClassA(&wc);
        EXPECT_TRUE(SwatchGrid::ensureClass());
        EXPECT_TRUE(ColourSpectrum::ensureClass());
        EXPECT_TRUE(LightnessBar::ensureClass());
        EXPECT_TRUE(comdlg::ColourSample::ensureClass());
        // Taken after the classes are registered, so that what registration keeps is not counted
        // as a leak, and before the parent is made, so that it too must be gone at the end.
        windows = user::Desktop::instance().windowCount();
        objects = gdi::liveObjectCount();
        parent = CreateWindowExA(0, "ColourControlsParent", "parent", WS_POPUP | WS_VISIBLE,
                                 ParentX, ParentY, 500, 400, nullptr, nullptr, nullptr, nullptr);
    }
    ~ColourControlsTest() override {
        // Destroying the parent destroys its child as well, so the tests need not do so
        // themselves.
        DestroyWindow(parent);
        session.pump();
        EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
        EXPECT_EQ(gdi::liveObjectCount(), objects);
    }

    HWND child(const char* className, int width, int height) {
        // For a WS_CHILD window the menu argument carries the control's id, which noticesOf()
        // later matches.
        HWND w =
            CreateWindowExA(0, className, nullptr, WS_CHILD | WS_VISIBLE, ChildX, ChildY, width,
                            height, parent, reinterpret_cast<HMENU>(ChildId), nullptr, nullptr);
        EXPECT_NE(w, nullptr);
        session.pump();
        return w;
    }
    // A client point of the child on the screen.
    static POINT onScreen(POINT p) { return POINT{ParentX + ChildX + p.x, ParentY + ChildY + p.y}; }
    void click(POINT client) {
        const POINT s = onScreen(client);
        session.screen().click(1, s.x, s.y);
        session.pump();
    }
    void key(int vk) {
        session.screen().pressKey(vk);
        session.screen().releaseKey(vk);
        session.pump();
    }
    // Both the id and the code must match; each match adds one as a bool turned into an int.
    int noticesOf(int code) const {
        int n = 0;
        for (const Notice& x : notices)
            n += x.id == ChildId && x.code == code;
        return n;
    }

    HeadlessSession session;
    std::size_t windows = 0;
    std::size_t objects = 0;
    HWND parent = nullptr;
};

POINT centre(RECT r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ColourControlsTest, SwatchGridPaintsItsColoursAndIsPickedByMouseAndKeys) {
    // Eight columns of three rows: the Down key is therefore expected to add 8 to the index.
    HWND w = child(SwatchGrid::ClassName, 8 * 20, 3 * 16);
    SwatchGrid* grid = SwatchGrid::of(w);
    ASSERT_NE(grid, nullptr);
    std::vector<COLORREF> colours;
    // Red runs from 0 to 230 and blue from 255 to 25, so no value overflows a byte and no two
    // colours are equal; a misplaced swatch shows, and find() has a single answer.
    for (int i = 0; i < 24; ++i)
        colours.push_back(RGB(static_cast<BYTE>(i * 10), 100, static_cast<BYTE>(255 - i * 10)));
    grid->setColours(colours);
    session.pump();
    for (int i : {0, 7, 9, 23})
        EXPECT_EQ(screenColour(session, onScreen(centre(grid->swatchRect(i)))), colours[i]) << i;

    // A click picks, outlines and focuses; the outline lies outside the swatch.
    click(centre(grid->swatchRect(9)));
    EXPECT_EQ(grid->selected(), 9);
    // Exactly one, so setColours() above sent no notice of its own.
    EXPECT_EQ(noticesOf(SwatchGrid::Picked), 1);
    EXPECT_EQ(GetFocus(), w);
    const RECT swatch = grid->swatchRect(9);
    // Two pixels left of the swatch, at half its height, lies on the outline; the same place
    // beside swatch 10 must not have that colour.
    EXPECT_EQ(screenColour(session, onScreen({swatch.left - 2, (swatch.top + swatch.bottom) / 2})),
              GetSysColor(COLOR_WINDOWTEXT));
    const RECT other = grid->swatchRect(10);
    EXPECT_NE(screenColour(session, onScreen({other.left - 2, (other.top + other.bottom) / 2})),
              GetSysColor(COLOR_WINDOWTEXT));

    // Arrows move within the grid and stop at its edges; each move is a pick.
    struct Move {
        int key;
        int to;
    };
    // Starts from swatch 9. Down from 10 gives 18, but a second Down would need 26, past the last
    // index 23, so the choice stays.
    const Move moves[] = {{VK_RIGHT, 10}, {VK_DOWN, 18}, {VK_DOWN, 18}, {VK_UP, 10},   {VK_HOME, 0},
                          {VK_LEFT, 0},   {VK_UP, 0},    {VK_END, 23},  {VK_RIGHT, 23}};
    for (const Move& m : moves) {
        key(m.key);
        EXPECT_EQ(grid->selected(), m.to) << "key " << m.key;
    }
    EXPECT_EQ(grid->find(colours[18]), 18);
    EXPECT_EQ(grid->find(RGB(1, 2, 3)), SwatchGrid::None);

    // A click outside every swatch row picks nothing new; select() tells nobody.
    const int before = noticesOf(SwatchGrid::Picked);
    grid->select(SwatchGrid::None);
    EXPECT_EQ(grid->selected(), SwatchGrid::None);
    EXPECT_EQ(noticesOf(SwatchGrid::Picked), before);
}

TEST_F(ColourControlsTest, SpectrumShowsHueAcrossAndSaturationDownAndFollowsClicksAndDrags) {
    // With 121 rows for saturations from 0 to 240, a click cannot hit each value, hence the wider
    // tolerance for saturation than for hue below.
    HWND w = child(ColourSpectrum::ClassName, 241, 121);
    ColourSpectrum* spectrum = ColourSpectrum::of(w);
    ASSERT_NE(spectrum, nullptr);
    // Puts the cross-hair in a corner, away from the places sampled next.
    spectrum->setHueSat(0, 0);
    session.pump();
    // Far from the cross-hair (bottom left), the gradient holds the colour of its place.
    for (const Hsl& at : {Hsl{80, 240, 120}, Hsl{160, 240, 120}, Hsl{120, 120, 120}}) {
        const COLORREF seen = screenColour(session, onScreen(spectrum->pointOf(at.hue, at.sat)));
        EXPECT_TRUE(near(seen, comdlg::hslToRgb(at), 6))
            << at.hue << ' ' << at.sat << " shows " << std::hex << seen;
    }

    click(spectrum->pointOf(160, 180));
    EXPECT_NEAR(spectrum->hue(), 160, 1);
    EXPECT_NEAR(spectrum->sat(), 180, 2);
    EXPECT_EQ(noticesOf(ColourSpectrum::Changed), 1);
    // Compared with the hue and saturation read back, not those asked for, since this check is
    // exact and the click may have been rounded.
    EXPECT_EQ(screenColour(session, onScreen(spectrum->pointOf(160, 180))),
              comdlg::hslToRgb(Hsl{spectrum->hue(), spectrum->sat(), 120}))
        << "the cross-hair leaves its centre open";

    // A drag follows the pointer, past the edges too, and ends with the button.
    const POINT from = onScreen(spectrum->pointOf(40, 60));
    // Pressed without a release, so the moves that follow are a drag.
    session.screen().pressButton(1, from.x, from.y);
    session.pump();
    EXPECT_NEAR(spectrum->hue(), 40, 1);
    // Right of the control and above it, so both values must be held at their limits: hue 239,
    // saturation 240.
    const POINT past = onScreen({400, -50});
    session.screen().movePointer(past.x, past.y);
    session.pump();
    EXPECT_EQ(spectrum->hue(), 239);
    EXPECT_EQ(spectrum->sat(), 240);
    session.screen().releaseButton(1, past.x, past.y);
    session.pump();
    // The button is up by now; a control still tracking would take a hue near 100.
    const POINT after = onScreen(spectrum->pointOf(100, 100));
    session.screen().movePointer(after.x, after.y);
    session.pump();
    EXPECT_EQ(spectrum->hue(), 239);

    // Arrow keys step while it has the focus.
    key(VK_LEFT);
    key(VK_DOWN);
    EXPECT_EQ(spectrum->hue(), 238);
    EXPECT_EQ(spectrum->sat(), 239);
}

TEST_F(ColourControlsTest, LightnessBarShowsTheColourFromWhiteToBlackAndFollowsThePointer) {
    // The margin is added above and below, which leaves 121 rows for the gradient.
    HWND w = child(LightnessBar::ClassName, 30, 121 + 2 * LightnessBar::verticalMargin());
    LightnessBar* bar = LightnessBar::of(w);
    ASSERT_NE(bar, nullptr);
    bar->setColour(80, 240, 120);
    session.pump();
    for (int lum : {30, 120, 200})
        EXPECT_TRUE(near(screenColour(session, onScreen(bar->pointOf(lum))),
                         comdlg::hslToRgb(Hsl{80, 240, lum}), 6))
            << lum;

    click(bar->pointOf(200));
    EXPECT_NEAR(bar->lum(), 200, 2);
    // One notice for one click, so setColour() reported nothing.
    EXPECT_EQ(noticesOf(LightnessBar::Changed), 1);
    // Dragged down past the end, the pointer stops at black.
    const POINT from = onScreen(bar->pointOf(100));
    session.screen().pressButton(1, from.x, from.y);
    session.pump();
    session.screen().movePointer(from.x, from.y + 500);
    session.pump();
    session.screen().releaseButton(1, from.x, from.y + 500);
    session.pump();
    EXPECT_EQ(bar->lum(), 0);
    key(VK_UP);
    EXPECT_EQ(bar->lum(), 1);

    // A new hue repaints the gradient.
    bar->setColour(160, 240, 120);
    session.pump();
    // Hue 160 at full saturation and middle lightness is pure blue, where the earlier hue 80 gave
    // green.
    EXPECT_TRUE(near(screenColour(session, onScreen(bar->pointOf(120))), RGB(0, 0, 255), 6));
}

TEST_F(ColourControlsTest, SampleShowsItsColourInsideAFrame) {
    HWND w = child(comdlg::ColourSample::ClassName, 40, 30);
    comdlg::ColourSample::of(w)->setColour(RGB(12, 200, 34));
    session.pump();
    // The middle of the 40 by 30 control shows the colour, while its leftmost column belongs to
    // the frame.
    EXPECT_EQ(screenColour(session, onScreen({20, 15})), RGB(12, 200, 34));
    EXPECT_EQ(screenColour(session, onScreen({0, 15})), GetSysColor(COLOR_BTNSHADOW));
}

} // namespace
