// What the dialog manager's tests share: a template shaped like the program's options dialog
// with the stand-in controls of DialogProbes.h, a dialog procedure that records what it saw,
// the steps a modal test runs while its dialog is open, and a fixture with the headless
// display at a chosen DPI and helpers to press keys.
#pragma once

#include "platform/WinApi.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "tests/support/HeadlessSession.h"
#include "tests/user/DialogProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_tests {

using testing_support::HeadlessSession;
using user::DialogTemplateBuilder;
namespace probes = dialog_probes;

// The options dialog's shape: ids, kinds and rectangles in template order.
constexpr int IdSpin = 1000, IdInterval = 1001, IdShape = 1002, IdFontRef = 1003,
              IdSecColorRef = 1004, IdFaceName = 1005, IdPicturePath = 1010, IdPictureRef = 1011,
              IdScroll = 1012, IdUseBitmap = 1014, IdToday = 1015, IdShowDate = 1016;

constexpr DWORD Push = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD DefPush = WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD Label = WS_GROUP;

inline void addOptionsControls(DialogTemplateBuilder& b) {
    b.item(probes::ButtonClass, "Ref...", IdFontRef, Push, 194, 88, 28, 11);
    b.item(probes::ButtonClass, "Ref...", IdSecColorRef, Push, 95, 122, 28, 11);
    b.item(probes::EditClass, "", IdInterval, WS_TABSTOP | WS_BORDER, 176, 122, 25, 12);
    b.item(probes::SpinClass, "Spin1", IdSpin, 0, 179, 122, 11, 11);
    b.item(probes::ButtonClass, "OK", IDOK, DefPush, 175, 29, 50, 14);
    b.item(probes::ButtonClass, "Cancel", IDCANCEL, DefPush, 175, 50, 50, 14);
    b.item(probes::StaticClass, "", IdFaceName, Label, 36, 81, 151, 11);
    b.item(probes::StaticClass, "&Point :", -1, Label, 72, 97, 18, 8);
    b.item(probes::ButtonClass, "Time :", -1, BS_GROUPBOX, 7, 112, 220, 46);
    b.item(probes::ButtonClass, "Picture", -1, BS_GROUPBOX, 7, 159, 220, 59);
    b.item(probes::ButtonClass, "S&hape", IdShape, WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 13,
           202, 35, 10);
    b.item(probes::EditClass, "", IdPicturePath, WS_TABSTOP | WS_BORDER, 13, 183, 175, 14);
    b.item(probes::ButtonClass, "Ref...", IdPictureRef, Push, 193, 183, 28, 11);
    b.item(probes::ButtonClass, "S&croll", IdScroll, BS_AUTORADIOBUTTON, 55, 202, 34, 10);
    b.item(probes::StaticClass, "name", -1, Label, 14, 82, 20, 8);
    b.item(probes::ButtonClass, "&Use Bitmap", IdUseBitmap, WS_TABSTOP | BS_AUTOCHECKBOX, 14, 170,
           70, 10);
    b.item(probes::StaticClass, "", IdToday, Label, 55, 7, 113, 10);
    b.item(probes::ButtonClass, " Display Day and Date", IdShowDate, WS_TABSTOP | BS_AUTOCHECKBOX,
           19, 142, 92, 10);
}

constexpr DWORD OptionsStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

inline DialogTemplateBuilder optionsTemplate() {
    DialogTemplateBuilder b(OptionsStyle, WS_EX_APPWINDOW, 0, 0, 236, 224,
                            "Version Info. & Clock Option");
    b.font(8, "MS Sans Serif");
    addOptionsControls(b);
    return b;
}

// What the modal tests do while a dialog runs: each time the queue runs dry the dialog's owner
// gets WM_ENTERIDLE and the next step runs; a step that returns false runs again next time
// (after a timer, say: the loop waits for whatever comes next).
using Step = std::function<bool()>;
inline std::vector<Step> steps;
inline std::size_t stepAt = 0;

