// ChooseColorA: the colour dialog, built at run time from the items of ColourDialogLayout and
// run modal to its owner. One ColourDialog object holds a run's state: the colour being chosen
// both as RGB and as HSL (each the truth while the user edits it, the other derived, so that a
// lightness of 0 keeps its hue), the custom colours of this run, and whether it is open in full.
// Every change goes through setRgb or setHsl and then showColour, which brings each view but the
// one the change came from in step; Fields written by the dialog itself tell it nothing back.
#include "platform/comdlg/ColorDialog.h"

#include "platform/comdlg/colour/internal/BasicColours.h"
#include "platform/comdlg/colour/internal/ColourDialogLayout.h"
#include "platform/comdlg/colour/internal/ColourSample.h"
#include "platform/comdlg/colour/internal/ColourSpectrum.h"
#include "platform/comdlg/colour/internal/HslColour.h"
#include "platform/comdlg/colour/internal/LightnessBar.h"
#include "platform/comdlg/colour/internal/SwatchGrid.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"

#include <algorithm>
#include <array>

namespace comdlg {

namespace {

using namespace colourdlg;

constexpr int CustomCount = 16;
constexpr COLORREF BlankCustom = RGB(255, 255, 255);
constexpr int FieldDigits = 3;
using CustomColours = std::array<COLORREF, CustomCount>;

// The custom colours as the last accepted run left them, for runs that bring none of their own,
// and the slot "Add to Custom Colours" fills next.
struct RunMemory {
    CustomColours colours;
    int nextSlot = 0;
};

RunMemory& runMemory() {
    static RunMemory memory = [] {
        RunMemory m;
        m.colours.fill(BlankCustom);
        return m;
    }();
    return memory;
}

// The number Fields: which part of the colour each one shows, and its largest value.
enum class Part { Hue, Sat, Lum, Red, Green, Blue };
struct Field {
    int id;
    Part part;
    int top;
};
constexpr Field Fields[] = {
    {HueEdit, Part::Hue, HslMax}, {SatEdit, Part::Sat, HslMax},  {LumEdit, Part::Lum, HslMax},
    {RedEdit, Part::Red, 255},    {GreenEdit, Part::Green, 255}, {BlueEdit, Part::Blue, 255},
};

bool isHslPart(Part p) {
    return p == Part::Hue || p == Part::Sat || p == Part::Lum;
}

class ColourDialog {
public:
    explicit ColourDialog(CHOOSECOLORA& cc);
    bool run();

private:
    enum class From { Start, BasicGrid, CustomGrid, Spectrum, Bar, HslFields, RgbFields };

    static INT_PTR proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR initDialog(HWND dialog);
    void command(int id, WORD code);

    void setRgb(COLORREF rgb, From from);
    void setHsl(Hsl hsl, From from);
    void showColour(From from);
    void fieldChanged(const Field& field);
    void pickedSwatch(int gridId);
    void addToCustom();

    void alignLightnessBar();
    void showEditor(bool open);
    void placeDialog(bool centre);
    void finish(bool accepted);

    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    SwatchGrid* grid(int id) const { return SwatchGrid::of(item(id)); }

    CHOOSECOLORA& m_cc;
    HWND m_dialog = nullptr;
    COLORREF m_rgb = 0;
    Hsl m_hsl;
    CustomColours m_custom{};
    int m_nextSlot = 0;
    int m_customTarget = SwatchGrid::None; // the custom swatch last picked: where Add puts it
    bool m_open = false;
    int m_quiet = 0; // > 0 while the dialog writes its own Fields
};

ColourDialog::ColourDialog(CHOOSECOLORA& cc) : m_cc(cc) {
    const RunMemory& memory = runMemory();
    m_custom = memory.colours;
    m_nextSlot = memory.nextSlot;
    if (cc.lpCustColors)
        std::copy_n(cc.lpCustColors, CustomCount, m_custom.begin());
    m_rgb = (cc.Flags & CC_RGBINIT) ? cc.rgbResult & 0x00FFFFFF : RGB(0, 0, 0);
    m_hsl = rgbToHsl(m_rgb);
    m_open = (cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN);
}

bool ColourDialog::run() {
    if (!SwatchGrid::ensureClass() || !ColourSpectrum::ensureClass() ||
        !LightnessBar::ensureClass() || !ColourSample::ensureClass())
        return false;
    user::DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0,
                                        FullWidth, Height, Caption);
    builder.font(FontPoints, FontFace);
    for (const Item& i : items())
        builder.item(i.className, i.text, static_cast<DWORD>(i.id), i.style, i.x, i.y, i.cx, i.cy);
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, builder.get(), m_cc.hwndOwner, proc,
                                                   reinterpret_cast<LPARAM>(this));
    return result == IDOK;
}

