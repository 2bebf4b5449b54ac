// The colour dialog's items. Every label comes right before its control, so that its mnemonic
// reaches it; the swatch grids, the spectrum and the bar are tab stops of their own.
#include "platform/comdlg/colour/internal/ColourDialogLayout.h"

#include "platform/comdlg/colour/internal/ColourSample.h"
#include "platform/comdlg/colour/internal/ColourSpectrum.h"
#include "platform/comdlg/colour/internal/LightnessBar.h"
#include "platform/comdlg/colour/internal/SwatchGrid.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/Static.h"
#include "platform/user/WindowStyles.h"

namespace comdlg::colourdlg {

namespace {

// WS_GROUP makes each stop a group of its own, so the dialog's arrow keys do not carry the focus
// on to the next control.
constexpr DWORD Tab = WS_TABSTOP | WS_GROUP;
// ES_NUMBER stops typed letters but not pasted ones, so the dialog still has to check what
// GetDlgItemInt returns.
constexpr DWORD Number = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | Tab;
constexpr DWORD Label = SS_LEFT | WS_GROUP;
constexpr DWORD LabelRight = SS_RIGHT | WS_GROUP;

// Rows of the number fields.
constexpr short Row1 = 107;
constexpr short Row2 = 122;
constexpr short Row3 = 137;
// Centres text 8 units high on a field 12 high: in Row1 the label covers 109 to 117 and the field
// 107 to 119.
constexpr short LabelDrop = 2; // a label's text sits this much below its field's top

// Positions are in dialog units, and the order here is also the tab order. A new control needs a
// mnemonic letter that no other item uses. The bar's y and height are only a start:
// alignLightnessBar fits its window to the spectrum's during WM_INITDIALOG.
constexpr Item ItemTable[] = {
    {WC_STATICA, "&Basic colours:", BasicLabel, Label, 7, 7, 136, 8},
    {SwatchGrid::ClassName, "", BasicGrid, Tab, 5, 17, 140, 84},
    {WC_STATICA, "&Custom colours:", CustomLabel, Label, 7, 105, 136, 8},
    {SwatchGrid::ClassName, "", CustomGrid, Tab, 5, 115, 140, 28},
    {WC_BUTTONA, "&Define Custom Colours >>", DefineButton, BS_PUSHBUTTON | Tab, 7, 149, 136, 14},

    {ColourSpectrum::ClassName, "", Spectrum, Tab, 156, 9, 118, 92},
    {LightnessBar::ClassName, "", LightnessBarId, Tab, 277, 9, 16, 92},
    {ColourSample::ClassName, "", Sample, WS_GROUP, 156, Row1, 40, 25},
    {WC_STATICA, "Colour", SampleLabel, SS_CENTER | WS_GROUP, 156, Row3 + LabelDrop, 40, 8},
    {WC_STATICA, "Hu&e:", HueLabel, LabelRight, 198, Row1 + LabelDrop, 22, 8},
    {WC_EDITA, "", HueEdit, Number, 222, Row1, 20, 12},
    {WC_STATICA, "&Sat:", SatLabel, LabelRight, 198, Row2 + LabelDrop, 22, 8},
    {WC_EDITA, "", SatEdit, Number, 222, Row2, 20, 12},
    {WC_STATICA, "&Lum:", LumLabel, LabelRight, 198, Row3 + LabelDrop, 22, 8},
    {WC_EDITA, "", LumEdit, Number, 222, Row3, 20, 12},
    {WC_STATICA, "&Red:", RedLabel, LabelRight, 244, Row1 + LabelDrop, 25, 8},
    {WC_EDITA, "", RedEdit, Number, 271, Row1, 20, 12},
    {WC_STATICA, "&Green:", GreenLabel, LabelRight, 244, Row2 + LabelDrop, 25, 8},
    {WC_EDITA, "", GreenEdit, Number, 271, Row2, 20, 12},
    {WC_STATICA, "Bl&ue:", BlueLabel, LabelRight, 244, Row3 + LabelDrop, 25, 8},
    {WC_EDITA, "", BlueEdit, Number, 271, Row3, 20, 12},
    {WC_BUTTONA, "&Add to Custom Colours", AddButton, BS_PUSHBUTTON | Tab, 156, 169, 135, 14},

    {WC_BUTTONA, "OK", IDOK, BS_DEFPUSHBUTTON | Tab, 7, 169, 66, 14},
    {WC_BUTTONA, "Cancel", IDCANCEL, BS_PUSHBUTTON | Tab, 77, 169, 66, 14},
};

} // namespace

// The span views a table of static lifetime, so it stays valid. It is walked once to build the
// template and again whenever the editor is shown or hidden.
std::span<const Item> items() {
    return ItemTable;
}

} // namespace comdlg::colourdlg
