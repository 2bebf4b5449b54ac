// The modal loop of DialogBox...: the value EndDialog gives, the owner chain disabled and
// enabled again on every way out (EndDialog, Escape through IsDialogMessageA, the dialog
// destroyed, WM_QUIT), timers and posted messages while it runs, a modal dialog inside a modal
// dialog, a dialog ended before it shows, and where dialogs are placed.
#include "platform/WinApi.h"
#include "tests/user/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace dialog_tests;

namespace {

// Runs dialogs from templates and checks their result, the enabled state of their owners, the
// focus and their place on the screen. DialogBoxIndirectParamA returns only when its dialog is
// over, so the tests act from inside its loop: here through a timer callback, in the owner chain
// tests mostly through a list of steps filled before the dialog starts. Those steps share their
// position, the owner's commands and its tick count with the owner's window procedure, and the
// fixture resets them all. The placement test needs no loop and creates modeless dialogs instead.
TEST_F(DialogTest, AModalDialogWithoutOwnerReturnsTheEndDialogValue) {
    DialogTemplateBuilder b = optionsTemplate();
    seen.initAnswer = TRUE;
    // A timer without a window ignores the id passed in and gets a new one, so the returned value
    // is what KillTimer needs. The modal loop's own dispatching calls the callback.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        EXPECT_EQ(GetWindow(GetActiveWindow(), GW_OWNER), nullptr); // no owner given, none had
        PostMessageA(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.get(), nullptr, recordingProc, 0), IDCANCEL);
    KillTimer(nullptr, timer);
    EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL});
    EXPECT_FALSE(FindWindowA("#32770", nullptr));
}

// The modal loop with an owner chain: the frame, a window it owns, and the dialog owned by that.
class ModalDialogTest : public DialogTest {
protected:
    // The steps and counters outlive a single test, so they are emptied before any window exists
    // that could use them. The frame owns the owner window, which gives the dialog two levels to
    // disable and enable again.
    ModalDialogTest() {
        steps.clear();
        stepAt = 0;
        ownerCommands.clear();
        ownerTicks = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "DialogOwner";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, "DialogOwner", "frame", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
        // Spans 500 to 900 across and 300 to 600 down, so its centre is at (700, 450), which the
        // placement test relies on.
        owner = CreateWindowExA(0, "DialogOwner", "owner", WS_POPUP | WS_VISIBLE, 500, 300, 400,
                                300, frame, nullptr, nullptr, nullptr);
    }
    // Destroying the frame also destroys the windows it owns, so the owner window needs no call of
    // its own.
    ~ModalDialogTest() override {
        if (IsWindow(frame))
            DestroyWindow(frame);
    }

    // Blocks until the dialog is over, so the steps that end it must be queued before the call.
    INT_PTR run(DialogTemplateBuilder& b, HWND ownerWindow) {
        return DialogBoxIndirectParamA(nullptr, b.get(), ownerWindow, recordingProc, 0);
    }
    static HWND openDialog(const char* title) { return FindWindowA("#32770", title); }

    HWND frame = nullptr;
};

