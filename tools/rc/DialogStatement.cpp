// DIALOGEX statements into extended dialog templates (DLGTEMPLATEEX):
//   WORD 1, WORD 0xFFFF, DWORD help id, DWORD extended style, DWORD style, WORD item count,
//   short x, y, cx, cy, menu, class (each 0, 0xFFFF + ordinal, or a UTF-16 string), title;
//   with DS_SETFONT: WORD point size, WORD weight, BYTE italic, BYTE charset, UTF-16 face;
// then each item on a DWORD boundary:
//   DWORD help id, DWORD extended style, DWORD style, short x, y, cx, cy, DWORD id,
//   class (0xFFFF + ordinal for the predefined classes, else a string), title (string or
//   0xFFFF + ordinal), WORD count of creation data (always 0 here).
#include "tools/rc/ByteWriter.h"
#include "tools/rc/Parser.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace rc {

namespace {

// Window style bits, combined by OR into the style DWORD of the dialog or of a control.
// StyleCaption contains StyleBorder's bit, so a caption brings the border with it.
constexpr std::uint32_t StyleChild = 0x40000000;
constexpr std::uint32_t StyleVisible = 0x10000000;
constexpr std::uint32_t StyleTabStop = 0x00010000;
constexpr std::uint32_t StyleGroup = 0x00020000;
constexpr std::uint32_t StyleBorder = 0x00800000;
constexpr std::uint32_t StyleCaption = 0x00C00000;
constexpr std::uint32_t StylePopup = 0x80000000;
constexpr std::uint32_t StyleSysMenu = 0x00080000;
// Announces the font fields after the title. A reader of the template relies on this bit to find
// where the header ends, so bit and fields must go together.
constexpr std::uint32_t DialogSetFont = 0x40;

// Ordinals the template format reserves for the predefined window classes; they are written after
// a 0xFFFF word in place of a class name.
constexpr std::uint16_t ClassButton = 0x80;
constexpr std::uint16_t ClassEdit = 0x81;
constexpr std::uint16_t ClassStatic = 0x82;
constexpr std::uint16_t ClassListBox = 0x83;
constexpr std::uint16_t ClassScrollBar = 0x84;
constexpr std::uint16_t ClassComboBox = 0x85;

// The control statements with a fixed class: their default style (besides WS_CHILD and
// WS_VISIBLE), to which a style given in the statement is added.
struct ControlKind {
    std::string_view keyword;
    std::uint16_t classOrdinal;
    std::uint32_t style;
    // False when the statement starts directly with the identifier, as EDITTEXT does; the item's
    // title then stays empty.
    bool hasText;
};
// Keywords are in upper case because the parser upper-cases the statement's word before comparing.
// The style here is joined with child and visible: DEFPUSHBUTTON becomes 0x50000000 | 0x00010000 |
// 0x1 = 0x50010001.
constexpr auto ControlKinds = std::to_array<ControlKind>({
    {"LTEXT", ClassStatic, 0x0 | StyleGroup, true},
    {"RTEXT", ClassStatic, 0x2 | StyleGroup, true},
    {"CTEXT", ClassStatic, 0x1 | StyleGroup, true},
    {"PUSHBUTTON", ClassButton, 0x0 | StyleTabStop, true},
    {"DEFPUSHBUTTON", ClassButton, 0x1 | StyleTabStop, true},
    {"GROUPBOX", ClassButton, 0x7, true},
    {"CHECKBOX", ClassButton, 0x2 | StyleTabStop, true},
    {"AUTOCHECKBOX", ClassButton, 0x3 | StyleTabStop, true},
    {"RADIOBUTTON", ClassButton, 0x4, true},
    {"AUTORADIOBUTTON", ClassButton, 0x9, true},
    {"EDITTEXT", ClassEdit, 0x0 | StyleBorder | StyleTabStop, false},
});

struct ClassName {
    std::string_view name;
    std::uint16_t ordinal;
};
constexpr auto PredefinedClasses = std::to_array<ClassName>({
    {"BUTTON", ClassButton},
    {"EDIT", ClassEdit},
    {"STATIC", ClassStatic},
    {"LISTBOX", ClassListBox},
    {"SCROLLBAR", ClassScrollBar},
    {"COMBOBOX", ClassComboBox},
});

// Matches without regard to ASCII case, so "Button" gives 0x80. The name is taken by value because
// it is upper-cased in place; the caller's spelling survives for a class that is not predefined
// and has to be written as a string.
std::optional<std::uint16_t> predefinedClass(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const ClassName& c : PredefinedClasses)
        if (c.name == name)
            return c.ordinal;
    return std::nullopt;
}

// A name-or-ordinal field: a string, or 0xFFFF and the number.
struct NameOrOrdinal {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string text;
    // Ordinal 0x80 comes out as the bytes FF FF 80 00. An empty text is just its terminating zero
    // word, which is how a control without a title is stored.
    void write(ByteWriter& out) const {
        if (isOrdinal) {
            out.word(0xFFFF);
            out.word(ordinal);
        } else {
            out.utf16(text);
        }
    }
};

