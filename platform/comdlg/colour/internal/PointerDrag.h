// comdlg::PointerDrag: a control that follows the pointer while the left button is held (the
// colour spectrum's cross-hair, the lightness bar's pointer). The press takes the focus and the
// mouse capture; the press and every move after it give a point; the release or a lost capture
// ends the drag. The control keeps one and hands it its mouse messages first.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Capture.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

namespace comdlg {

class PointerDrag {
public:
    // Answers a mouse message of the drag, handing `take` the lParam of the press and of each
    // move while the drag lasts; false for any other message.
    template <class Take> bool handle(HWND window, UINT message, LPARAM lParam, Take&& take) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != window)
                SetFocus(window);
            SetCapture(window);
            m_dragging = true;
            take(lParam);
            return true;
        case WM_MOUSEMOVE:
            if (m_dragging)
                take(lParam);
            return true;
        case WM_LBUTTONUP:
            if (m_dragging) {
                m_dragging = false;
                ReleaseCapture();
            }
            return true;
        case WM_CAPTURECHANGED:
            m_dragging = false;
            return true;
        default:
            return false;
        }
    }

private:
    bool m_dragging = false;
};

} // namespace comdlg
