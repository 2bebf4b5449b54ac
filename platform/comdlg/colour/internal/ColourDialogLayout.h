// What the colour dialog is made of: its controls' identifiers, and its items with their places
// in dialog units, in tab order. The left part (the swatches, "Define Custom Colours >>", OK and
// Cancel) is ClosedWidth wide; the editor of custom colours fills the part to its right, shown
// only once the dialog is opened in full.
#pragma once

#include "platform/kernel/Types.h"

#include <span>

namespace comdlg::colourdlg {

// Identifiers of the dialog's controls (OK and Cancel are IDOK and IDCANCEL).
enum : int {
    BasicLabel = 0x2C0,
    BasicGrid,
    CustomLabel,
    CustomGrid,
    DefineButton,
    Spectrum,
    LightnessBarId,
    Sample,
    SampleLabel,
    HueLabel,
    HueEdit,
    SatLabel,
    SatEdit,
    LumLabel,
    LumEdit,
    RedLabel,
    RedEdit,
    GreenLabel,
    GreenEdit,
    BlueLabel,
    BlueEdit,
    AddButton,
};

// The controls of the editor: from Spectrum to AddButton, shown only when opened in full.
constexpr bool inEditor(int id) {
    return id >= Spectrum && id <= AddButton;
}

struct Item {
    const char* className;
    const char* text;
    int id;
    DWORD style; // added to WS_CHILD | WS_VISIBLE
    short x, y, cx, cy;
};

inline constexpr char Caption[] = "Colour";
inline constexpr char FontFace[] = "sans-serif";
inline constexpr WORD FontPoints = 9;
inline constexpr short ClosedWidth = 150;
inline constexpr short FullWidth = 298;
inline constexpr short Height = 190;

std::span<const Item> items();

} // namespace comdlg::colourdlg