// One control as read from the script. Items are collected before anything is written, because
// their count stands in the header ahead of the first of them.
struct Item {
    std::uint32_t helpId = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
};

} // namespace

// name DIALOGEX x, y, cx, cy [, help id]  then STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS
// statements, then BEGIN controls END.
void Parser::dialog(const ResourceId& name, const SourcePlace& place) {
    skipMemoryOptions();
    std::int32_t rect[4];
    for (int i = 0; i < 4; ++i) {
        if (i)
            expectPunct(",", "between the dialog's coordinates");
        rect[i] = static_cast<std::int32_t>(expression());
    }
    std::uint32_t helpId = 0;
    if (acceptPunct(","))
        helpId = expression();

    // The style of a dialog without a STYLE statement: 0x80880000, a popup with a border and a
    // system menu.
    std::uint32_t style = StylePopup | StyleBorder | StyleSysMenu;
    std::uint32_t exStyle = 0;
    std::u16string caption;
    NameOrOrdinal menuName;
    NameOrOrdinal className;
    bool hasFont = false;
    std::uint16_t pointSize = 0, weight = 0;
    // Charset 1 is the default charset; it stays when FONT names only the size and the face.
    std::uint8_t italic = 0, charset = 1;
    std::u16string face;
    auto text = [&](const char* what) {
        const Token& t = peek();
        std::u16string s;
        if (!utf8ToUtf16(expectString(what), s))
            fail(t, "text is not UTF-8");
        return s;
    };
    // Takes exactly one token. A number becomes an ordinal, while a quoted string and a bare
    // identifier are both taken as a name, with their case unchanged.
    auto nameOrOrdinal = [&](const char* what) {
        NameOrOrdinal n;
        const Token& t = peek();
        if (t.kind == TokenKind::Number) {
            n.isOrdinal = true;
            n.ordinal = static_cast<std::uint16_t>(next().number);
        } else if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier) {
            if (!utf8ToUtf16(next().text, n.text))
                fail(t, "name is not UTF-8");
        } else {
            fail(t, std::string("expected ") + what);
        }
        return n;
    };
    // The first token that is none of these words ends the loop without being consumed, so that
    // expectBegin() can check it.
    for (;;) {
        const Token& t = peek();
        if (isWord(t, "STYLE")) {
            next();
            // Replaces the default style as a whole: popup, border and system menu bits that the
            // expression does not give are gone.
            style = expression();
        } else if (isWord(t, "EXSTYLE")) {
            next();
            exStyle = expression();
        } else if (isWord(t, "CAPTION")) {
            next();
            caption = text("for the caption");
            // A caption text needs a title bar to appear in. With the default style the result is
            // 0x80C80000.
            style |= StyleCaption;
        } else if (isWord(t, "FONT")) {
            next();
            pointSize = static_cast<std::uint16_t>(expression());
            expectPunct(",", "after the point size");
            face = text("naming the font");
            if (acceptPunct(","))
                weight = static_cast<std::uint16_t>(expression());
            if (acceptPunct(","))
                italic = static_cast<std::uint8_t>(expression());
            if (acceptPunct(","))
                charset = static_cast<std::uint8_t>(expression());
            hasFont = true;
        } else if (isWord(t, "MENU")) {
            next();
            menuName = nameOrOrdinal("a menu name");
        } else if (isWord(t, "CLASS")) {
            next();
            className = nameOrOrdinal("a class name");
        } else if (isWord(t, "LANGUAGE")) {
            fail(t, "LANGUAGE inside a dialog is not supported: put it before the dialog");
        } else {
            break;
        }
    }
    // Set after the loop, so that a STYLE statement following FONT cannot wipe the bit out again.
    if (hasFont)
        style |= DialogSetFont;
    expectBegin("to open the dialog's controls");

    std::vector<Item> items;
    while (!atEnd()) {
        const Token keyword = next();
        if (keyword.kind != TokenKind::Identifier)
            fail(keyword, "expected a control statement, not '" + keyword.text + "'");
        // Upper-cased for the comparisons only; error messages quote the keyword as the script
        // spells it.
        std::string word = keyword.text;
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Item item;
        const std::uint32_t base = StyleChild | StyleVisible;
        // Reads ", x, y, cx, cy", including the leading comma. With sizeOptional, a missing comma
        // after y leaves cx and cy at 0, but once cx is given cy must follow.
        auto coordinates = [&](bool sizeOptional) {
            std::int32_t* fields[] = {&item.x, &item.y, &item.cx, &item.cy};
            for (int i = 0; i < 4; ++i) {
                if (i == 2 && sizeOptional && !isPunct(peek(), ","))
                    return;
                expectPunct(",", "before the control's coordinates");
                *fields[i] = static_cast<std::int32_t>(expression());
            }
        };
        // The optional tail shared by ICON and the fixed-class controls: style, extended style,
        // help id, in that order. The default style is stored first, so it holds when no style
        // follows, and is also handed to styleExpression() as the starting value.
        auto trailing = [&](std::uint32_t defaultStyle) {
            item.style = defaultStyle;
            if (acceptPunct(","))
                item.style = styleExpression(defaultStyle);
            if (acceptPunct(","))
                item.exStyle = expression();
            if (acceptPunct(","))
                item.helpId = expression();
        };
        if (word == "CONTROL") {
            // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
            item.title = nameOrOrdinal("the control's text");
            expectPunct(",", "before the control's identifier");
            item.id = expression();
            expectPunct(",", "before the control's class");
            const Token classToken = next();
            if (classToken.kind != TokenKind::String && classToken.kind != TokenKind::Identifier)
                fail(classToken, "expected the control's class");
            // A predefined class is stored as its ordinal even when the script quotes the name;
            // another name is kept as a string.
            if (auto ordinal = predefinedClass(classToken.text)) {
                item.windowClass.isOrdinal = true;
                item.windowClass.ordinal = *ordinal;
            } else if (!utf8ToUtf16(classToken.text, item.windowClass.text)) {
                fail(classToken, "class name is not UTF-8");
            }
            expectPunct(",", "before the control's style");
            // CONTROL has its style ahead of the coordinates, so trailing() does not fit and the
            // last two options are read here. Only child and visible are supplied: a CONTROL of
            // class BUTTON gets no tab stop unless the script asks for it.
            item.style = styleExpression(base);
            coordinates(false);
            if (acceptPunct(","))
                item.exStyle = expression();
            if (acceptPunct(","))
                item.helpId = expression();
        } else if (word == "ICON") {
            // ICON icon, id, x, y [, cx, cy [, style [, exstyle]]]
            NameOrOrdinal icon = nameOrOrdinal("the icon's name or number");
            // Icon names are upper-cased, since resource names are matched in upper case. Only
            // ASCII letters change; other units and ordinals pass through untouched.
            if (!icon.isOrdinal) {
                for (char16_t& c : icon.text)
                    if (c < 0x80)
                        c = static_cast<char16_t>(std::toupper(static_cast<int>(c)));
            }
            item.title = icon;
            expectPunct(",", "before the control's identifier");
            item.id = expression();
            // An icon is a static control whose title names the icon resource. The 0x3 added to
            // the style below is the static control's icon type, giving 0x50000003 by default.
            item.windowClass = {true, ClassStatic, {}};
            coordinates(true);
            trailing(base | 0x3);
        } else {
            const ControlKind* kind = nullptr;
            for (const ControlKind& k : ControlKinds)
                if (k.keyword == word)
                    kind = &k;
            if (!kind)
                fail(keyword, "unknown control statement '" + keyword.text + "'");
            item.windowClass = {true, kind->classOrdinal, {}};
            if (kind->hasText) {
                item.title = nameOrOrdinal("the control's text");
                expectPunct(",", "before the control's identifier");
            }
            item.id = expression();
            coordinates(false);
            trailing(base | kind->style);
        }
        items.push_back(std::move(item));
    }
    // The header stores the count in a WORD; 65536 items would be written as 0.
    if (items.size() > 0xFFFF)
        fail(peek(), "too many controls");

    ByteWriter out;
    out.word(1);
    out.word(0xFFFF);
    out.dword(helpId);
    out.dword(exStyle);
    out.dword(style);
    out.word(static_cast<std::uint16_t>(items.size()));
    // Keeps the low 16 bits, which preserves small negative coordinates: -1 is written as 0xFFFF
    // and read back as a short of -1.
    for (std::int32_t v : rect)
        out.word(static_cast<std::uint16_t>(v));
    if (menuName.isOrdinal || !menuName.text.empty())
        menuName.write(out);
    else
        out.word(0);
    if (className.isOrdinal || !className.text.empty())
        className.write(out);
    else
        out.word(0);
    out.utf16(caption);
    // Tests the style bit and not hasFont: a STYLE that sets 0x40 without a FONT statement still
    // gets the fields the bit promises, with size 0 and an empty face.
    if (style & DialogSetFont) {
        out.word(pointSize);
        out.word(weight);
        out.byte(italic);
        out.byte(charset);
        out.utf16(face);
    }
    for (const Item& item : items) {
        // Strings leave the image at any even offset. A header without menu, class or font takes
        // 32 bytes with an empty caption; the caption "A" makes it 34, and two zero bytes bring
        // the first item to 36.
        out.alignDword();
        out.dword(item.helpId);
        out.dword(item.exStyle);
        out.dword(item.style);
        out.word(static_cast<std::uint16_t>(item.x));
        out.word(static_cast<std::uint16_t>(item.y));
        out.word(static_cast<std::uint16_t>(item.cx));
        out.word(static_cast<std::uint16_t>(item.cy));
        out.dword(item.id);
        item.windowClass.write(out);
        item.title.write(out);
        out.word(0); // no creation data
    }
    // take() moves the bytes out of the writer, so this has to remain its last use.
    add(makeResource(TypeDialog, name, out.take(), place));
}

} // namespace rc
