// The virtual-key codes of WM_KEYDOWN, WM_KEYUP and GetKeyState under their usual names. The
// numbers are the display's (platform/display/KeyCodes.h), which its back ends map keys onto.
#pragma once

#include "platform/display/KeyCodes.h"
#include "platform/kernel/Types.h"

// The mouse buttons are literal numbers, while the keys below take theirs from display::vk, so a
// renumbering there reaches these names without an edit here.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = display::vk::Back;
inline constexpr int VK_TAB = display::vk::Tab;
inline constexpr int VK_CLEAR = display::vk::Clear;
inline constexpr int VK_RETURN = display::vk::Return;
inline constexpr int VK_SHIFT = display::vk::Shift;
inline constexpr int VK_CONTROL = display::vk::Control;
inline constexpr int VK_MENU = display::vk::Menu;
inline constexpr int VK_PAUSE = display::vk::Pause;
inline constexpr int VK_CAPITAL = display::vk::Capital;
inline constexpr int VK_ESCAPE = display::vk::Escape;
inline constexpr int VK_SPACE = display::vk::Space;
inline constexpr int VK_PRIOR = display::vk::Prior;
inline constexpr int VK_NEXT = display::vk::Next;
inline constexpr int VK_END = display::vk::End;
inline constexpr int VK_HOME = display::vk::Home;
inline constexpr int VK_LEFT = display::vk::Left;
inline constexpr int VK_UP = display::vk::Up;
inline constexpr int VK_RIGHT = display::vk::Right;
inline constexpr int VK_DOWN = display::vk::Down;
inline constexpr int VK_SNAPSHOT = display::vk::Snapshot;
inline constexpr int VK_INSERT = display::vk::Insert;
inline constexpr int VK_DELETE = display::vk::Delete;
inline constexpr int VK_LWIN = display::vk::LWin;
inline constexpr int VK_RWIN = display::vk::RWin;
inline constexpr int VK_APPS = display::vk::Apps;
// Only the zero is named: by the Win32 layout the digits are consecutive, so keypad 7 is
// VK_NUMPAD0 + 7.
inline constexpr int VK_NUMPAD0 = display::vk::Numpad0;
inline constexpr int VK_MULTIPLY = display::vk::Multiply;
inline constexpr int VK_ADD = display::vk::Add;
inline constexpr int VK_SEPARATOR = display::vk::Separator;
inline constexpr int VK_SUBTRACT = display::vk::Subtract;
inline constexpr int VK_DECIMAL = display::vk::Decimal;
inline constexpr int VK_DIVIDE = display::vk::Divide;
inline constexpr int VK_F1 = display::vk::F1;
// Function keys count up from F1 without gaps, so key n is F1 + (n - 1): F10 is F1 + 9 and F24 is
// F1 + 23.
inline constexpr int VK_F10 = display::vk::F1 + 9;
inline constexpr int VK_F24 = display::vk::F1 + 23;
inline constexpr int VK_NUMLOCK = display::vk::NumLock;
inline constexpr int VK_SCROLL = display::vk::Scroll;
// The sided codes are separate from VK_SHIFT, VK_CONTROL and VK_MENU above, so a comparison with
// VK_SHIFT does not match VK_LSHIFT or VK_RSHIFT.
inline constexpr int VK_LSHIFT = display::vk::LShift;
inline constexpr int VK_RSHIFT = display::vk::RShift;
inline constexpr int VK_LCONTROL = display::vk::LControl;
inline constexpr int VK_RCONTROL = display::vk::RControl;
inline constexpr int VK_LMENU = display::vk::LMenu;
inline constexpr int VK_RMENU = display::vk::RMenu;
inline constexpr int VK_PACKET = display::vk::Packet;

// The result is a signed SHORT whose top bit, by the Win32 convention, means the key is down, so a
// held key reads as negative. Test the sign or that bit, not for equality with 1.
SHORT GetKeyState(int key);
// By the same convention this one asks for the key's state now, where GetKeyState goes by the
// input messages already taken from the queue.
SHORT GetAsyncKeyState(int key);