INT_PTR ColourDialog::proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<ColourDialog*>(lParam)->initDialog(dialog);
    }
    auto* self = reinterpret_cast<ColourDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self)
        return FALSE;
    if (message == WM_COMMAND) {
        self->command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR ColourDialog::initDialog(HWND dialog) {
    m_dialog = dialog;
    const auto& basic = basicColours();
    grid(BasicGrid)->setColours(basic);
    grid(CustomGrid)->setColours(m_custom);
    for (const Field& f : Fields)
        SendMessageA(item(f.id), EM_LIMITTEXT, FieldDigits, 0);
    alignLightnessBar();

    // The start colour's swatch, if it has one, is the chosen one and gets the focus.
    HWND focus = item(BasicGrid);
    if (const int i = grid(BasicGrid)->find(m_rgb); i != SwatchGrid::None) {
        grid(BasicGrid)->select(i);
    } else if (const int c = grid(CustomGrid)->find(m_rgb); c != SwatchGrid::None) {
        grid(CustomGrid)->select(c);
        focus = item(CustomGrid);
    }
    showColour(From::Start);

    if (m_cc.Flags & CC_PREVENTFULLOPEN)
        EnableWindow(item(DefineButton), FALSE);
    showEditor(m_open);
    placeDialog(true);
    SetFocus(focus);
    return FALSE; // the focus is set
}

void ColourDialog::command(int id, WORD code) {
    if (m_quiet > 0)
        return;
    for (const Field& f : Fields)
        if (f.id == id) {
            if (code == EN_CHANGE)
                fieldChanged(f);
            else if (code == EN_KILLFOCUS)
                showColour(From::Start); // a field left empty shows the colour again
            return;
        }
    switch (id) {
    case IDOK:
        finish(true);
        break;
    case IDCANCEL:
        finish(false);
        break;
    case DefineButton:
        if (code == BN_CLICKED && !m_open && !(m_cc.Flags & CC_PREVENTFULLOPEN)) {
            showEditor(true);
            placeDialog(false);
        }
        break;
    case AddButton:
        if (code == BN_CLICKED)
            addToCustom();
        break;
    case BasicGrid:
    case CustomGrid:
        if (code == SwatchGrid::Picked)
            pickedSwatch(id);
        break;
    case Spectrum:
        if (code == ColourSpectrum::Changed) {
            const ColourSpectrum* s = ColourSpectrum::of(item(Spectrum));
            setHsl(Hsl{s->hue(), s->sat(), m_hsl.lum}, From::Spectrum);
        }
        break;
    case LightnessBarId:
        if (code == LightnessBar::Changed)
            setHsl(Hsl{m_hsl.hue, m_hsl.sat, LightnessBar::of(item(LightnessBarId))->lum()},
                   From::Bar);
        break;
    default:
        break;
    }
}

void ColourDialog::setRgb(COLORREF rgb, From from) {
    m_rgb = rgb;
    m_hsl = rgbToHsl(rgb);
    showColour(from);
}

void ColourDialog::setHsl(Hsl hsl, From from) {
    m_hsl = hsl;
    m_rgb = hslToRgb(hsl);
    showColour(from);
}

void ColourDialog::showColour(From from) {
    ++m_quiet;
    if (from != From::HslFields) {
        SetDlgItemInt(m_dialog, HueEdit, static_cast<UINT>(m_hsl.hue), FALSE);
        SetDlgItemInt(m_dialog, SatEdit, static_cast<UINT>(m_hsl.sat), FALSE);
        SetDlgItemInt(m_dialog, LumEdit, static_cast<UINT>(m_hsl.lum), FALSE);
    }
    if (from != From::RgbFields) {
        SetDlgItemInt(m_dialog, RedEdit, GetRValue(m_rgb), FALSE);
        SetDlgItemInt(m_dialog, GreenEdit, GetGValue(m_rgb), FALSE);
        SetDlgItemInt(m_dialog, BlueEdit, GetBValue(m_rgb), FALSE);
    }
    ColourSpectrum::of(item(Spectrum))->setHueSat(m_hsl.hue, m_hsl.sat);
    LightnessBar::of(item(LightnessBarId))->setColour(m_hsl.hue, m_hsl.sat, m_hsl.lum);
    ColourSample::of(item(Sample))->setColour(m_rgb);
    // A swatch stays outlined only while it is the colour being chosen.
    for (int id : {BasicGrid, CustomGrid}) {
        SwatchGrid* g = grid(id);
        if (g->selected() != SwatchGrid::None &&
            g->colours()[static_cast<std::size_t>(g->selected())] != m_rgb)
            g->select(SwatchGrid::None);
    }
    --m_quiet;
}

void ColourDialog::fieldChanged(const Field& field) {
    BOOL isNumber = FALSE;
    const UINT typed = GetDlgItemInt(m_dialog, field.id, &isNumber, FALSE);
    if (!isNumber)
        return; // empty for now: the user is still typing
    const int value = static_cast<int>(std::min<UINT>(typed, static_cast<UINT>(field.top)));
    if (static_cast<UINT>(value) != typed) {
        ++m_quiet;
        SetDlgItemInt(m_dialog, field.id, static_cast<UINT>(value), FALSE);
        SendMessageA(item(field.id), EM_SETSEL, FieldDigits, FieldDigits);
        --m_quiet;
    }
    if (isHslPart(field.part)) {
        Hsl hsl = m_hsl;
        (field.part == Part::Hue ? hsl.hue : field.part == Part::Sat ? hsl.sat : hsl.lum) = value;
        setHsl(hsl, From::HslFields);
    } else {
        BYTE r = GetRValue(m_rgb);
        BYTE g = GetGValue(m_rgb);
        BYTE b = GetBValue(m_rgb);
        (field.part == Part::Red     ? r
         : field.part == Part::Green ? g
                                     : b) = static_cast<BYTE>(value);
        setRgb(RGB(r, g, b), From::RgbFields);
    }
}

void ColourDialog::pickedSwatch(int gridId) {
    SwatchGrid* picked = grid(gridId);
    const int index = picked->selected();
    if (index == SwatchGrid::None)
        return;
    grid(gridId == BasicGrid ? CustomGrid : BasicGrid)->select(SwatchGrid::None);
    m_customTarget = gridId == CustomGrid ? index : SwatchGrid::None;
    setRgb(picked->colours()[static_cast<std::size_t>(index)],
           gridId == BasicGrid ? From::BasicGrid : From::CustomGrid);
}

void ColourDialog::addToCustom() {
    const int slot = m_customTarget != SwatchGrid::None ? m_customTarget : m_nextSlot;
    m_custom[static_cast<std::size_t>(slot)] = m_rgb;
    SwatchGrid* custom = grid(CustomGrid);
    custom->setColour(slot, m_rgb);
    grid(BasicGrid)->select(SwatchGrid::None);
    custom->select(slot);
    m_nextSlot = (slot + 1) % CustomCount;
    m_customTarget = SwatchGrid::None;
}

// The bar's pointer reaches above and below the bar: its window is made that much taller than
// the spectrum, so that the bar's ends meet the spectrum's at any DPI.
void ColourDialog::alignLightnessBar() {
    RECT spectrum{};
    RECT bar{};
    GetWindowRect(item(Spectrum), &spectrum);
    GetWindowRect(item(LightnessBarId), &bar);
    POINT topLeft{bar.left, spectrum.top};
    ScreenToClient(m_dialog, &topLeft);
    const int margin = LightnessBar::verticalMargin();
    MoveWindow(item(LightnessBarId), topLeft.x, topLeft.y - margin, bar.right - bar.left,
               spectrum.bottom - spectrum.top + 2 * margin, FALSE);
}

void ColourDialog::showEditor(bool open) {
    m_open = open;
    for (const Item& i : items())
        if (inEditor(i.id)) {
            EnableWindow(item(i.id), open);
            ShowWindow(item(i.id), open ? SW_SHOW : SW_HIDE);
        }
    if (open && GetFocus() == item(DefineButton))
        SendMessageA(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(Spectrum)), TRUE);
    EnableWindow(item(DefineButton), !open && !(m_cc.Flags & CC_PREVENTFULLOPEN));

    RECT wanted{0, 0, open ? FullWidth : ClosedWidth, Height};
    MapDialogRect(m_dialog, &wanted);
    RECT window{};
    RECT client{};
    GetWindowRect(m_dialog, &window);
    GetClientRect(m_dialog, &client);
    const int width = window.right - window.left + (wanted.right - client.right);
    const int height = window.bottom - window.top + (wanted.bottom - client.bottom);
    SetWindowPos(m_dialog, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centred on the owner (on the work area without one) at the start, where it is once opened in
// full; kept inside the work area either way.
void ColourDialog::placeDialog(bool centre) {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT around = area;
    if (m_cc.hwndOwner)
        GetWindowRect(m_cc.hwndOwner, &around);
    RECT window{};
    GetWindowRect(m_dialog, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = centre ? (around.left + around.right - width) / 2 : window.left;
    int y = centre ? (around.top + around.bottom - height) / 2 : window.top;
    x = std::max<int>(area.left, std::min<int>(x, area.right - width));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
    SetWindowPos(m_dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ColourDialog::finish(bool accepted) {
    if (accepted) {
        m_cc.rgbResult = m_rgb;
        if (m_cc.lpCustColors)
            std::copy(m_custom.begin(), m_custom.end(), m_cc.lpCustColors);
        runMemory().colours = m_custom;
        runMemory().nextSlot = m_nextSlot;
    }
    EndDialog(m_dialog, accepted ? IDOK : IDCANCEL);
}

} // namespace

} // namespace comdlg

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORA))
        return FALSE;
    comdlg::ColourDialog dialog(*cc);
    return dialog.run() ? TRUE : FALSE;
}
