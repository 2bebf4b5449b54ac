// The virtual-key codes that key events carry (display::Event::key). They are the numbers the
// window system hands to programs as VK_ codes (platform/user/VirtualKeys.h gives them those
// names); the back ends map their own key symbols onto them. Letters are their upper-case ASCII
// code, digits their ASCII code.
#pragma once

namespace display::vk {

inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; // Alt
inline constexpr int Pause = 0x13;
inline constexpr int Capital = 0x14;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21; // Page Up
inline constexpr int Next = 0x22;  // Page Down
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Snapshot = 0x2C;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Key0 = 0x30; // to 0x39
inline constexpr int KeyA = 0x41; // to 0x5A
inline constexpr int LWin = 0x5B;
inline constexpr int RWin = 0x5C;
inline constexpr int Apps = 0x5D;
inline constexpr int Numpad0 = 0x60; // to 0x69
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Separator = 0x6C;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70; // to F24 = 0x87
inline constexpr int NumLock = 0x90;
inline constexpr int Scroll = 0x91;
inline constexpr int LShift = 0xA0;
inline constexpr int RShift = 0xA1;
inline constexpr int LControl = 0xA2;
inline constexpr int RControl = 0xA3;
inline constexpr int LMenu = 0xA4;
// AltGr, the key that picks a layout's third level (ISO_Level3_Shift) or second group
// (Mode_switch); a right Alt that is plain Alt comes as Menu. The window system holds Control and
// Alt while it is down, so that the keys typed with it make characters, not system keys.
inline constexpr int RMenu = 0xA5;
inline constexpr int OemSemicolon = 0xBA; // ;:
inline constexpr int OemPlus = 0xBB;      // =+
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int OemSlash = 0xBF;     // /?
inline constexpr int OemTilde = 0xC0;     // `~
inline constexpr int OemOpen = 0xDB;      // [{
inline constexpr int OemBackslash = 0xDC; // \|
inline constexpr int OemClose = 0xDD;     // ]}
inline constexpr int OemQuote = 0xDE;     // '"
// A key of no code of its own that typed text (an input method's commit, a character of a
// layout key the table does not know).
inline constexpr int Packet = 0xE7;

} // namespace display::vk
