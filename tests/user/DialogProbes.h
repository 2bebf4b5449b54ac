// Stand-ins for the standard controls in dialog tests: small window classes that answer
// WM_GETDLGCODE as their kind does (push and default push buttons, radio buttons, check boxes,
// group boxes, statics, edits, and a control that wants Tab) and keep what the dialog manager
// tells them (font, check state, selection, button style), so tests see what it did.
#pragma once

#include "platform/WinApi.h"

#include <map>
#include <string>
#include <vector>

namespace dialog_probes {

inline constexpr char ButtonClass[] = "ProbeButton"; // BS_ kind from the style
inline constexpr char EditClass[] = "ProbeEdit";
inline constexpr char StaticClass[] = "ProbeStatic";
inline constexpr char TabEaterClass[] = "ProbeTabEater"; // wants Tab and arrows
inline constexpr char SpinClass[] = "ProbeSpin";         // wants nothing (an up-down)

struct Record {
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    LPARAM selection = -2; // EM_SETSEL's wParam/lParam packed; -2 none yet
    int clicks = 0;
};

inline std::map<HWND, Record>& records() {
    static std::map<HWND, Record> table;
    return table;
}

inline LRESULT probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    const std::string kind = name;
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    Record& record = records()[window];
    switch (message) {
    case WM_NCDESTROY:
        records().erase(window);
        return 0;
    case WM_GETDLGCODE:
        if (kind == EditClass)
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        if (kind == StaticClass)
            return DLGC_STATIC;
        if (kind == TabEaterClass)
            return DLGC_WANTTAB | DLGC_WANTARROWS;
        if (kind == SpinClass)
            return 0;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_SETFONT:
        record.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record.font);
    case BM_SETSTYLE:
        SetWindowLongA(window, GWL_STYLE,
                       static_cast<LONG>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        return 0;
    case BM_SETCHECK:
        record.check = static_cast<UINT>(wParam);
        return 0;
    case BM_GETCHECK:
        return record.check;
    case EM_SETSEL:
        record.selection = MAKELPARAM(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case BM_CLICK: {
        ++record.clicks;
        HWND parent = GetParent(window);
        if (type == BS_AUTORADIOBUTTON) {
            for (HWND other = GetNextDlgGroupItem(parent, window, FALSE); other && other != window;
                 other = GetNextDlgGroupItem(parent, other, FALSE))
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
            record.check = BST_CHECKED;
        } else if (type == BS_AUTOCHECKBOX) {
            record.check = record.check ? BST_UNCHECKED : BST_CHECKED;
        }
        SendMessageA(parent, WM_COMMAND,
                     static_cast<WPARAM>(MAKELPARAM(GetDlgCtrlID(window), BN_CLICKED)),
                     reinterpret_cast<LPARAM>(window));
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

inline void registerProbes() {
    for (const char* name : {ButtonClass, EditClass, StaticClass, TabEaterClass, SpinClass}) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = probeProc;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
}

} // namespace dialog_probes
