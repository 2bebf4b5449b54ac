/*
 * Parses the token stream by recursive descent and turns each statement into the binary form of
 * its resource. parse() is the main loop: it picks a method by the statement's keyword, and icon
 * and menu build their bytes and pass them to add(), which sets the language and refuses
 * duplicates. Expressions are worked out to 32-bit values while they are read. Strings are
 * different: stringTable only collects them in m_strings, and buildStringTables packs them once
 * the input has ended. m_at, the position shared by all methods, only moves forward, and
 * m_language holds from a LANGUAGE statement until the next one.
 */
#include "tools/rc/Parser.h"

#include "tools/rc/ByteWriter.h"
#include "tools/rc/Constants.h"
#include "tools/rc/IconFile.h"

#include <algorithm>
#include <cctype>

namespace rc {

namespace {

constexpr std::uint16_t MenuPopup = 0x0010;
constexpr std::uint16_t MenuEnd = 0x0080;
constexpr std::uint16_t MenuGrayed = 0x0001;
constexpr std::uint16_t MenuInactive = 0x0002;
constexpr std::uint16_t MenuChecked = 0x0008;
constexpr std::uint16_t MenuBarBreak = 0x0020;
constexpr std::uint16_t MenuBreak = 0x0040;
constexpr std::uint16_t MenuHelp = 0x4000;
constexpr std::uint16_t MenuSeparator = 0x0800;
// The menu's own items are at depth 0, so popups may nest eight levels below them.
constexpr int MaxMenuDepth = 8;
constexpr std::uint32_t StringsPerBlock = 16;

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

Parser::Parser(std::vector<Token> tokens, std::string scriptDirectory)
    : m_tokens(std::move(tokens)), m_scriptDirectory(std::move(scriptDirectory)) {}

// Looking past the end gives the last token, the End token that Lexer::run appends. The list must
// therefore not be empty, or size() - 1 would wrap.
const Token& Parser::peek(std::size_t ahead) const {
    return m_tokens[std::min(m_at + ahead, m_tokens.size() - 1)];
}

// Never steps past End, so calling it again there is harmless. The token list doesn't change while
// parsing, so references from peek() and next() stay valid as m_at moves on.
const Token& Parser::next() {
    const Token& t = peek();
    if (t.kind != TokenKind::End)
        ++m_at;
    return t;
}

// Only the token is folded to upper case, so word must be passed in capitals. This is what makes
// keywords case-insensitive.
bool Parser::isWord(const Token& t, const char* word) const {
    return t.kind == TokenKind::Identifier && upper(t.text) == word;
}

bool Parser::isPunct(const Token& t, const char* p) const {
    return t.kind == TokenKind::Punct && t.text == p;
}

bool Parser::acceptPunct(const char* p) {
    if (!isPunct(peek(), p))
        return false;
    next();
    return true;
}

void Parser::expectPunct(const char* p, const char* what) {
    if (!acceptPunct(p))
        fail(peek(), std::string("expected '") + p + "' " + what);
}

void Parser::expectBegin(const char* what) {
    if (isWord(peek(), "BEGIN") || isPunct(peek(), "{")) {
        next();
        return;
    }
    fail(peek(), std::string("expected BEGIN ") + what);
}

// Consumes the closing END or brace when it finds one, so "while (!atEnd())" leaves the position
// after the block. At the end of the file it fails rather than returning false, which keeps those
// loops from running forever.
bool Parser::atEnd() {
    if (isWord(peek(), "END") || isPunct(peek(), "}")) {
        next();
        return true;
    }
    if (peek().kind == TokenKind::End)
        fail(peek(), "missing END");
    return false;
}

std::string Parser::expectString(const char* what) {
    if (peek().kind != TokenKind::String)
        fail(peek(), std::string("expected a string ") + what);
    return next().text;
}

// Throws in every case, so code after a call to it can rely on the tested condition.
void Parser::fail(const Token& at, const std::string& message) const {
    throw CompileError(at.place, message);
}

// ---- expressions ----

bool Parser::startsExpression(const Token& t) const {
    return t.kind == TokenKind::Number || t.kind == TokenKind::Identifier || isPunct(t, "(") ||
           isPunct(t, "-") || isPunct(t, "~");
}

std::uint32_t Parser::expression() {
    return styleExpression(0);
}

// Starts from base and applies the terms from left to right, where NOT clears bits and a plain
// term sets them. With base 0x50000000, "NOT 0x10000000 | 3" gives 0x40000003. At least one term
// is required. The methods below follow in order of binding strength: & binds tighter than |, then
// + and -, then * and /, then the signs.
std::uint32_t Parser::styleExpression(std::uint32_t base) {
    std::uint32_t value = base;
    bool first = true;
    for (;;) {
        if (!first && !acceptPunct("|"))
            return value;
        first = false;
        if (isWord(peek(), "NOT")) {
            next();
            value &= ~orTerm();
        } else {
            value |= orTerm();
        }
    }
}

// Reads one operand of |, which may itself be a chain of &: "4 | 6 & 3" is 4 | 2 = 6, not 2.
std::uint32_t Parser::orTerm() {
    std::uint32_t value = andTerm();
    while (isPunct(peek(), "&")) {
        next();
        value &= andTerm();
    }
    return value;
}

// Arithmetic is unsigned and wraps at 32 bits, so 0 - 1 gives 0xFFFFFFFF. Operators of equal rank
// group from the left.
std::uint32_t Parser::andTerm() {
    std::uint32_t value = productTerm();
    for (;;) {
        if (acceptPunct("+"))
            value += productTerm();
        else if (acceptPunct("-"))
            value -= productTerm();
        else
            return value;
    }
}

std::uint32_t Parser::productTerm() {
    std::uint32_t value = unary();
    for (;;) {
        if (acceptPunct("*")) {
            value *= unary();
        } else if (isPunct(peek(), "/")) {
            // Kept so that a division by zero is reported at the slash and not at whatever follows
            // the divisor.
            const Token slash = next();
            const std::uint32_t divisor = unary();
            if (divisor == 0)
                fail(slash, "division by zero");
            value /= divisor;
        } else {
            return value;
        }
    }
}

std::uint32_t Parser::unary() {
    const Token& t = next();
    // The sign applies to the next unary term only, so signs can be stacked and -2 + 3 is 1.
    if (isPunct(t, "-"))
        return 0u - unary();
    if (isPunct(t, "~"))
        return ~unary();
    if (isPunct(t, "(")) {
        // Starts again at the lowest level, so |, & and NOT are all allowed inside parentheses.
        const std::uint32_t v = expression();
        expectPunct(")", "to close the parenthesis");
        return v;
    }
    if (t.kind == TokenKind::Number)
        return t.number;
    if (t.kind == TokenKind::Identifier) {
        // The lexer has already replaced #define'd names, so a script's own definition takes
        // precedence over a built-in constant of the same name.
        if (auto v = builtInConstant(t.text))
            return *v;
        if (isWord(t, "BEGIN") || isWord(t, "END"))
            fail(t, "expression expected before '" + t.text + "'");
        fail(t, "unknown name '" + t.text + "' in expression");
    }
    fail(t, t.kind == TokenKind::End ? "expression expected at end of file"
                                     : "expression expected before '" + t.text + "'");
}

// ---- statements ----

ResourceId Parser::resourceName(const Token& t) const {
    // Names are stored in capitals, so two spellings that differ only in case are the same
    // resource and add() reports them as duplicates. Numbers must fit in 16 bits.
    ResourceId id;
    if (t.kind == TokenKind::Number) {
        if (t.number > 0xFFFF)
            fail(t, "resource number " + std::to_string(t.number) + " is above 65535");
        id.number = static_cast<std::uint16_t>(t.number);
    } else if (t.kind == TokenKind::Identifier || t.kind == TokenKind::String) {
        id.name = upper(t.text);
    } else {
        fail(t, "expected a resource name or number");
    }
    return id;
}

// These words are accepted and dropped; they have no effect on the resource.
void Parser::skipMemoryOptions() {
    static constexpr const char* options[] = {"DISCARDABLE", "MOVEABLE", "FIXED",     "PURE",
                                              "IMPURE",      "PRELOAD",  "LOADONCALL"};
    while (std::ranges::any_of(options, [&](const char* o) { return isWord(peek(), o); }))
        next();
}

// A language of 0 means "not set" and is replaced before the comparison. Type, name and language
// together must be unique, so one menu may exist in several languages.
void Parser::add(Resource resource) {
    if (resource.language == 0)
        resource.language = m_language;
    for (const Resource& r : m_resources)
        if (r.type == resource.type && r.name == resource.name && r.language == resource.language)
            throw CompileError(resource.place, "duplicate resource " + resource.name.describe() +
                                                   " of type " + resource.type.describe() +
                                                   " (first at line " +
                                                   std::to_string(r.place.line) + ")");
    m_resources.push_back(std::move(resource));
}

std::vector<Resource> Parser::parse() {
    while (peek().kind != TokenKind::End) {
        const Token& first = peek();
        if (isWord(first, "LANGUAGE")) {
            next();
            const std::uint32_t primary = expression();
            expectPunct(",", "between language and sublanguage");
            m_language = makeLanguage(primary, expression());
            continue;
        }
        if (isWord(first, "STRINGTABLE")) {
            next();
            stringTable();
            continue;
        }
        // Two tokens decide what a statement is: the name or number first, then the keyword.
        // LANGUAGE and STRINGTABLE carry no name and so have to be handled before this.
        const Token nameToken = next();
        const Token& type = peek();
        if (nameToken.kind != TokenKind::Number && nameToken.kind != TokenKind::Identifier)
            fail(nameToken, "unknown statement '" + nameToken.text + "'");
        if (type.kind != TokenKind::Identifier)
            fail(nameToken, "unknown statement '" + nameToken.text + "'");
        const ResourceId name = resourceName(nameToken);
        const SourcePlace place = nameToken.place;
        const std::string typeWord = upper(type.text);
        next();
        if (typeWord == "ICON")
            icon(name, place);
        else if (typeWord == "MENU")
            menu(name, place);
        else if (typeWord == "DIALOGEX")
            dialog(name, place);
        else if (typeWord == "VERSIONINFO")
            versionInfo(name, place);
        else
            fail(type, "unknown resource statement '" + type.text + "'");
    }
    // Must wait for the end of the input, because several STRINGTABLE statements can put strings
    // into the same block.
    buildStringTables();
    // Hands the list over and leaves the position at End, so parse() is meant to be called once.
    // The list of icon files stays in the parser.
    return std::move(m_resources);
}

void Parser::icon(const ResourceId& name, const SourcePlace& place) {
    skipMemoryOptions();
    const std::string file = expectString("naming the icon file");
    // Relative names start from the main script's directory, even when the ICON statement stands
    // in an included script.
    const std::string path =
        !file.empty() && file[0] == '/' ? file : m_scriptDirectory + "/" + file;
    m_iconFiles.push_back(path);
    const std::vector<IconImage> images = readIconFile(place, path);
    // Image numbers run on through all ICON statements. If first is 4 and the file has three
    // images, they become 4, 5 and 6, and the next icon starts at 7. The group directory counts
    // from the same first number in the same order, so the two must change together.
    const std::uint16_t first = m_nextIconId;
    for (const IconImage& image : images) {
        ResourceId imageId;
        imageId.number = m_nextIconId++;
        add(makeResource(TypeIcon, imageId, image.bytes, place));
    }
    add(makeResource(TypeGroupIcon, name, groupIconDirectory(images, first), place));
}

void Parser::menu(const ResourceId& name, const SourcePlace& place) {
    skipMemoryOptions();
    ByteWriter out;
    out.word(0); // template version
    out.word(0); // offset of the items after this header
    expectBegin("to open the menu");
    menuItems(out, 0);
    add(makeResource(TypeMenu, name, out.take(), place));
}

// MENUITEM "text", id [, options] | MENUITEM SEPARATOR | POPUP "text" [, options] BEGIN ... END
void Parser::menuItems(ByteWriter& out, int depth) {
    if (depth > MaxMenuDepth)
        fail(peek(), "menus nested too deeply");
    // The last item of each level carries the end flag: remember where its flags are.
    std::size_t lastFlags = SIZE_MAX;
    // Kept beside the offset because the patch at the end overwrites the whole word and must not
    // lose the item's other flags.
    std::uint16_t lastValue = 0;
    while (!atEnd()) {
        const Token& t = next();
        auto options = [&]() {
            std::uint16_t flags = 0;
            // Commas between options are optional, so only the words tell where the list ends. A
            // word that starts the next item or opens or closes a block stops the loop without
            // being consumed, and the caller reads it next.
            while (acceptPunct(",") || peek().kind == TokenKind::Identifier) {
                const Token& o = peek();
                if (isWord(o, "GRAYED"))
                    flags |= MenuGrayed;
                else if (isWord(o, "INACTIVE"))
                    flags |= MenuInactive;
                else if (isWord(o, "CHECKED"))
                    flags |= MenuChecked;
                else if (isWord(o, "MENUBARBREAK"))
                    flags |= MenuBarBreak;
                else if (isWord(o, "MENUBREAK"))
                    flags |= MenuBreak;
                else if (isWord(o, "HELP"))
                    flags |= MenuHelp;
                else if (isWord(o, "MENUITEM") || isWord(o, "POPUP") || isWord(o, "END") ||
                         isWord(o, "BEGIN"))
                    break;
                else
                    fail(o, "unknown menu option '" + o.text + "'");
                next();
            }
            return flags;
        };
        std::u16string text;
        if (isWord(t, "MENUITEM")) {
            if (isWord(peek(), "SEPARATOR")) {
                next();
                lastFlags = out.size();
                lastValue = MenuSeparator;
                // A separator is written as flags, command number 0 and an empty text, whose
                // terminator is the third word.
                out.word(MenuSeparator);
                out.word(0);
                out.word(0);
                continue;
            }
            const Token& textToken = peek();
            if (!utf8ToUtf16(expectString("for the menu item"), text))
                fail(textToken, "menu text is not UTF-8");
            expectPunct(",", "before the command identifier");
            const std::uint32_t id = expression();
            const std::uint16_t flags = options();
            lastFlags = out.size();
            lastValue = flags;
            out.word(flags);
            out.word(static_cast<std::uint16_t>(id));
            out.utf16(text);
        } else if (isWord(t, "POPUP")) {
            const Token& textToken = peek();
            if (!utf8ToUtf16(expectString("for the popup"), text))
                fail(textToken, "menu text is not UTF-8");
            // A popup has no command number: its text follows the flags directly, and then come
            // its items. The offset is noted before the recursion, and each level has its own pair
            // of variables, so nested levels patch their own last item.
            const std::uint16_t flags = static_cast<std::uint16_t>(options() | MenuPopup);
            lastFlags = out.size();
            lastValue = flags;
            out.word(flags);
            out.utf16(text);
            expectBegin("to open the popup");
            menuItems(out, depth + 1);
        } else {
            fail(t, "expected MENUITEM or POPUP, not '" + t.text + "'");
        }
    }
    // No item has set the offset. The token before m_at is the END that atEnd() has just consumed,
    // so the error points there.
    if (lastFlags == SIZE_MAX)
        fail(m_tokens[m_at - 1], "empty menu");
    // Which item is last is known only now that END has been read. A grayed last item goes from
    // 0x0001 to 0x0081, a popup from 0x0010 to 0x0090.
    out.patchWord(lastFlags, static_cast<std::uint16_t>(lastValue | MenuEnd));
}

// STRINGTABLE [options] BEGIN id[,] "text" ... END: strings go into blocks of 16 by number.
void Parser::stringTable() {
    skipMemoryOptions();
    // A LANGUAGE clause here holds for this table only; m_language stays as it was for the
    // statements that follow.
    std::uint16_t language = m_language;
    if (isWord(peek(), "LANGUAGE")) {
        next();
        const std::uint32_t primary = expression();
        expectPunct(",", "between language and sublanguage");
        language = makeLanguage(primary, expression());
    }
    expectBegin("to open the string table");
    while (!atEnd()) {
        const Token idToken = peek();
        const std::uint32_t id = expression();
        if (id > 0xFFFF)
            fail(idToken, "string number " + std::to_string(id) + " is above 65535");
        acceptPunct(",");
        const Token& textToken = peek();
        std::u16string text;
        if (!utf8ToUtf16(expectString("for the string"), text))
            fail(textToken, "string is not UTF-8");
        // The map sorts by language and then by number. buildStringTables needs this order to find
        // the strings of a block side by side.
        const auto key = std::make_pair(language, static_cast<std::uint16_t>(id));
        if (const auto found = m_strings.find(key); found != m_strings.end())
            fail(idToken, "duplicate string " + std::to_string(id) + " (first at line " +
                              std::to_string(found->second.second.line) + ")");
        // The place is kept for two later uses: naming the first definition when a duplicate turns
        // up, and giving the finished block a source line.
        m_strings.emplace(key, std::make_pair(std::move(text), idToken.place));
    }
}

// Block n holds strings 16(n-1) to 16n-1, each a WORD count of UTF-16 units and the units,
// no terminator; a missing string is a count of 0.
void Parser::buildStringTables() {
    auto it = m_strings.begin();
    while (it != m_strings.end()) {
        const std::uint16_t language = it->first.first;
        // String 100 falls in block 100 / 16 = 6, which covers 96 to 111, and sits in slot 4. The
        // resource number is one higher, 7, as blocks count from 1. The highest string, 65535,
        // gives 4096, which fits the 16-bit number.
        const std::uint32_t block = it->first.second / StringsPerBlock;
        // The iterator is at the lowest string present in the block, so errors about the block
        // name that string's line.
        const SourcePlace place = it->second.second;
        ByteWriter out;
        for (std::uint32_t k = 0; k < StringsPerBlock; ++k) {
            const auto key =
                std::make_pair(language, static_cast<std::uint16_t>(block * StringsPerBlock + k));
            const auto found = m_strings.find(key);
            if (found == m_strings.end()) {
                out.word(0);
                continue;
            }
            out.word(static_cast<std::uint16_t>(found->second.first.size()));
            out.utf16(found->second.first, false);
        }
        ResourceId blockId;
        blockId.number = static_cast<std::uint16_t>(block + 1);
        Resource r = makeResource(TypeString, blockId, out.take(), place);
        r.language = language;
        // Without the switch, a table stored under language 0 would take on whichever LANGUAGE
        // statement came last in the script.
        const std::uint16_t saved = m_language;
        m_language = language; // add() fills in a zero language from the current one
        add(std::move(r));
        m_language = saved;
        // Skips the other strings of the block just written. They are adjacent in the map, so each
        // block is built exactly once.
        while (it != m_strings.end() && it->first.first == language &&
               it->first.second / StringsPerBlock == block)
            ++it;
    }
}

} // namespace rc
