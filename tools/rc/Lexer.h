// Lexer: reads a resource script and the symbol headers it includes, and turns them into one
// stream of tokens with #define'd names already replaced by their values.
//
// Scripts hold ordinary resource statements plus the directives #include "file", #define NAME
// value and #pragma (ignored). An included header (".h") is a symbol file: each line is blank,
// a // comment, "#pragma once", "#define NAME value" or "[inline] constexpr TYPE NAME = value;",
// so one header can serve both the script and the C++ code that uses the same identifiers.
#pragma once

#include "tools/rc/Diagnostic.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;         // identifier or punctuation as written, string contents (UTF-8)
    std::uint32_t number = 0; // value of a Number
    SourcePlace place;
};

class Lexer {
public:
    explicit Lexer(std::vector<std::string> includeDirs) : m_includeDirs(std::move(includeDirs)) {}

    // The tokens of `path` and what it includes, ending with one End token.
    std::vector<Token> run(const std::string& path);
    // Every file read, the script first: what the generated source depends on.
    const std::vector<std::string>& filesRead() const { return m_filesRead; }
    // The directory of the script, against which ICON file names are resolved.
    static std::string directoryOf(const std::string& path);

private:
    void scanScript(const std::string& path, const std::string& text, int depth);
    void scanHeader(const std::string& path, const std::string& text);
    void directive(const SourcePlace& place, const std::string& line, const std::string& fromFile,
                   int depth);
    void include(const SourcePlace& place, const std::string& name, const std::string& fromFile,
                 int depth);
    void define(const SourcePlace& place, const std::string& name, const std::string& value);
    // Tokens of one line or less of text (no directives), appended to `out`.
    void tokenize(const SourcePlace& start, const std::string& text, std::vector<Token>& out);
    // Append `token`, replacing a defined name by its value.
    void emit(const Token& token, std::vector<Token>& out, int depth);
    std::string readFile(const SourcePlace& from, const std::string& path);

    std::vector<std::string> m_includeDirs;
    std::vector<std::string> m_filesRead;
    std::map<std::string, std::vector<Token>> m_defines;
    std::vector<Token> m_tokens;
};

} // namespace rc