TEST_F(ModalDialogTest, TheOwnerChainIsDisabledAndComesBackOnEveryWayOut) {
    // One way to leave the dialog: leave runs inside the modal loop with the dialog's handle,
    // result is what the call must return, and quit holds the exit code of a WM_QUIT that must
    // still be in the queue afterwards, or nothing.
    struct WayOut {
        const char* name;
        bool frameDisabledBefore;
        std::function<void(HWND)> leave;
        INT_PTR result;
        std::optional<int> quit;
    };
    // Only EndDialog supplies a value of its own. Escape comes back as IDCANCEL, while a destroyed
    // dialog and a quit both give -1.
    const std::vector<WayOut> ways{
        {"EndDialog", false, [](HWND d) { EndDialog(d, 7); }, 7, {}},
        {"Escape through IsDialogMessageA",
         false,
         [this](HWND) {
             session.screen().pressKey(VK_ESCAPE);
             session.screen().releaseKey(VK_ESCAPE);
         },
         IDCANCEL,
         {}},
        {"destroyed", false, [](HWND d) { DestroyWindow(d); }, -1, {}},
        {"quit", false, [](HWND) { PostQuitMessage(3); }, -1, 3},
        {"frame disabled before", true, [](HWND d) { EndDialog(d, 8); }, 8, {}},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        steps.clear();
        stepAt = 0;
        EnableWindow(frame, way.frameDisabledBefore ? FALSE : TRUE);
        // Capturing by reference is sound because run returns before this round's variables go
        // away, and the steps are cleared at the start of the next round.
        steps.push_back([&] {
            HWND d = openDialog("Version Info. & Clock Option");
            EXPECT_TRUE(IsWindowVisible(d));
            EXPECT_EQ(GetActiveWindow(), d);
            EXPECT_EQ(GetWindow(d, GW_OWNER), owner);
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_FALSE(IsWindowEnabled(frame));
            way.leave(d);
            return true;
        });
        DialogTemplateBuilder b = optionsTemplate();
        EXPECT_EQ(run(b, owner), way.result);
        EXPECT_FALSE(openDialog("Version Info. & Clock Option"));
        EXPECT_TRUE(IsWindowEnabled(owner));
        // Only windows that the dialog itself disabled are enabled again, so a frame that was
        // disabled beforehand stays so.
        EXPECT_EQ(IsWindowEnabled(frame) == FALSE, way.frameDisabledBefore);
        EXPECT_EQ(GetActiveWindow(), owner);
        MSG msg;
        // The modal loop must leave the quit message for the loop outside it. PM_REMOVE takes it
        // out here, or the next round's dialog would end at once.
        const bool quit = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(quit, way.quit.has_value());
        if (quit && way.quit) {
            EXPECT_EQ(static_cast<int>(msg.wParam), *way.quit);
        }
    }
}

TEST_F(ModalDialogTest, TimersAndPostedMessagesGoOnWhileTheDialogRuns) {
    // The timer belongs to the frame, which is disabled while the dialog runs. Being disabled
    // keeps out mouse and keyboard input, not timers or posted messages.
    SetTimer(frame, 1, 100, nullptr);
    steps.push_back([] {
        // A second command for the frame while the dialog is open.
        PostMessageA(FindWindowA("DialogOwner", "frame"), WM_COMMAND, 500, 0);
        return true;
    });
    // Returning false keeps this step current, so the dialog stays open until the third tick has
    // come.
    steps.push_back([] { return ownerTicks >= 3; });
    steps.push_back([] {
        EXPECT_EQ(ownerCommands, std::vector<int>{500});
        EndDialog(openDialog("Version Info. & Clock Option"), IDOK);
        return true;
    });
    DialogTemplateBuilder b = optionsTemplate();
    EXPECT_EQ(run(b, owner), IDOK);
    EXPECT_GE(ownerTicks, 3);
    KillTimer(frame, 1);
}

