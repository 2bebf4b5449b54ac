// What the colour dialog's own controls (swatch grid, spectrum, lightness bar, sample) share:
// a window class private to the dialog whose every window owns one object of the control's C++
// class, made at WM_NCCREATE and deleted at WM_NCDESTROY, and the small courtesies of a child
// control towards its parent (notifications, the background brush, the DPI's border width), and
// the answers they give alike (painting, no erasing, repainting on a change they show).
#pragma once

#include "platform/comdlg/internal/ParentNotice.h"
#include "platform/comdlg/internal/WindowState.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/kernel/Types.h"
#include "platform/user/Dialog.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <initializer_list>

namespace comdlg {

// Registers T's class once: T names it in `ClassName`, is made from its HWND and answers every
// message in `handle`, handing what it does not take to DefWindowProcA.
template <class T> class ColourControlClass {
public:
    static bool ensure() { return user::registerClassOnce(T::ClassName, proc); }

    // The control object of a window of this class, or null.
    static T* of(HWND window) { return WindowState<T>::of(window); }

private:
    static LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* control = WindowState<T>::attach(window, message, window);
        if (!control)
            return DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            WindowState<T>::release(window);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return control->handle(message, wParam, lParam);
    }
};

// What a colour control answers alike, for the messages its own `handle` leaves: WM_PAINT by
// `paint(dc)`, WM_ERASEBKGND by nothing (the painting covers the client area), WM_SIZE and each
// message of `repaintOn` (a change of focus or of the enabled state the control shows) by a
// repaint, the rest by DefWindowProcA.
template <class Paint>
LRESULT answerCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Paint&& paint,
                     std::initializer_list<UINT> repaintOn = {}) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_SIZE || std::ranges::find(repaintOn, message) != repaintOn.end()) {
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The brush the parent wants behind the control (WM_CTLCOLORSTATIC), the face colour if none.
inline HBRUSH backgroundBrush(HWND window, HDC dc) {
    const auto answer =
        SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(window));
    return answer ? reinterpret_cast<HBRUSH>(answer) : GetSysColorBrush(COLOR_BTNFACE);
}

// One line's width at the display's DPI: the unit of every frame and gap the controls draw.
inline int borderWidth() {
    return user::scaledToDpi(1, user::displayDpi());
}

} // namespace comdlg