inline void runIdleStep(HWND dialog) {
    if (stepAt >= steps.size()) {
        ADD_FAILURE() << "the dialog is still open after the last step";
        EndDialog(dialog, -99);
        return;
    }
    // A step may run a nested dialog, whose idle time runs the steps after it.
    const std::size_t at = stepAt++;
    if (!steps[at]()) {
        stepAt = at;
        return;
    }
    // Something to dispatch, so that the loop goes round and is idle again for the next step.
    if (IsWindow(dialog))
        PostMessageA(dialog, WM_NULL, 0, 0);
}

// What the owner windows saw.
inline std::vector<int> ownerCommands;
inline int ownerTicks = 0;

inline LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ENTERIDLE:
        runIdleStep(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_COMMAND:
        ownerCommands.push_back(LOWORD(wParam));
        return 0;
    case WM_TIMER:
        ++ownerTicks;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// What the dialog procedure saw.
struct Seen {
    std::vector<int> commands;
    HWND initFocus = nullptr;
    LPARAM initParam = 0;
    INT_PTR initAnswer = TRUE;
    int initFocusTo = 0;      // a control WM_INITDIALOG focuses itself
    bool endOnCommand = true; // IDOK and IDCANCEL end the dialog with their id
};
inline Seen seen;

inline INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        seen.initFocus = reinterpret_cast<HWND>(wParam);
        seen.initParam = lParam;
        if (seen.initFocusTo)
            SetFocus(GetDlgItem(dialog, seen.initFocusTo));
        return seen.initAnswer;
    case WM_ENTERIDLE: // a nested dialog's owner is this dialog
        runIdleStep(reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_COMMAND:
        seen.commands.push_back(LOWORD(wParam));
        if (seen.endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

inline RECT windowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

inline RECT clientRect(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return r;
}

// A child's rectangle in its parent's client coordinates.
inline RECT childRect(HWND child) {
    RECT r = windowRect(child);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(GetParent(child), &a);
    ScreenToClient(GetParent(child), &b);
    return {a.x, a.y, b.x, b.y};
}

class DialogTest : public ::testing::Test {
protected:
    explicit DialogTest(int dpi = 96, SIZE screen = {1920, 1080})
        : session(start(), facts(dpi, screen)) {
        seen = Seen{};
        probes::registerProbes();
    }
    ~DialogTest() override {
        for (HWND w : {dialog, owner})
            if (IsWindow(w))
                DestroyWindow(w);
    }
    static kernel::Clock::WallTime start() { return testing_support::utc(2026, 12, 20, 12, 0, 0); }
    static display::ScreenFacts facts(int dpi, SIZE screen) {
        display::ScreenFacts f;
        f.dpi = dpi;
        f.width = screen.cx;
        f.height = screen.cy;
        f.workArea = {0, 0, screen.cx, screen.cy - 40};
        return f;
    }

    HWND makeModeless(DialogTemplateBuilder& b, HWND ownerWindow = nullptr, LPARAM init = 0) {
        dialog = CreateDialogIndirectParamA(nullptr, b.get(), ownerWindow, recordingProc, init);
        return dialog;
    }

    // A modeless dialog's keys go through IsDialogMessageA, as a program's loop does.
    void routeKeysToDialog() {
        session.setPreTranslate([this](MSG* m) { return IsDialogMessageA(dialog, m) != FALSE; });
    }
    void key(int vk, const std::string& text = {}) {
        session.screen().pressKey(vk, text);
        session.screen().releaseKey(vk);
        session.pump();
    }
    void withKey(int modifier, int vk, const std::string& text = {}) {
        session.screen().pressKey(modifier);
        key(vk, text);
        session.screen().releaseKey(modifier);
        session.pump();
    }
    int focusedId() { return GetDlgCtrlID(GetFocus()); }
    DWORD buttonKind(int id) {
        return static_cast<DWORD>(GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK;
    }

    HeadlessSession session;
    HWND dialog = nullptr;
    HWND owner = nullptr;
};

} // namespace dialog_tests
