// The message box's icons: flat round or triangular glyphs (stop, question, exclamation,
// information), drawn anti-aliased at whatever size they are given, so that they read at 32
// pixels and grow with the DPI. paintMessageIcon draws one; the private window class
// MessageIconClass shows one in a dialog, the kind in the low bits of its style.
#pragma once

#include "platform/kernel/Types.h"

namespace user {

// The kinds, numbered as the MB_ICON values shifted right by four.
enum class MessageIconKind : unsigned {
    None = 0,
    Stop = 1,
    Question = 2,
    Exclamation = 3,
    Information = 4
};

inline constexpr char MessageIconClass[] = "HlvryMessageIcon";
inline constexpr DWORD MessageIconKindMask = 0x000F; // the style bits that hold the kind

// Draw the icon of `kind` into the square `r` of `dc`, over `background`.
void paintMessageIcon(HDC dc, const RECT& r, MessageIconKind kind, HBRUSH background);
// Register MessageIconClass if it is not yet.
bool ensureMessageIconClass();

} // namespace user
