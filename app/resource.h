// Identifiers of the program's resources (Hlvry.rc) and of the options dialog's controls. Read
// by the resource compiler as well as by the C++ code, so it holds only constexpr lines.
#pragma once

inline constexpr int IDR_MAINFRAME = 128; // icon and menu of the main frame
inline constexpr int IDD_OPTION = 102;    // the version-information and options dialog
inline constexpr int VS_VERSION_INFO = 1; // the version block

inline constexpr int IDC_SPIN_INTERVAL = 1000;
inline constexpr int IDC_INTERVAL = 1001;
inline constexpr int IDC_SHAPE = 1002;
inline constexpr int IDC_FONT_REF = 1003;
inline constexpr int IDC_SECCOLOR_REF = 1004;
inline constexpr int IDC_FACENAME = 1005;
inline constexpr int IDC_SECCOLOR = 1006;
inline constexpr int IDC_TEXTCOLOR = 1007;
inline constexpr int IDC_POINT = 1008;
inline constexpr int IDC_PICTURE_PATH = 1010;
inline constexpr int IDC_PICTURE_REF = 1011;
inline constexpr int IDC_SCROLL = 1012;
inline constexpr int IDC_USE_BITMAP = 1014;
inline constexpr int IDC_TODAY = 1015;
inline constexpr int IDC_SHOW_DATE = 1016;
