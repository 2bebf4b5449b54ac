// MessageBoxA: a modal dialog made at run time from a template (icon, text, a row of buttons),
// run by the dialog manager, which disables the owner chain while it is open. The template
// only names the controls; their places are worked out in pixels once the dialog exists
// (layOut, at WM_INITDIALOG), from the dialog's own font: the text wrapped at a readable width
// with DrawTextA, the icon to its left, the buttons in a row below on the right, the box sized
// to that and centred on its owner (or on the work area), inside the work area.
//
// Enter presses the default button (MB_DEFBUTTONn); Escape and the close box press Cancel
// where there is one, or OK when it is the only button; otherwise they do nothing, and the box
// has no close box. Start with MessageBoxA at the end, then boxProc.
#include "platform/user/MessageBox.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Text.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/DrawText.h"
#include "platform/user/Painting.h"
#include "platform/user/Static.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "platform/user/dialog/internal/MessageIcon.h"
#include "platform/user/internal/UiFont.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using user::MessageIconKind;
using user::scaledToDpi;

constexpr char DefaultCaption[] = "Error";
constexpr int TextId = 0xFFFF;
constexpr int IconId = 0x0014;

// Sizes at 96 DPI, scaled with the display's.
constexpr int Margin = 14;         // around the content
constexpr int IconSize = 32;       // the icon's side
constexpr int IconGap = 12;        // between the icon and the text
constexpr int ButtonGap = 8;       // between two buttons
constexpr int ButtonsAbove = 18;   // between the content and the buttons
constexpr int ButtonWidth = 80;    // at least
constexpr int ButtonHeight = 24;   // at least
constexpr int LabelPadding = 12;   // on each side of a button's label
constexpr int LabelLeading = 10;   // above and below the label together
constexpr int WrapCharacters = 60; // the text wraps at this many average characters,
constexpr int WrapScreenShare = 3; // or at this share of the work area's width if narrower
constexpr UINT TextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

struct Button {
    int id;
    const char* label;
};

struct ButtonSet {
    std::array<Button, 3> buttons;
    int count;
    int escapeId; // what Escape and the close box press; 0: nothing
};

