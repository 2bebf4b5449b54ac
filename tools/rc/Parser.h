// Parser: resource statements into compiled resources. Start at parse(): each top-level
// statement is LANGUAGE, STRINGTABLE, or "name TYPE ..." with TYPE one of ICON, MENU, DIALOGEX
// and VERSIONINFO; the binary formats are written as each statement is read (dialogs in
// DialogStatement.cpp, version blocks in VersionStatement.cpp, the rest here).
#pragma once

#include "tools/rc/Lexer.h"
#include "tools/rc/Resource.h"

#include <map>
#include <utility>

namespace rc {

class Parser {
public:
    // `tokens` from Lexer::run; ICON file names are resolved against `scriptDirectory`.
    Parser(std::vector<Token> tokens, std::string scriptDirectory);

    // Every resource of the script, in the order written (string tables last); throws
    // CompileError.
    std::vector<Resource> parse();
    // The icon files read, for the dependency list.
    const std::vector<std::string>& iconFiles() const { return m_iconFiles; }

private:
    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    bool isWord(const Token& t, const char* word) const;
    bool isPunct(const Token& t, const char* p) const;
    bool acceptPunct(const char* p);
    void expectPunct(const char* p, const char* what);
    void expectBegin(const char* what);
    bool atEnd(); // END or '}' (consumed)
    std::string expectString(const char* what);
    [[noreturn]] void fail(const Token& at, const std::string& message) const;

    // Expressions: numbers and names joined by | & + - * / ~ and parentheses. A style expression
    // starts from `base`, and "NOT x" there clears the bits of x instead of setting them.
    std::uint32_t expression();
    std::uint32_t styleExpression(std::uint32_t base);
    std::uint32_t orTerm();
    std::uint32_t andTerm();
    std::uint32_t productTerm();
    std::uint32_t unary();
    bool startsExpression(const Token& t) const;

    ResourceId resourceName(const Token& t) const;
    void skipMemoryOptions();
    void add(Resource resource);

    void icon(const ResourceId& name, const SourcePlace& place);
    void menu(const ResourceId& name, const SourcePlace& place);
    void menuItems(class ByteWriter& out, int depth);
    void dialog(const ResourceId& name, const SourcePlace& place);
    void versionInfo(const ResourceId& name, const SourcePlace& place);
    void versionBlock(class ByteWriter& out, int depth);
    void stringTable();
    void buildStringTables();

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    std::string m_scriptDirectory;
    std::uint16_t m_language = 0;
    std::uint16_t m_nextIconId = 1;
    std::vector<Resource> m_resources;
    std::vector<std::string> m_iconFiles;
    // Strings by (language, id): text and where it was written.
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::pair<std::u16string, SourcePlace>>
        m_strings;
};

// The 16-bit language identifier of a primary language and a sublanguage.
constexpr std::uint16_t makeLanguage(std::uint32_t primary, std::uint32_t sub) {
    return static_cast<std::uint16_t>((sub << 10) | (primary & 0x3FF));
}

} // namespace rc
