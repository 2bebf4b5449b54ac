// comdlg::WindowState<State>: the state of one window of this layer's own controls (the list,
// the drop-down list, the font sample, the colour controls), kept behind its GWLP_USERDATA. The
// control's window procedure attaches it first thing for every message, which makes it at
// WM_NCCREATE, and releases it at WM_NCDESTROY.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

#include <utility>

namespace comdlg {

template <class State> class WindowState {
public:
    // The window's state, or null (not one of these controls, or its state is gone).
    static State* of(HWND window) {
        return window ? reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA))
                      : nullptr;
    }
    // The state for this message: made from `args` at WM_NCCREATE, null for a window without.
    template <class... Args> static State* attach(HWND window, UINT message, Args&&... args) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(new State(std::forward<Args>(args)...)));
        return of(window);
    }
    // At WM_NCDESTROY: the state goes with its window.
    static void release(HWND window) {
        State* s = of(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete s;
    }
};

} // namespace comdlg