TEST_F(ModalDialogTest, AModalDialogInsideAModalDialogRunsItsOwnLoop) {
    DialogTemplateBuilder inner(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 80, 30, "Inner");
    inner.item(probes::ButtonClass, "OK", IDOK, WS_TABSTOP, 5, 5, 40, 14);
    steps.push_back([&] {
        HWND outer = openDialog("Version Info. & Clock Option");
        // The control that opens the inner dialog has the focus, and has it again after.
        HWND opener = GetDlgItem(outer, IdSecColorRef);
        SetFocus(opener);
        // Blocks inside the first step while the nested loop goes on to the second, which ends the
        // inner dialog with 5. Only then do the checks below run.
        const INT_PTR r = DialogBoxIndirectParamA(nullptr, inner.get(), outer, recordingProc, 0);
        EXPECT_EQ(r, 5);
        EXPECT_EQ(GetFocus(), opener);
        EXPECT_TRUE(IsWindowEnabled(outer));
        // The outer dialog still holds these two disabled. The inner one gives back only what it
        // disabled itself, which is the outer dialog.
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_FALSE(IsWindowEnabled(frame));
        return true;
    });
    steps.push_back([] {
        HWND innerDialog = openDialog("Inner");
        HWND outer = openDialog("Version Info. & Clock Option");
        EXPECT_EQ(GetWindow(innerDialog, GW_OWNER), outer);
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_EQ(GetActiveWindow(), innerDialog);
        EndDialog(innerDialog, 5);
        return true;
    });
    steps.push_back([] {
        EXPECT_FALSE(openDialog("Inner"));
        EndDialog(openDialog("Version Info. & Clock Option"), 6);
        return true;
    });
    DialogTemplateBuilder b = optionsTemplate();
    EXPECT_EQ(run(b, owner), 6);
    // Shows that all three steps ran; checks inside a step that was never reached could not fail.
    EXPECT_EQ(stepAt, steps.size());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(ModalDialogTest, ADialogEndedInWmInitDialogIsNeverShown) {
    DialogTemplateBuilder b = optionsTemplate();
    // Static because the dialog procedure cannot capture, and set apart from its declaration so
    // that a repeated run starts from false again.
    static bool shown;
    shown = false;
    const auto proc = [](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            EndDialog(d, 12);
        if (message == WM_SHOWWINDOW)
            shown = true;
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.get(), owner, proc, 0), 12);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, ADialogCentresOnItsOwnerInsideTheWorkArea) {
    DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 60, 30, "Small");
    ASSERT_TRUE(dialog = CreateDialogIndirectParamA(nullptr, b.get(), owner, recordingProc, 0));
    RECT r = windowRect(dialog);
    // Halving an odd sum drops half a pixel, hence the tolerance of 1.
    EXPECT_NEAR((r.left + r.right) / 2, 700, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 450, 1);
    DestroyWindow(dialog);
    // Near the edge of the work area the dialog is pushed back inside.
    MoveWindow(owner, 1880, 1020, 100, 50, FALSE);
    // The owner's centre is now (1930, 1045), beyond the work area's right and bottom edges at
    // 1920 and 1040, so both edges of the dialog are clamped.
    ASSERT_TRUE(dialog = CreateDialogIndirectParamA(nullptr, b.get(), owner, recordingProc, 0));
    r = windowRect(dialog);
    EXPECT_EQ(r.right, 1920);
    EXPECT_EQ(r.bottom, 1040);
    DestroyWindow(dialog);
    // A position of its own counts from the owner's client origin, in dialog units.
    MoveWindow(owner, 500, 300, 400, 300, FALSE);
    DialogTemplateBuilder placed(WS_POPUP, 0, 20, 10, 60, 30, "Placed");
    ASSERT_TRUE(dialog =
                    CreateDialogIndirectParamA(nullptr, placed.get(), owner, recordingProc, 0));
    // Dialog units depend on the dialog's font, so the dialog itself converts the template's 20
    // and 10 to pixels. Only the left and top values are used.
    RECT offset{20, 10, 20, 10};
    MapDialogRect(dialog, &offset);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    r = windowRect(dialog);
    EXPECT_EQ(r.left, origin.x + offset.left);
    EXPECT_EQ(r.top, origin.y + offset.top);
    DestroyWindow(dialog);
    // DS_CENTER centres on the work area whatever the owner and the position.
    DialogTemplateBuilder centred(WS_POPUP | DS_CENTER, 0, 20, 10, 60, 30, "Centred");
    // The centre of the 1920 by 1040 work area is (960, 520); the template's 20 and 10 must have
    // no effect.
    ASSERT_TRUE(dialog =
                    CreateDialogIndirectParamA(nullptr, centred.get(), owner, recordingProc, 0));
    r = windowRect(dialog);
    EXPECT_NEAR((r.left + r.right) / 2, 960, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 520, 1);
    // Moved out, DM_REPOSITION brings it back.
    SetWindowPos(dialog, nullptr, -50, 1030, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The left edge comes back from -50 to 0, and the bottom edge, pushed below the work area by a
    // top of 1030, returns to 1040.
    SendMessageA(dialog, DM_REPOSITION, 0, 0);
    r = windowRect(dialog);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 1040);
}

} // namespace
