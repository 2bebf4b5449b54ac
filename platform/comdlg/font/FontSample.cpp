// The font dialog's sample; see internal/FontSample.h.
#include "platform/comdlg/font/internal/FontSample.h"
#include "platform/comdlg/internal/WindowState.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <cstring>

namespace comdlg {

namespace {

constexpr char SampleText[] = "AaBbYyZz";
constexpr int BorderPx = 1;

struct SampleState {
    HFONT font = nullptr;
    COLORREF colour = 0;
};

using States = WindowState<SampleState>;

void paint(HWND window, const SampleState& s) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    user::look::fillSystem(dc, client, COLOR_WINDOW);
    user::look::frame(dc, client, GetSysColor(COLOR_GRAYTEXT),
                      user::scaledToDpi(BorderPx, user::displayDpi()));
    if (s.font) {
        HGDIOBJ old = SelectObject(dc, s.font);
        SIZE extent{};
        GetTextExtentPoint32A(dc, SampleText, static_cast<int>(std::strlen(SampleText)), &extent);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const int x = static_cast<int>(client.right - extent.cx) / 2;
        const int y = static_cast<int>(client.bottom - tm.tmHeight) / 2;
        const int inset = user::scaledToDpi(BorderPx, user::displayDpi());
        const RECT clip{inset, inset, client.right - inset, client.bottom - inset};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, s.colour);
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, SampleText,
                    static_cast<UINT>(std::strlen(SampleText)), nullptr);
        SelectObject(dc, old);
    }
    EndPaint(window, &ps);
}

LRESULT sampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SampleState* s = States::attach(window, message);
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        if (s->font)
            DeleteObject(s->font);
        States::release(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window, *s);
        return 0;
    case FSM_SETFONT: {
        if (s->font)
            DeleteObject(s->font);
        s->font = nullptr;
        if (lParam) {
            LOGFONTA logical = *reinterpret_cast<const LOGFONTA*>(lParam);
            logical.lfQuality = static_cast<BYTE>(ANTIALIASED_QUALITY);
            s->font = CreateFontIndirectA(&logical);
        }
        s->colour = static_cast<COLORREF>(wParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool ensureFontSampleClass() {
    return user::registerClassOnce(FontSampleClassName, sampleProc);
}

} // namespace comdlg
