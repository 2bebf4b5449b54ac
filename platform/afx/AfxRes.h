// Identifiers of the framework's own resources (AfxStrings.rc) and of its standard commands.
// Read by the resource compiler as well as by the C++ code, so it holds only constexpr lines.
#pragma once

inline constexpr unsigned ID_APP_ABOUT = 0xE140;
inline constexpr unsigned ID_APP_EXIT = 0xE141;

// The messages of dialog data validation.
inline constexpr unsigned AFX_IDP_PARSE_INT_RANGE = 0xF112; // "%1 から %2 までの整数を…"
inline constexpr unsigned AFX_IDP_PARSE_UINT = 0xF117; // "正の整数を入力してください。"
