// DialogBox...: the modal loop, and EndDialog that ends it. The loop disables the owner chain
// (the owner and the owners above it that were enabled), shows the dialog, and dispatches every
// message of the thread (timers, posted messages, other windows' paint) until EndDialog, giving
// the dialog's own input to IsDialogMessageA first. When the queue runs dry it tells the owner
// with WM_ENTERIDLE. On every way out (EndDialog, the dialog destroyed, WM_QUIT) it enables
// again exactly what it disabled; a WM_QUIT is posted again for the loop outside. Loops nest: a
// modal dialog opened from inside one runs its own loop; GetRunningModalDialog finds the
// innermost one running over a window.
#include "platform/user/Dialog.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogCreation.h"
#include "platform/user/dialog/internal/DialogState.h"
#include "platform/user/dialog/internal/SurfaceModal.h"
#include "platform/user/internal/Desktop.h"

#include <optional>
#include <vector>

namespace {

constexpr WPARAM MSGF_DIALOGBOX = 0;

// Disables the enabled windows of the owner chain of `dialog` and enables them again when it
// goes out of scope.
class OwnerChainLock {
public:
    explicit OwnerChainLock(HWND dialog) {
        for (HWND owner = GetWindow(dialog, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
            if (IsWindowEnabled(owner)) {
                EnableWindow(owner, FALSE);
                m_disabled.push_back(owner);
            }
    }
    ~OwnerChainLock() { release(); }
    OwnerChainLock(const OwnerChainLock&) = delete;
    OwnerChainLock& operator=(const OwnerChainLock&) = delete;

    void release() {
        for (auto it = m_disabled.rbegin(); it != m_disabled.rend(); ++it)
            if (IsWindow(*it))
                EnableWindow(*it, TRUE);
        m_disabled.clear();
    }

private:
    std::vector<HWND> m_disabled;
};

// The nearest of `window`'s owners that a modal loop runs, null for none.
HWND runningModalOwner(HWND window) {
    for (HWND o = GetWindow(window, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
        if (const user::DialogState* state = user::dialogState(o); state && state->modal)
            return o;
    return nullptr;
}

INT_PTR runModal(HWND dialog, const user::ModalRun& run) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    const bool idleMessages = !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
    OwnerChainLock lock(dialog);
    std::optional<int> quit;
    // The display keeps the dialog above its owner and tells the user it is modal. Only the
    // innermost of nested modal dialogs says so: a window manager keeps a modal window above
    // the others of its program, which would hide the dialog it opened (a message box) below it.
    const HWND outerModal = runningModalOwner(dialog);
    if (outerModal)
        user::setSurfaceModal(outerModal, false);
    user::setSurfaceModal(dialog, true);
    if (!run.ended)
        ShowWindow(dialog, SW_SHOWNORMAL);
    while (!run.ended && IsWindow(dialog)) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idleMessages && owner)
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            if (run.ended || !IsWindow(dialog))
                break;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            quit = static_cast<int>(msg.wParam);
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The owners come back before the dialog goes, so that the activation can return to them.
    const bool wasActive = GetActiveWindow() == dialog;
    lock.release();
    if (IsWindow(dialog)) {
        user::setSurfaceModal(dialog, false);
        if (user::DialogState* state = user::dialogState(dialog))
            state->modal = nullptr;
    }
    if (const user::DialogState* outer = outerModal ? user::dialogState(outerModal) : nullptr;
        outer && outer->modal)
        user::setSurfaceModal(outerModal, true);
    if (IsWindow(dialog)) {
        if (wasActive && owner && IsWindowVisible(owner))
            SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    // A dialog destroyed while it ran left nothing active: its owner takes the activation back.
    if (!GetActiveWindow() && owner && IsWindowVisible(owner) && IsWindowEnabled(owner))
        SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(*quit);
    return run.ended ? run.result : -1;
}

} // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM initParam) {
    user::ModalRun run;
    HWND dialog = user::createDialog(instance, dialogTemplate, user::IndirectTemplateBound, owner,
                                     proc, initParam, &run);
    if (!dialog)
        return run.ended ? run.result : -1;
    return runModal(dialog, run);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
    std::size_t size = 0;
    const void* data = user::findDialogResource(instance, templateName, size);
    if (!data)
        return -1;
    user::ModalRun run;
    HWND dialog = user::createDialog(instance, data, size, owner, proc, initParam, &run);
    if (!dialog)
        return run.ended ? run.result : -1;
    return runModal(dialog, run);
}

HWND GetRunningModalDialog(HWND owner) {
    if (!IsWindow(owner))
        return nullptr;
    // Windows are kept in the order they were made, so the innermost of nested dialogs comes last.
    const std::vector<HWND>& windows = user::Desktop::instance().topLevels();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const user::DialogState* state = user::dialogState(*it);
        if (!state || !state->modal || state->modal->ended)
            continue;
        for (HWND o = GetWindow(*it, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
            if (o == owner)
                return *it;
    }
    return nullptr;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    user::DialogState* state = user::dialogState(dialog);
    if (!state)
        return FALSE;
    if (state->modal) {
        state->modal->ended = true;
        state->modal->result = result;
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}
