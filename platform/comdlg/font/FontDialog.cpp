// ChooseFontA: the font dialog; see FontDialog.h.
//
// The dialog is built from the layout table below and run by the dialog manager. Its state
// (FontDialogState) starts from the caller's LOGFONT and colour when CF_INITTOLOGFONTSTRUCT asks
// for it, follows the lists and the typed fields, and is written back to the CHOOSEFONTA only on
// OK, after the typed face, style and size were checked. What the user leaves as it was comes
// back as it was given: the face under the caller's name and the size as the caller's height. Each
// list keeps its typed field in step (choosing an item writes the field; typing an existing name
// selects the item) and every change redraws the sample.
#include "platform/comdlg/FontDialog.h"

#include "platform/comdlg/controls/internal/DropList.h"
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/comdlg/font/internal/FontCatalogue.h"
#include "platform/comdlg/font/internal/FontSample.h"
#include "platform/comdlg/font/internal/FontSize.h"
#include "platform/comdlg/internal/DialogLayout.h"
#include "platform/comdlg/internal/ExtendedError.h"
#include "platform/comdlg/internal/StateDialog.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Static.h"
#include "platform/user/Window.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/UiFont.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace comdlg {

namespace {

// The ids from 1101 on let the code reach one control by GetDlgItem. IdLabel restarts at -1 and is
// shared by the three labels over the lists, which no code looks up.
enum : int {
    IdFaceEdit = 1101,
    IdFamilyList,
    IdStyleEdit,
    IdStyleList,
    IdSizeEdit,
    IdSizeList,
    IdEffects,
    IdStrikeOut,
    IdUnderline,
    IdColourLabel,
    IdColourList,
    IdSampleGroup,
    IdSample,
    IdLabel = -1,
};

// In tenths of a point, so 100 is 10 points. It is the starting size when the caller gives neither
// a positive iPointSize nor a non-zero lfHeight.
constexpr int DefaultTenths = 100;
constexpr char Caption[] = "Font";

struct NamedColour {
    const char* name;
    COLORREF colour;
};

// The order here is the order in the drop list. A starting colour that is not in the table gets an
// entry of its own in initialise.
constexpr NamedColour UsualColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Grey", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// Lives on ChooseFontA's stack while the dialog runs and points at the caller's CHOOSEFONTA and at
// a catalogue that lasts until exit. The starting values stay as they were set: the current choice
// is in the controls and is read from them when needed. Once the dialog is up, faceChosen and
// filling are the fields that change.
struct FontDialogState {
    CHOOSEFONTA* cf = nullptr;
    const std::vector<FontFamily>* families = nullptr;
    int dpi = user::BaseDpi;
    // What the dialog starts with.
    std::string face;
    std::string style;
    int weight = FW_NORMAL;
    bool italic = false;
    int tenths = DefaultTenths;
    // What the caller's lfHeight measures, and the height itself: a size left as it was gives
    // that very height back.
    HeightMeasure measure = HeightMeasure::Em;
    // Zero means that the caller gave no height; currentLogFont then works one out from the size.
    LONG height = 0;
    // The user chose a face (from the list or typed, the one it started at included). Until
    // then the face comes back under the caller's name, also where another family draws that
    // name ("Times New Roman").
    bool faceChosen = false;
    bool underline = false;
    bool strikeOut = false;
    COLORREF colour = 0;
    bool filling = false; // the dialog writes its own fields: their changes are not the user's
};

bool has(const FontDialogState& s, DWORD flag) {
    return (s.cf->Flags & flag) != 0;
}

// Text beyond 255 bytes is cut. The buffer starts zeroed, so a field that yields nothing reads as
// an empty string.
std::string itemText(HWND dialog, int id) {
    char buffer[256] = {};
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Writing an edit field raises EN_CHANGE while SetDlgItemTextA is still running, and command would
// take that for typing: it would set faceChosen and refill the lists. The flag makes command pass
// over it. The earlier value is put back rather than false, so a call made while filling is
// already set does not clear it too soon.
void setItemText(HWND dialog, int id, const std::string& text) {
    FontDialogState* s = dialogState<FontDialogState>(dialog);
    const bool was = s->filling;
    s->filling = true;
    SetDlgItemTextA(dialog, id, text.c_str());
    s->filling = was;
}

// The order of the items matters: it is the Tab order, and the mnemonic of a label moves the focus
// to the next control that can take it. A label must therefore stay directly before its field.
// Without CF_EFFECTS the check boxes and the colour list do not exist, so code that reads them has
// to test that flag first.
DialogLayout fontLayout(const FontDialogState& s) {
    const DWORD list = WS_TABSTOP | WS_VSCROLL;
    const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
    DialogLayout layout{Caption, 306, 206, {}};
    auto add = [&](const char* cls, const char* text, int id, DWORD style, short x, short y,
                   short cx, short cy) {
        layout.items.push_back({cls, text, id, style, x, y, cx, cy});
    };
    add(WC_STATICA, "&Font:", IdLabel, SS_LEFT | WS_GROUP, 7, 7, 116, 9);
    add(WC_EDITA, "", IdFaceEdit, edit | WS_GROUP, 7, 17, 116, 13);
    add(ListClassName, "", IdFamilyList, list, 7, 32, 116, 78);
    add(WC_STATICA, "St&yle:", IdLabel, SS_LEFT | WS_GROUP, 129, 7, 76, 9);
    add(WC_EDITA, "", IdStyleEdit, edit | WS_GROUP, 129, 17, 76, 13);
    add(ListClassName, "", IdStyleList, list, 129, 32, 76, 78);
    add(WC_STATICA, "&Size:", IdLabel, SS_LEFT | WS_GROUP, 211, 7, 36, 9);
    add(WC_EDITA, "", IdSizeEdit, edit | WS_GROUP, 211, 17, 36, 13);
    add(ListClassName, "", IdSizeList, list, 211, 32, 36, 78);
    add(WC_BUTTONA, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 253, 17, 46, 14);
    add(WC_BUTTONA, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 253, 35, 46, 14);
    short sampleLeft = 7;
    if (has(s, CF_EFFECTS)) {
        add(WC_BUTTONA, "Effects", IdEffects, BS_GROUPBOX | WS_GROUP, 7, 116, 116, 83);
        add(WC_BUTTONA, "Stri&keout", IdStrikeOut, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 14, 130,
            100, 10);
        add(WC_BUTTONA, "&Underline", IdUnderline, BS_AUTOCHECKBOX | WS_TABSTOP, 14, 145, 100, 10);
        add(WC_STATICA, "&Colour:", IdColourLabel, SS_LEFT | WS_GROUP, 14, 163, 100, 9);
        add(DropListClassName, "", IdColourList, WS_TABSTOP | WS_GROUP, 14, 174, 102, 14);
        sampleLeft = 129;
    }
    // The right edge stays at 299 whatever the left one is: with the effects the box starts at 129
    // and is 170 wide, without them it starts at 7 and is 292 wide. The sample inside keeps 7
    // units from both sides, 156 or 278 wide.
    add(WC_BUTTONA, "Sample", IdSampleGroup, BS_GROUPBOX | WS_GROUP, sampleLeft, 116,
        static_cast<short>(299 - sampleLeft), 83);
    add(FontSampleClassName, "", IdSample, 0, static_cast<short>(sampleLeft + 7), 128,
        static_cast<short>(285 - sampleLeft), 64);
    return layout;
}

// The face name of the choice: the caller's own until the user chooses one, else the family's
// name, else the name as typed.
std::string chosenFace(const FontDialogState& s, const FontFamily* family,
                       const std::string& typed) {
    // An empty starting face leaves no caller's name to keep, so the face field decides even when
    // the user has touched nothing.
    if (!s.faceChosen && !s.face.empty())
        return s.face;
    return family ? family->name : typed;
}

// The LOGFONT of the dialog's current choice (the typed face and style as they are).
LOGFONTA currentLogFont(HWND dialog, const FontDialogState& s, int tenths) {
    // Zeroed first, so the width, escapement and orientation come back as 0, and so do underline
    // and strikeout when CF_EFFECTS is not set.
    LOGFONTA lf{};
    const std::string face = itemText(dialog, IdFaceEdit);
    const FontFamily* family = findFamily(*s.families, face);
    const FontStyle* style = family ? findStyle(*family, itemText(dialog, IdStyleEdit)) : nullptr;
    // Going from pixels to tenths and back can lose the caller's exact height: at 96 dots per
    // inch, 13 pixels are 97.5 tenths, which no whole number holds. While the size equals the
    // starting one, typed again or not, the original height is used instead.
    lf.lfHeight =
        s.height != 0 && tenths == s.tenths ? s.height : heightFromTenths(tenths, s.dpi, s.measure);
    // A style name that the family does not have falls back to the starting weight and slant, not
    // to those of the style selected last.
    lf.lfWeight = style ? style->weight : s.weight;
    lf.lfItalic = static_cast<BYTE>(style ? style->italic : s.italic);
    if (has(s, CF_EFFECTS)) {
        lf.lfUnderline = static_cast<BYTE>(IsDlgButtonChecked(dialog, IdUnderline) == BST_CHECKED);
        lf.lfStrikeOut = static_cast<BYTE>(IsDlgButtonChecked(dialog, IdStrikeOut) == BST_CHECKED);
    }
    lf.lfCharSet = static_cast<BYTE>(has(s, CF_ANSIONLY) ? ANSI_CHARSET : DEFAULT_CHARSET);
    lf.lfOutPrecision = static_cast<BYTE>(OUT_DEFAULT_PRECIS);
    lf.lfClipPrecision = static_cast<BYTE>(CLIP_DEFAULT_PRECIS);
    lf.lfQuality = static_cast<BYTE>(DEFAULT_QUALITY);
    lf.lfPitchAndFamily = static_cast<BYTE>(DEFAULT_PITCH | FF_DONTCARE);
    // Cuts a long family name to LF_FACESIZE - 1 bytes and still ends it with a null. Passing the
    // name through "%s" keeps a percent sign in it literal.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", chosenFace(s, family, face).c_str());
    return lf;
}

// Without CF_EFFECTS there is no colour list to ask, so accept writes back the colour the caller
// passed in.
COLORREF currentColour(HWND dialog, const FontDialogState& s) {
    if (!has(s, CF_EFFECTS))
        return s.colour;
    HWND colours = GetDlgItem(dialog, IdColourList);
    const int selected = listSelection(colours);
    return selected < 0 ? s.colour : static_cast<COLORREF>(listValue(colours, selected));
}

void updateSample(HWND dialog) {
    FontDialogState* s = dialogState<FontDialogState>(dialog);
    int tenths = parseTenths(itemText(dialog, IdSizeEdit).c_str());
    // While the size field is empty or not a number, the sample is drawn at the starting size, so
    // it does not vanish in the middle of typing.
    if (tenths <= 0)
        tenths = s->tenths;
    const LOGFONTA lf = currentLogFont(dialog, *s, tenths);
    // The message is sent, not posted, so the local lf is still there while the sample handles it.
    SendDlgItemMessageA(dialog, IdSample, FSM_SETFONT, currentColour(dialog, *s),
                        reinterpret_cast<LPARAM>(&lf));
}

// Fill the style list with the family's styles, keeping the style nearest to weight/slant.
void fillStyles(HWND dialog, const FontFamily* family, int weight, bool italic) {
    // With no family the list ends up empty and the style field keeps its text.
    HWND styles = GetDlgItem(dialog, IdStyleList);
    listReset(styles);
    if (!family)
        return;
    for (const FontStyle& style : family->styles)
        listAdd(styles, style.name, ItemMark::None, style.weight);
    // A wrong slant costs nearestStyle more than any difference in weight. Asked for 700 italic in
    // a family with 400 italic and 700 upright, it compares 300 with 10000 and takes the 400
    // italic.
    if (const FontStyle* nearest = nearestStyle(*family, weight, italic)) {
        listSelect(styles, listFind(styles, nearest->name));
        setItemText(dialog, IdStyleEdit, nearest->name);
    }
}

// The weight and slant of the style now chosen, for keeping it across a change of family.
void currentWeight(HWND dialog, const FontDialogState& s, int& weight, bool& italic) {
    // The starting values stand unless the face field names a listed family and the style field
    // one of its styles. Both are read from the fields, so the result depends on whether the
    // caller has already changed the face field.
    weight = s.weight;
    italic = s.italic;
    const std::string face = itemText(dialog, IdFaceEdit);
    if (const FontFamily* family = findFamily(*s.families, face))
        if (const FontStyle* style = findStyle(*family, itemText(dialog, IdStyleEdit))) {
            weight = style->weight;
            italic = style->italic;
        }
}

// A limit of zero or less does not bind on its side: with nSizeMin 10 and nSizeMax 0, sizes under
// 10 are left out and there is no upper end. The item's value is in tenths, 120 for "12", which is
// what selectSizeItem compares.
void fillSizes(HWND dialog, const FontDialogState& s) {
    HWND sizes = GetDlgItem(dialog, IdSizeList);
    for (int points : UsualPointSizes) {
        if (has(s, CF_LIMITSIZE) && ((s.cf->nSizeMin > 0 && points < s.cf->nSizeMin) ||
                                     (s.cf->nSizeMax > 0 && points > s.cf->nSizeMax)))
            continue;
        listAdd(sizes, std::to_string(points), ItemMark::None, points * 10);
    }
}

// Matches by value, not by text. A size between the usual ones, such as 10.5 points (105), or a
// field that does not parse finds no item, and listSelect is given -1.
void selectSizeItem(HWND dialog, int tenths) {
    HWND sizes = GetDlgItem(dialog, IdSizeList);
    int found = -1;
    for (int i = 0; i < listCount(sizes) && found < 0; ++i)
        if (listValue(sizes, i) == tenths)
            found = i;
    listSelect(sizes, found);
}

// Fills the lists before looking for items in them, and draws the sample last because updateSample
// reads the finished fields.
void initialise(HWND dialog, FontDialogState& s) {
    HWND families = GetDlgItem(dialog, IdFamilyList);
    for (const FontFamily& family : *s.families)
        listAdd(families, family.name);
    const FontFamily* family = findFamily(*s.families, s.face);
    if (!family && !s.face.empty()) // a face drawn with another: start at the one drawn with
        family = findFamily(*s.families, resolvedFamily(s.face));
    if (!family && !s.families->empty() && s.face.empty()) {
        // No face asked for: the desktop's own sans-serif family where it is listed.
        for (const char* preferred : {"DejaVu Sans", "Liberation Sans", "Noto Sans"})
            if (!family)
                family = findFamily(*s.families, preferred);
        if (!family)
            family = &s.families->front();
    }
    // This may show the family that stands in for the caller's face. setItemText hides the change
    // from command, so faceChosen stays false and chosenFace still returns s.face.
    setItemText(dialog, IdFaceEdit, family ? family->name : s.face);
    if (family) {
        listSelect(families, listFind(families, family->name));
        fillStyles(dialog, family, s.weight, s.italic);
        // A style given by name goes before the one nearest to the weight and slant. It must come
        // after fillStyles, which resets the list and writes the style field itself.
        if (!s.style.empty())
            if (const FontStyle* named = findStyle(*family, s.style)) {
                listSelect(GetDlgItem(dialog, IdStyleList),
                           listFind(GetDlgItem(dialog, IdStyleList), named->name));
                setItemText(dialog, IdStyleEdit, named->name);
            }
    }
    fillSizes(dialog, s);
    char size[16];
    formatTenths(s.tenths, size, sizeof size);
    setItemText(dialog, IdSizeEdit, size);
    selectSizeItem(dialog, s.tenths);

    if (has(s, CF_EFFECTS)) {
        CheckDlgButton(dialog, IdStrikeOut, s.strikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IdUnderline, s.underline ? BST_CHECKED : BST_UNCHECKED);
        HWND colours = GetDlgItem(dialog, IdColourList);
        int chosen = -1;
        for (const NamedColour& c : UsualColours) {
            const int index =
                listAdd(colours, c.name, ItemMark::Swatch, static_cast<LPARAM>(c.colour));
            if (c.colour == s.colour)
                chosen = index;
        }
        // A colour outside the table, such as RGB(1, 2, 3), is added as an entry of its own.
        // Something is then selected from the start, and OK without a new choice returns the same
        // colour.
        if (chosen < 0)
            chosen = listAdd(colours, "Custom", ItemMark::Swatch, static_cast<LPARAM>(s.colour));
        listSelect(colours, chosen);
    }
    updateSample(dialog);
}

// The typed text in a field selects the list item it names (exactly, else the first that
// starts with it, which only scrolls the list there).
void followTyping(HWND dialog, int editId, int listId) {
    HWND list = GetDlgItem(dialog, listId);
    const std::string typed = itemText(dialog, editId);
    const int exact = listFind(list, typed);
    if (exact >= 0) {
        listSelect(list, exact);
        return;
    }
    // Every name starts with the empty text, so an emptied field is kept out of the prefix search
    // and the list stays where it was.
    const int prefix = typed.empty() ? -1 : listFindPrefix(list, typed);
    if (prefix >= 0)
        listSelect(list, prefix);
}

// The focus is set after the message box has closed, and the whole text is selected so that the
// next key typed replaces it.
void complain(HWND dialog, int focusId, const char* text) {
    MessageBoxA(dialog, text, Caption, MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dialog, focusId);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// OK: check the typed fields and write the choice back; false keeps the dialog open.
bool accept(HWND dialog, FontDialogState& s) {
    const std::string face = itemText(dialog, IdFaceEdit);
    const FontFamily* family = findFamily(*s.families, face);
    // An unknown name passes when CF_FORCEFONTEXIST is not set, but an empty one is refused either
    // way.
    if (!family && (has(s, CF_FORCEFONTEXIST) || face.empty())) {
        complain(dialog, IdFaceEdit,
                 "There is no font of that name.\nChoose a font from the list of fonts.");
        return false;
    }
    const std::string styleName = itemText(dialog, IdStyleEdit);
    const FontStyle* style = family ? findStyle(*family, styleName) : nullptr;
    if (family && !style && has(s, CF_FORCEFONTEXIST)) {
        complain(dialog, IdStyleEdit,
                 "This font has no style of that name.\nChoose a style from the list of styles.");
        return false;
    }
    const int tenths = parseTenths(itemText(dialog, IdSizeEdit).c_str());
    if (tenths <= 0) {
        complain(dialog, IdSizeEdit, "The size must be a number of points.");
        return false;
    }
    // The limits are in whole points and the size in tenths, hence the factor of 10: with nSizeMax
    // 12 the bound is 120, so 12.5 points (125) is refused.
    if (has(s, CF_LIMITSIZE) && ((s.cf->nSizeMin > 0 && tenths < s.cf->nSizeMin * 10) ||
                                 (s.cf->nSizeMax > 0 && tenths > s.cf->nSizeMax * 10))) {
        char text[96];
        std::snprintf(text, sizeof text, "The size must be between %d and %d points.",
                      s.cf->nSizeMin, s.cf->nSizeMax);
        complain(dialog, IdSizeEdit, text);
        return false;
    }

    LOGFONTA lf = currentLogFont(dialog, s, tenths);
    // Reached with an unknown style name when CF_FORCEFONTEXIST is not set. The nearest real style
    // takes its place, and the weight, slant, font type and returned style name all follow it.
    // With an unknown family there is no style to take, so the starting weight and slant remain
    // and the style name goes back as typed.
    if (!style && family)
        style = nearestStyle(*family, s.weight, s.italic);
    if (style) {
        lf.lfWeight = style->weight;
        lf.lfItalic = static_cast<BYTE>(style->italic);
    }
    if (s.cf->lpLogFont)
        *s.cf->lpLogFont = lf;
    s.cf->iPointSize = tenths;
    s.cf->rgbColors = currentColour(dialog, s);
    // Bold and italic can be set together; regular is set when neither is. Weight 700 italic gives
    // both, while 600 upright counts as regular because it is under FW_BOLD.
    WORD type = SCREEN_FONTTYPE;
    if (lf.lfWeight >= FW_BOLD)
        type |= BOLD_FONTTYPE;
    if (lf.lfItalic)
        type |= ITALIC_FONTTYPE;
    if (lf.lfWeight < FW_BOLD && !lf.lfItalic)
        type |= REGULAR_FONTTYPE;
    s.cf->nFontType = type;
    // The caller's buffer must have room for LF_FACESIZE bytes, including the closing null; a
    // longer name is cut.
    if (has(s, CF_USESTYLE) && s.cf->lpszStyle)
        std::snprintf(s.cf->lpszStyle, LF_FACESIZE, "%s",
                      style ? style->name.c_str() : styleName.c_str());
    return true;
}

// The list cases write their edit field through setItemText, so the matching edit case does not
// answer in turn. In the list and edit cases updateSample comes last, since it reads what the
// steps before it wrote.
void command(HWND dialog, FontDialogState& s, int id, WORD code) {
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED && accept(dialog, s))
            EndDialog(dialog, IDOK);
        return;
    case IDCANCEL:
        if (code == BN_CLICKED)
            EndDialog(dialog, IDCANCEL);
        return;
    case IdFamilyList:
        if (code == LN_SELCHANGE) {
            s.faceChosen = true;
            int weight = FW_NORMAL;
            bool italic = false;
            // Must run before the face field is overwritten: it looks the style up in the family
            // being left, so that a bold italic choice carries over to the new family.
            currentWeight(dialog, s, weight, italic);
            HWND families = GetDlgItem(dialog, IdFamilyList);
            const std::string name = listText(families, listSelection(families));
            setItemText(dialog, IdFaceEdit, name);
            fillStyles(dialog, findFamily(*s.families, name), weight, italic);
            updateSample(dialog);
        }
        return;
    case IdStyleList:
        if (code == LN_SELCHANGE) {
            HWND styles = GetDlgItem(dialog, IdStyleList);
            setItemText(dialog, IdStyleEdit, listText(styles, listSelection(styles)));
            updateSample(dialog);
        }
        return;
    case IdSizeList:
        if (code == LN_SELCHANGE) {
            HWND sizes = GetDlgItem(dialog, IdSizeList);
            setItemText(dialog, IdSizeEdit, listText(sizes, listSelection(sizes)));
            updateSample(dialog);
        }
        return;
    case IdFaceEdit:
        if (code == EN_CHANGE && !s.filling) {
            s.faceChosen = true;
            followTyping(dialog, IdFaceEdit, IdFamilyList);
            const std::string typed = itemText(dialog, IdFaceEdit);
            // A half-typed name that matches no family leaves the style list and style field as
            // they are.
            if (const FontFamily* family = findFamily(*s.families, typed)) {
                int weight = FW_NORMAL;
                bool italic = false;
                currentWeight(dialog, s, weight, italic);
                // The face field already holds the new name, so currentWeight has looked the old
                // style name up in the new family. If it was found, fillStyles selects that same
                // style, as no two styles of a family share weight and slant, and putting the text
                // back keeps the user's own upper and lower case.
                const std::string keep = itemText(dialog, IdStyleEdit);
                fillStyles(dialog, family, weight, italic);
                if (findStyle(*family, keep))
                    setItemText(dialog, IdStyleEdit, keep);
            }
            updateSample(dialog);
        }
        return;
    case IdStyleEdit:
        if (code == EN_CHANGE && !s.filling) {
            followTyping(dialog, IdStyleEdit, IdStyleList);
            updateSample(dialog);
        }
        return;
    case IdSizeEdit:
        if (code == EN_CHANGE && !s.filling) {
            selectSizeItem(dialog, parseTenths(itemText(dialog, IdSizeEdit).c_str()));
            updateSample(dialog);
        }
        return;
    case IdStrikeOut:
    case IdUnderline:
    case IdColourList:
        updateSample(dialog);
        return;
    default:
        return;
    }
}

} // namespace

} // namespace comdlg

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
    using namespace comdlg;
    setExtendedError(0);
    if (!cf)
        return FALSE;
    // The window classes must be registered before runDialog creates controls of them.
    if (!ensureDropListClass() || !ensureFontSampleClass())
        return FALSE;
    FontDialogState state;
    state.cf = cf;
    // The first call for each setting of CF_ANSIONLY builds its catalogue from fontconfig; later
    // calls reuse it.
    state.families = &fontCatalogue((cf->Flags & CF_ANSIONLY) != 0);
    state.dpi = user::displayDpi();
    // Taken whether or not CF_INITTOLOGFONTSTRUCT is set, and so is a positive iPointSize. A
    // non-zero lfHeight read further down replaces that size.
    state.colour = cf->rgbColors;
    if (cf->iPointSize > 0)
        state.tenths = cf->iPointSize;
    if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
        const LOGFONTA& lf = *cf->lpLogFont;
        // A face name may fill the whole array with no closing null, so the length is bounded.
        state.face = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        state.weight = lf.lfWeight;
        state.italic = lf.lfItalic != 0;
        state.underline = lf.lfUnderline != 0;
        state.strikeOut = lf.lfStrikeOut != 0;
        if (lf.lfHeight != 0) {
            // In a LOGFONT a positive height measures the character cell and a negative one the
            // em. The sign is kept as the measure so that a new size is turned into a height of
            // the same kind.
            state.measure = lf.lfHeight > 0 ? HeightMeasure::Cell : HeightMeasure::Em;
            state.height = lf.lfHeight;
            // Widened before the sign is dropped: the lowest LONG, -2147483648, has no positive
            // counterpart in 32 bits. The result, 2147483648, is then held to INT_MAX.
            const long long pixels = std::llabs(static_cast<long long>(lf.lfHeight));
            state.tenths =
                tenthsFromPixels(static_cast<int>(std::min<long long>(pixels, INT_MAX)), state.dpi);
        }
    }
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle)
        state.style = std::string(cf->lpszStyle, strnlen(cf->lpszStyle, LF_FACESIZE));
    const INT_PTR result =
        runDialog(cf->hwndOwner, fontLayout(state),
                  stateDialogProc<FontDialogState, initialise, command, IdFaceEdit>,
                  reinterpret_cast<LPARAM>(&state));
    // Any result other than IDOK, cancelling included, returns FALSE; accept has then written
    // nothing to the caller's structure.
    return result == IDOK ? TRUE : FALSE;
}