// By MB_TYPEMASK value.
constexpr ButtonSet ButtonSets[] = {
    {{{{IDOK, "OK"}}}, 1, IDOK},                           // MB_OK
    {{{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}}, 2, IDCANCEL}, // MB_OKCANCEL
    {{{{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}},
     3,
     0},                                                                     // MB_ABORTRETRYIGNORE
    {{{{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}}, 3, IDCANCEL}, // MB_YESNOCANCEL
    {{{{IDYES, "&Yes"}, {IDNO, "&No"}}}, 2, 0},                              // MB_YESNO
    {{{{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}}, 2, IDCANCEL},            // MB_RETRYCANCEL
};

struct Box {
    const ButtonSet* set = nullptr;
    int defaultIndex = 0;
    MessageIconKind icon = MessageIconKind::None;
    std::string text;
    bool foreground = false; // MB_SETFOREGROUND
};

// The size the text takes in the DC's font, wrapped at `wrap` pixels where `format` wraps.
SIZE measure(HDC dc, const std::string& text, int wrap, UINT format) {
    RECT r{0, 0, wrap, 0};
    DrawTextA(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

RECT workArea() {
    RECT area{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void place(HWND dialog, int id, int x, int y, int width, int height) {
    if (HWND control = GetDlgItem(dialog, id))
        SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sizes the controls and the box to the content and puts the box in its place.
void layOut(HWND dialog, const Box& box) {
    const int dpi = user::displayDpi();
    const auto px = [dpi](int n) { return scaledToDpi(n, dpi); };
    HDC dc = GetDC(dialog);
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font ? font : user::defaultControlFont());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const RECT area = workArea();
    const int wrap = std::max<int>(
        px(IconSize), std::min<int>(WrapCharacters * std::max<LONG>(1, metrics.tmAveCharWidth),
                                    (area.right - area.left) / WrapScreenShare));
    SIZE text = measure(dc, box.text, wrap, TextFormat);
    text.cy = std::max<LONG>(text.cy, metrics.tmHeight); // an empty text keeps its line

    int buttonWidth = px(ButtonWidth);
    for (int i = 0; i < box.set->count; ++i)
        buttonWidth = std::max<int>(
            buttonWidth,
            measure(dc, box.set->buttons[static_cast<std::size_t>(i)].label, 0, DT_SINGLELINE).cx +
                2 * px(LabelPadding));
    const int buttonHeight = std::max<int>(px(ButtonHeight), metrics.tmHeight + px(LabelLeading));
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);

    const bool hasIcon = box.icon != MessageIconKind::None;
    const int icon = hasIcon ? px(IconSize) : 0;
    const int contentWidth = (hasIcon ? icon + px(IconGap) : 0) + text.cx;
    const int contentHeight = std::max<int>(icon, text.cy);
    const int rowWidth = box.set->count * buttonWidth + (box.set->count - 1) * px(ButtonGap);
    const int clientWidth = 2 * px(Margin) + std::max(contentWidth, rowWidth);
    const int buttonsTop = px(Margin) + contentHeight + px(ButtonsAbove);
    const int clientHeight = buttonsTop + buttonHeight + px(Margin);

    // The icon at the top; a text shorter than the icon stands beside its middle.
    if (hasIcon)
        place(dialog, IconId, px(Margin), px(Margin), icon, icon);
    place(dialog, TextId, px(Margin) + (hasIcon ? icon + px(IconGap) : 0),
          px(Margin) + (contentHeight - text.cy) / 2, text.cx, text.cy);
    int x = clientWidth - px(Margin) - rowWidth;
    for (int i = 0; i < box.set->count; ++i) {
        place(dialog, box.set->buttons[static_cast<std::size_t>(i)].id, x, buttonsTop, buttonWidth,
              buttonHeight);
        x += buttonWidth + px(ButtonGap);
    }

    // The frame around the client area is whatever the window has now.
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    const int width = clientWidth + (window.right - window.left) - client.right;
    const int height = clientHeight + (window.bottom - window.top) - client.bottom;
    RECT around = area;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &around);
    int left = around.left + ((around.right - around.left) - width) / 2;
    int top = around.top + ((around.bottom - around.top) - height) / 2;
    left = std::max<int>(area.left, std::min<int>(left, area.right - width));
    top = std::max<int>(area.top, std::min<int>(top, area.bottom - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

const Box* boxOf(HWND dialog) {
    return reinterpret_cast<const Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR boxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* box = reinterpret_cast<const Box*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        layOut(dialog, *box);
        const int defaultId = box->set->buttons[static_cast<std::size_t>(box->defaultIndex)].id;
        SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, defaultId)),
                     TRUE);
        if (box->foreground)
            SetForegroundWindow(dialog);
        return FALSE; // the focus is set
    }
    case WM_COMMAND: {
        const Box* box = boxOf(dialog);
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        int id = LOWORD(wParam);
        if (id == IDCANCEL)
            id = box->set->escapeId;
        for (int i = 0; i < box->set->count; ++i)
            if (id != 0 && box->set->buttons[static_cast<std::size_t>(i)].id == id) {
                EndDialog(dialog, id);
                break;
            }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const UINT kind = type & MB_TYPEMASK;
    if (kind >= std::size(ButtonSets) || (owner && !IsWindow(owner)))
        return 0;
    Box box;
    box.set = &ButtonSets[kind];
    box.defaultIndex =
        std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), box.set->count - 1);
    box.icon = static_cast<MessageIconKind>((type & MB_ICONMASK) >> 4);
    if (box.icon > MessageIconKind::Information)
        box.icon = MessageIconKind::None;
    box.text = text ? text : "";
    box.foreground = (type & MB_SETFOREGROUND) != 0;
    if (!user::ensureMessageIconClass())
        return 0;

    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    if (box.set->escapeId)
        style |= WS_SYSMENU; // a close box only where Escape works
    DWORD exStyle = 0;
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL))
        exStyle |= WS_EX_TOPMOST;
    // The rectangles are placeholders: layOut places everything in pixels.
    user::DialogTemplateBuilder b(style, exStyle, 0, 0, 100, 50,
                                  caption ? caption : DefaultCaption);
    if (box.icon != MessageIconKind::None)
        b.item(user::MessageIconClass, "", IconId, static_cast<DWORD>(box.icon), 0, 0, 20, 20);
    b.item(WC_STATICA, box.text, TextId, SS_LEFT | SS_NOPREFIX, 0, 0, 20, 8);
    for (int i = 0; i < box.set->count; ++i) {
        const Button& button = box.set->buttons[static_cast<std::size_t>(i)];
        b.item(WC_BUTTONA, button.label, static_cast<DWORD>(button.id),
               WS_TABSTOP | (i == box.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                   (i == 0 ? WS_GROUP : 0),
               0, 0, 50, 14);
    }
    if (box.icon != MessageIconKind::None)
        MessageBeep(type & MB_ICONMASK);
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, b.get(), owner, boxProc, reinterpret_cast<LPARAM>(&box));
    return result > 0 ? static_cast<int>(result) : 0;
}
