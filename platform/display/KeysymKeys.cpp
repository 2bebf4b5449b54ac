// The key-symbol table (KeysymKeys.h): ranges for letters, digits, the keypad's digits and the
// function keys, a list for the rest.
#include "platform/display/KeysymKeys.h"

#include "platform/display/KeyCodes.h"

#include <array>

namespace display {

namespace {

// The key symbols by their names in the X protocol's list of them.
namespace sym {
// The pairs a to z, A to Z, n0 to n9, KP_0 to KP_9 and F1 to F24 are the ends of unbroken runs
// that virtualKeyOfKeysym maps by offset, so the symbols between them need no names here. The
// others each have a row in SymbolKeys.
constexpr std::uint32_t BackSpace = 0xFF08, Tab = 0xFF09, ISO_Left_Tab = 0xFE20, Clear = 0xFF0B,
                        Return = 0xFF0D, KP_Enter = 0xFF8D, Shift_L = 0xFFE1, Shift_R = 0xFFE2,
                        Control_L = 0xFFE3, Control_R = 0xFFE4, Alt_L = 0xFFE9, Alt_R = 0xFFEA,
                        Meta_L = 0xFFE7, Meta_R = 0xFFE8, ISO_Level3_Shift = 0xFE03,
                        Mode_switch = 0xFF7E, Pause = 0xFF13, Caps_Lock = 0xFFE5, Escape = 0xFF1B,
                        space = 0x20, Prior = 0xFF55, Next = 0xFF56, End = 0xFF57, Home = 0xFF50,
                        Left = 0xFF51, Up = 0xFF52, Right = 0xFF53, Down = 0xFF54, Print = 0xFF61,
                        Insert = 0xFF63, Delete = 0xFFFF, Super_L = 0xFFEB, Super_R = 0xFFEC,
                        Menu = 0xFF67, KP_Multiply = 0xFFAA, KP_Add = 0xFFAB, KP_Separator = 0xFFAC,
                        KP_Subtract = 0xFFAD, KP_Decimal = 0xFFAE, KP_Divide = 0xFFAF,
                        KP_Home = 0xFF95, KP_End = 0xFF9C, KP_Prior = 0xFF9A, KP_Next = 0xFF9B,
                        KP_Left = 0xFF96, KP_Right = 0xFF98, KP_Up = 0xFF97, KP_Down = 0xFF99,
                        KP_Insert = 0xFF9E, KP_Delete = 0xFF9F, Num_Lock = 0xFF7F,
                        Scroll_Lock = 0xFF14, semicolon = 0x3B, equal = 0x3D, comma = 0x2C,
                        minus = 0x2D, period = 0x2E, slash = 0x2F, grave = 0x60, bracketleft = 0x5B,
                        backslash = 0x5C, bracketright = 0x5D, apostrophe = 0x27, a = 0x61,
                        z = 0x7A, A = 0x41, Z = 0x5A, n0 = 0x30, n9 = 0x39, KP_0 = 0xFFB0,
                        KP_9 = 0xFFB9, F1 = 0xFFBE, F24 = 0xFFD5;
} // namespace sym

// One row of the lookup. Several symbols may share a key, as Return and KP_Enter do, so the table
// cannot be read backwards to find the symbol of a key.
struct SymbolKey {
    std::uint32_t symbol;
    // Must not be 0, which virtualKeyOfKeysym returns for an unknown symbol.
    int key;
};

// The size has to grow with each row added: one row too many does not compile. Left and right
// Shift, Control and Alt fall together on the code without a side, and the keypad's navigation
// symbols on the codes of the ordinary navigation keys. No symbol appears twice or lies in one of
// the ranges, so the order of the rows does not matter.
constexpr std::array<SymbolKey, 63> SymbolKeys = {{
    {sym::BackSpace, vk::Back},
    {sym::Tab, vk::Tab},
    {sym::ISO_Left_Tab, vk::Tab},
    {sym::Clear, vk::Clear},
    {sym::Return, vk::Return},
    {sym::KP_Enter, vk::Return},
    {sym::Shift_L, vk::Shift},
    {sym::Shift_R, vk::Shift},
    {sym::Control_L, vk::Control},
    {sym::Control_R, vk::Control},
    {sym::Alt_L, vk::Menu},
    {sym::Alt_R, vk::Menu},
    {sym::Meta_L, vk::Menu},
    {sym::Meta_R, vk::Menu},
    // AltGr: the third level's shift, or the second group's on older maps.
    {sym::ISO_Level3_Shift, vk::RMenu},
    {sym::Mode_switch, vk::RMenu},
    {sym::Pause, vk::Pause},
    {sym::Caps_Lock, vk::Capital},
    {sym::Escape, vk::Escape},
    {sym::space, vk::Space},
    {sym::Prior, vk::Prior},
    {sym::Next, vk::Next},
    {sym::End, vk::End},
    {sym::Home, vk::Home},
    {sym::Left, vk::Left},
    {sym::Up, vk::Up},
    {sym::Right, vk::Right},
    {sym::Down, vk::Down},
    {sym::Print, vk::Snapshot},
    {sym::Insert, vk::Insert},
    {sym::Delete, vk::Delete},
    {sym::Super_L, vk::LWin},
    {sym::Super_R, vk::RWin},
    {sym::Menu, vk::Apps},
    {sym::KP_Multiply, vk::Multiply},
    {sym::KP_Add, vk::Add},
    {sym::KP_Separator, vk::Separator},
    {sym::KP_Subtract, vk::Subtract},
    {sym::KP_Decimal, vk::Decimal},
    {sym::KP_Divide, vk::Divide},
    {sym::KP_Home, vk::Home},
    {sym::KP_End, vk::End},
    {sym::KP_Prior, vk::Prior},
    {sym::KP_Next, vk::Next},
    {sym::KP_Left, vk::Left},
    {sym::KP_Right, vk::Right},
    {sym::KP_Up, vk::Up},
    {sym::KP_Down, vk::Down},
    {sym::KP_Insert, vk::Insert},
    {sym::KP_Delete, vk::Delete},
    {sym::Num_Lock, vk::NumLock},
    {sym::Scroll_Lock, vk::Scroll},
    {sym::semicolon, vk::OemSemicolon},
    {sym::equal, vk::OemPlus},
    {sym::comma, vk::OemComma},
    {sym::minus, vk::OemMinus},
    {sym::period, vk::OemPeriod},
    {sym::slash, vk::OemSlash},
    {sym::grave, vk::OemTilde},
    {sym::bracketleft, vk::OemOpen},
    {sym::backslash, vk::OemBackslash},
    {sym::bracketright, vk::OemClose},
    {sym::apostrophe, vk::OemQuote},
}};

} // namespace

// Tries the five ranges by arithmetic first, then searches the table row by row. The ranges do not
// overlap, so their order is free.
int virtualKeyOfKeysym(std::uint32_t keysym) {
    // Both cases of a letter give the same code: c (0x63) and C (0x43) are both 2 past the start
    // of their range, hence 0x41 + 2 = 0x43.
    if (keysym >= sym::a && keysym <= sym::z)
        return vk::KeyA + static_cast<int>(keysym - sym::a);
    if (keysym >= sym::A && keysym <= sym::Z)
        return vk::KeyA + static_cast<int>(keysym - sym::A);
    if (keysym >= sym::n0 && keysym <= sym::n9)
        return vk::Key0 + static_cast<int>(keysym - sym::n0);
    // Keypad digits keep codes apart from the main row's: 0xFFB5 is 5 past KP_0 and gives 0x65,
    // while the main 5 gives 0x35.
    if (keysym >= sym::KP_0 && keysym <= sym::KP_9)
        return vk::Numpad0 + static_cast<int>(keysym - sym::KP_0);
    // Both runs hold 24 keys, so the last symbol, 0xFFD5, is 23 past F1 and gives 0x70 + 23 =
    // 0x87.
    if (keysym >= sym::F1 && keysym <= sym::F24)
        return vk::F1 + static_cast<int>(keysym - sym::F1);
    for (const SymbolKey& s : SymbolKeys)
        if (s.symbol == keysym)
            return s.key;
    // No range or row yields 0, so virtualKeyOfKey can take it as the sign to try the other
    // symbol.
    return 0;
}

// The symbol actually given comes first, so a keypad key that gives KP_7 is Numpad0 + 7 even where
// its first level is KP_Home. For Shift+1 the exclam (0x21) has no code, and the first level 0x31
// gives 0x31.
int virtualKeyOfKey(std::uint32_t keysym, std::uint32_t firstLevel) {
    if (const int key = virtualKeyOfKeysym(keysym))
        return key;
    return virtualKeyOfKeysym(firstLevel);
}

} // namespace display
