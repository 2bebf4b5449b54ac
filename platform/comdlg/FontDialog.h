// The font dialog: the families fontconfig knows (scalable faces; with CF_ANSIONLY those that
// cover Latin text and are no symbol fonts), each family's real styles, a list of sizes and a
// typed size, and with CF_EFFECTS strike-out, underline and a colour; a sample shows the
// choice. ChooseFontA runs it modal to hwndOwner and on OK fills *lpLogFont, iPointSize (tenths
// of a point) and rgbColors, and returns TRUE; Cancel returns FALSE and changes nothing. Sizes
// measure what the given lfHeight measures (the em, or for a positive one the cell), and what
// the user leaves alone comes back as given: the face's name and the height.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/kernel/Types.h"

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040; // start from *lpLogFont
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100; // strike-out, underline, colour
inline constexpr DWORD CF_APPLY = 0x00000200;
inline constexpr DWORD CF_ANSIONLY = 0x00000400;
inline constexpr DWORD CF_SCRIPTSONLY = CF_ANSIONLY;
inline constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
inline constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000; // sizes within nSizeMin..nSizeMax points
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000; // a typed face or style must exist
inline constexpr DWORD CF_SCALABLEONLY = 0x00020000;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_NOFACESEL = 0x00080000;
inline constexpr DWORD CF_NOSTYLESEL = 0x00100000;
inline constexpr DWORD CF_NOSIZESEL = 0x00200000;

// nFontType of the result.
inline constexpr WORD BOLD_FONTTYPE = 0x0100;
inline constexpr WORD ITALIC_FONTTYPE = 0x0200;
inline constexpr WORD REGULAR_FONTTYPE = 0x0400;
inline constexpr WORD SCREEN_FONTTYPE = 0x2000;

using LPCFHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONTA* lpLogFont;
    INT iPointSize; // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook; // not called: hooks are not supported
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle; // with CF_USESTYLE: the style's name, in and out (LF_FACESIZE bytes)
    WORD nFontType;
    WORD reserved;
    INT nSizeMin;
    INT nSizeMax;
};
using LPCHOOSEFONTA = CHOOSEFONTA*;

BOOL ChooseFontA(LPCHOOSEFONTA cf);
