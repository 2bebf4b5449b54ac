// One character typed into a single-line edit in a dialog, on the headless display: the key
// press and release go through the queue and the dialog's keyboard routing (IsDialogMessageA),
// WM_CHAR reaches the edit, which changes its text, notifies the dialog, repaints and presents.
// Time is per character. The edit starts empty, or holding 1,000 characters with the caret at
// their end (ES_AUTOHSCROLL), so that each character scrolls the text. Every 100 characters the
// text is put back, out of the timing, so that the length stays as stated. Time stands still
// (a manual clock), so the caret's blink does not come in between. presents_per_char tells that
// each character reached the screen. Start at BM_TypeCharacter.
#include "platform/WinApi.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/kernel/internal/Clock.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "platform/user/internal/Desktop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int EditId = 100;
constexpr int Refill = 100; // characters typed before the text is put back
constexpr std::size_t LongText = 1000;

INT_PTR dialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog holding the edit and an OK button, shown on a headless screen.
class Host {
public:
    Host() {
        kernel::Clock::instance().useManual(
            kernel::Clock::WallTime(std::chrono::seconds(1766234040)));
        auto screen = std::make_unique<display::HeadlessBackend>();
        m_screen = screen.get();
        user::Desktop::instance().attach(std::move(screen));
        user::DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 20, 20,
                                      200, 40, "Typing");
        b.font(8, "MS Sans Serif");
        b.item("EDIT", "", EditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 186, 14);
        b.item("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 143, 24, 50, 14);
        m_dialog = CreateDialogIndirectParamA(nullptr, b.get(), nullptr, dialogProc, 0);
        m_edit = GetDlgItem(m_dialog, EditId);
        SetFocus(m_edit);
        pump();
    }
    ~Host() {
        DestroyWindow(m_dialog);
        pump();
        user::Desktop::instance().detach();
        kernel::Clock::instance().useReal();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool ready() const { return m_edit != nullptr; }
    // The program's loop: the dialog's keys first, the rest translated and dispatched.
    void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageA(m_dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    void setText(const std::string& text) {
        SetWindowTextA(m_edit, text.c_str());
        SendMessageA(m_edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        pump();
    }
    void type(char c) {
        const std::string typed(1, c);
        m_screen->pressKey(c - 'a' + 'A', typed);
        m_screen->releaseKey(c - 'a' + 'A');
        pump();
    }
    // How many times the dialog's pixels went to the screen so far.
    int presents() const {
        const auto* state = m_screen->surface(user::Desktop::instance().window(m_dialog)->surface);
        return state ? state->presents : 0;
    }
    std::size_t length() const { return static_cast<std::size_t>(GetWindowTextLengthA(m_edit)); }

private:
    display::HeadlessBackend* m_screen = nullptr;
    HWND m_dialog = nullptr;
    HWND m_edit = nullptr;
};

// range(0): the characters already in the edit.
void BM_TypeCharacter(benchmark::State& state) {
    Host host;
    if (!host.ready()) {
        state.SkipWithError("the dialog was not created");
        return;
    }
    const auto initial = static_cast<std::size_t>(state.range(0));
    std::string text;
    for (std::size_t i = 0; i < initial; ++i)
        text += static_cast<char>('a' + i % 26);
    host.setText(text);
    int typed = 0;
    int presents = 0;
    for (auto _ : state) {
        const int before = host.presents();
        host.type(static_cast<char>('a' + typed % 26));
        presents += host.presents() - before;
        if (++typed % Refill == 0) {
            state.PauseTiming();
            host.setText(text);
            state.ResumeTiming();
        }
    }
    if (host.length() != initial + static_cast<std::size_t>(typed % Refill))
        state.SkipWithError("a character did not go in");
    state.counters["presents_per_char"] = typed ? static_cast<double>(presents) / typed : 0.0;
}
BENCHMARK(BM_TypeCharacter)
    ->Arg(0)
    ->Arg(LongText)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
