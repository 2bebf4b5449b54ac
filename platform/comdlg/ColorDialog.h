// The colour dialog: a grid of basic colours, sixteen custom colours kept for the program's
// run, and (opened in full) a hue and saturation spectrum with a lightness bar and edit fields
// for red, green, blue, hue, saturation and lightness that stay in step. ChooseColorA runs it
// modal to hwndOwner; TRUE with rgbResult set when the user pressed OK, FALSE for Cancel.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr DWORD CC_RGBINIT = 0x00000001;         // start at rgbResult
inline constexpr DWORD CC_FULLOPEN = 0x00000002;        // open with the spectrum shown
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004; // no way to show the spectrum
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors; // sixteen colours, read and written back
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook; // not called: hooks are not supported
    LPCSTR lpTemplateName;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;

BOOL ChooseColorA(LPCHOOSECOLORA cc);
