// Costs of drawing the controls' look into a memory bitmap: a checked radio button, a checked
// check box and a push button (their smooth edges supersampled) at 96 and at 192 DPI, and
// DrawTextA wrapping a label over several lines.
#include "platform/WinApi.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "tests/support/TestDib.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 400;

// Owns a memory DC with a bitmap selected into it for the length of one benchmark. It cannot be
// copied meaningfully, since each copy would release the same handles.
struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = testing_support::makeTestDib(Side, -Side, 32);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        // The bitmap is selected out first, because GDI does not delete a bitmap properly while a
        // DC still holds it.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

// The canvas and the side length are prepared outside the loop, so only the drawing and the colour
// lookup are timed. Each pass draws over the same spot.
void BM_RadioButton(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    Canvas c;
    const int side = user::look::checkBoxSide(dpi);
    user::look::ControlState s;
    for (auto _ : state)
        user::look::radioButtonOver(c.dc, 10, 10, side, true, s, user::scaledToDpi(1, dpi),
                                    GetSysColor(COLOR_BTNFACE));
}
BENCHMARK(BM_RadioButton)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_CheckBox(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    Canvas c;
    const int side = user::look::checkBoxSide(dpi);
    user::look::ControlState s;
    for (auto _ : state)
        user::look::checkBoxOver(c.dc, 10, 10, side, 1, s, user::scaledToDpi(1, dpi),
                                 GetSysColor(COLOR_BTNFACE));
}
BENCHMARK(BM_CheckBox)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_PushButton(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    Canvas c;
    // The margin of 10 stays fixed while width and height follow the DPI.
    const RECT r{10, 10, 10 + user::scaledToDpi(75, dpi), 10 + user::scaledToDpi(23, dpi)};
    user::look::ControlState s;
    s.isDefault = true;
    for (auto _ : state)
        user::look::pushButtonOver(c.dc, r, s, user::scaledToDpi(1, dpi),
                                   GetSysColor(COLOR_BTNFACE));
}
BENCHMARK(BM_PushButton)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_DrawTextWrapped(benchmark::State& state) {
    Canvas c;
    // Made once for 96 DPI, so the loop measures layout and drawing without the font's creation.
    HFONT font = user::createUiFont(user::uiFontEm(96));
    HGDIOBJ old = SelectObject(c.dc, font);
    const char text[] = "Show the date below the clock face, in the format of the current "
                        "locale, and the seconds hand while the window is active.";
    for (auto _ : state) {
        // A fresh rectangle for each pass, 200 pixels wide so that the label has to wrap.
        RECT r{0, 0, 200, Side};
        benchmark::DoNotOptimize(DrawTextA(c.dc, text, -1, &r, DT_WORDBREAK));
    }
    // The font must leave the DC before it is deleted; the canvas releases the DC itself
    // afterwards.
    SelectObject(c.dc, old);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextWrapped)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
