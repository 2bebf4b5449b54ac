/*
 * Turns a script into one token stream, a line at a time. run loads the script and scanScript
 * strips comments, passes lines that start with # to directive, and sends the others through
 * tokenize and then emit, which replaces defined names and appends to m_tokens. An included script
 * goes back through scanScript and adds its tokens at that point, while a .h file goes through
 * scanHeader and adds only definitions. m_defines is shared by all these files, so a definition
 * counts from its own line onward, across file boundaries.
 */
#include "tools/rc/Lexer.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace rc {

namespace {

// scanHeader also passes this value as the depth, to make an include from a header fail.
constexpr int MaxIncludeDepth = 16;
// Stops names that lead back to themselves. After "#define A A" the stored value of A is the token
// A, and a use of it would recurse forever.
constexpr int MaxExpansionDepth = 32;

bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Drop a // comment that is not inside a string.
std::string withoutLineComment(const std::string& line) {
    // A doubled quote inside a string flips the flag twice, so the text after it still counts as
    // quoted.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Lines ending in CR LF come out the same as lines ending in LF. A final newline adds no
        // empty line, so the number of lines is also the number of the last one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// For a file directly under the root the result is empty, which still works because callers append
// "/" and a name to it. A path without a slash gives ".".
std::string Lexer::directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Lexer::readFile(const SourcePlace& from, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(from, "cannot open '" + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    // Recorded only once the file has opened, in reading order, so the script comes first. A file
    // included twice is listed twice.
    m_filesRead.push_back(path);
    std::string s = text.str();
    // Left in place, the mark's bytes would reach tokenize at the start of the first line and be
    // refused as unexpected characters.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0)
        s.erase(0, 3); // a UTF-8 byte order mark
    return s;
}

std::vector<Token> Lexer::run(const std::string& path) {
    m_tokens.clear();
    const std::string text = readFile({path, 0}, path);
    scanScript(path, text, 0);
    // The parser depends on this closing token: Parser::peek stays on the last token once the
    // input is used up, and its loops stop or fail on seeing End.
    Token end;
    end.kind = TokenKind::End;
    end.place = {path, static_cast<int>(splitLines(text).size())};
    m_tokens.push_back(end);
    return std::move(m_tokens);
}

void Lexer::scanScript(const std::string& path, const std::string& text, int depth) {
    const std::vector<std::string> lines = splitLines(text);
    // Lives outside the loop because a block comment may run over several lines. The quoted flag
    // is reset for each line, since a string may not.
    bool inBlockComment = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const SourcePlace place{path, static_cast<int>(n) + 1};
        std::string line = lines[n];
        // Block comments may span lines: cut them out before anything else sees the line.
        std::string kept;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (inBlockComment) {
                // compare clips at the end of the line, so a lone * in the last column simply
                // doesn't match and nothing past the end is read.
                if (line.compare(i, 2, "*/") == 0) {
                    inBlockComment = false;
                    ++i;
                }
                continue;
            }
            if (line[i] == '"')
                quoted = !quoted;
            if (!quoted && line.compare(i, 2, "/*") == 0) {
                inBlockComment = true;
                ++i;
                kept += ' ';
                continue;
            }
            kept += line[i];
        }
        line = trim(withoutLineComment(kept));
        if (line.empty())
            continue;
        if (line[0] == '#') {
            directive(place, line, path, depth);
            continue;
        }
        std::vector<Token> raw;
        tokenize(place, line, raw);
        // Names are replaced here, at the point of use, with the definitions known so far. A
        // #define further down has no effect on this line.
        for (const Token& t : raw)
            emit(t, m_tokens, 0);
    }
    // A comment has to close in the file that opened it; it can't run on into the including
    // script.
    if (inBlockComment)
        throw CompileError({path, static_cast<int>(lines.size())}, "unterminated comment");
}

// Handles one line whose first character is #. Blanks between # and the word are allowed.
// Directives other than the three below, such as #ifdef, are errors, so a condition is never
// silently ignored.
void Lexer::directive(const SourcePlace& place, const std::string& line,
                      const std::string& fromFile, int depth) {
    std::size_t i = 1;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    std::size_t j = i;
    while (j < line.size() && isIdentChar(line[j]))
        ++j;
    const std::string word = line.substr(i, j - i);
    const std::string rest = trim(line.substr(j));
    if (word == "include") {
        // The length test rejects a single quote mark, which would otherwise count as both the
        // opening and the closing one.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
            throw CompileError(place, "#include needs a quoted file name");
        include(place, rest.substr(1, rest.size() - 2), fromFile, depth);
    } else if (word == "define") {
        std::size_t k = 0;
        while (k < rest.size() && isIdentChar(rest[k]))
            ++k;
        if (k == 0 || !isIdentStart(rest[0]))
            throw CompileError(place, "#define needs a name");
        // What follows the name is the value, even directly after it, so macros take no
        // parameters: "#define F(x) y" gives F the value "(x) y". With no value the name stands
        // for no tokens and vanishes where it is used.
        define(place, rest.substr(0, k), rest.substr(k));
    } else if (word == "pragma") {
        // #pragma once and #pragma code_page: the input is UTF-8 in any case.
    } else {
        throw CompileError(place, "unknown directive '#" + word + "'");
    }
}

void Lexer::include(const SourcePlace& place, const std::string& name, const std::string& fromFile,
                    int depth) {
    if (depth >= MaxIncludeDepth)
        throw CompileError(place, "#include nested too deeply");
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/')
        candidates.push_back(name);
    else {
        candidates.push_back(directoryOf(fromFile) + "/" + name);
        for (const std::string& dir : m_includeDirs)
            candidates.push_back(dir + "/" + name);
    }
    for (const std::string& path : candidates) {
        if (!std::ifstream(path))
            continue;
        const std::string text = readFile(place, path);
        const bool header = path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
        if (header)
            scanHeader(path, text);
        else
            scanScript(path, text, depth + 1);
        return;
    }
    throw CompileError(place, "cannot find included file '" + name + "'");
}

void Lexer::scanHeader(const std::string& path, const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const SourcePlace place{path, static_cast<int>(n) + 1};
        const std::string line = trim(withoutLineComment(lines[n]));
        if (line.empty())
            continue;
        if (line[0] == '#') {
            if (line.rfind("#include", 0) == 0)
                throw CompileError(place, "a symbol header cannot include other files");
            // The test above sees only "#include" written without a gap. Passing the maximum depth
            // makes include() refuse "# include" as well.
            directive(place, line, path, MaxIncludeDepth);
            continue;
        }
        // [inline] constexpr TYPE... NAME = value;
        const auto equals = line.find('=');
        // The split at the equals sign has to come before tokenizing, because tokenize does not
        // accept that character.
        if (equals == std::string::npos || line.back() != ';')
            throw CompileError(place, "a symbol header holds only #define and constexpr lines");
        std::vector<Token> declaration;
        tokenize(place, line.substr(0, equals), declaration);
        bool sawConstexpr = false;
        for (const Token& t : declaration) {
            // Colons are let through for qualified types: std::uint16_t arrives as std, two colons
            // and uint16_t.
            if (t.kind != TokenKind::Identifier && !(t.kind == TokenKind::Punct && t.text == ":"))
                throw CompileError(place, "malformed constexpr declaration");
            sawConstexpr = sawConstexpr || t.text == "constexpr";
        }
        // At least constexpr, a type and a name are needed, and the last token is the name.
        // "constexpr int IDM_OPEN = 100;" defines IDM_OPEN as 100.
        if (!sawConstexpr || declaration.size() < 3 ||
            declaration.back().kind != TokenKind::Identifier)
            throw CompileError(place, "a symbol header holds only #define and constexpr lines");
        // The length leaves out both the equals sign and the closing semicolon, which the checks
        // above have shown to be there.
        define(place, declaration.back().text, line.substr(equals + 1, line.size() - equals - 2));
    }
}

// Expands the value at once with the names known now. After "#define A 1" and "#define B A",
// redefining A as 2 leaves B at 1. A name not yet defined is stored as it stands and looked up
// when B is used. Defining a name again replaces its value without an error.
void Lexer::define(const SourcePlace& place, const std::string& name, const std::string& value) {
    std::vector<Token> raw;
    tokenize(place, value, raw);
    std::vector<Token> expanded;
    for (const Token& t : raw)
        emit(t, expanded, 0);
    m_defines[name] = std::move(expanded);
}

void Lexer::emit(const Token& token, std::vector<Token>& out, int depth) {
    if (token.kind == TokenKind::Identifier) {
        const auto found = m_defines.find(token.text);
        if (found != m_defines.end()) {
            if (depth >= MaxExpansionDepth)
                throw CompileError(token.place, "'" + token.text + "' expands without end");
            // Tokens are copied in without parentheses: with N defined as 1+2, N*2 reads as 1+2*2
            // and gives 5. Each copy takes the place of the use, so errors point at the statement
            // and not at the definition. The recursion resolves names that were still undefined
            // when the value was stored.
            for (Token t : found->second) {
                t.place = token.place;
                emit(t, out, depth + 1);
            }
            return;
        }
    }
    out.push_back(token);
}

// Splits text that lies on one line, so the whole of it shares one place and a string must close
// before the text ends. Names are not looked up here; that is left to emit.
void Lexer::tokenize(const SourcePlace& place, const std::string& text, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.place = place;
        // L"..." is the same string: the formats store every string as UTF-16 anyway.
        if (c == 'L' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
        if (text[i] == '"') {
            t.kind = TokenKind::String;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw CompileError(place, "unterminated string");
                const char s = text[i++];
                if (s == '"') {
                    // Two quotes in a row stand for one quote in the text: "a""b" gives a"b. A
                    // single one ends the string.
                    if (i < text.size() && text[i] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (s != '\\') {
                    t.text += s;
                    continue;
                }
                if (i >= text.size())
                    throw CompileError(place, "unterminated string");
                const char e = text[i++];
                switch (e) {
                case 'n':
                    t.text += '\n';
                    break;
                case 't':
                    t.text += '\t';
                    break;
                case 'r':
                    t.text += '\r';
                    break;
                case 'a':
                    t.text += '\a';
                    break;
                case '\\':
                case '"':
                case '\'':
                    t.text += e;
                    break;
                // Takes at most two digits, so \x41BC is the letter A followed by BC. The value is
                // added as one raw byte of the UTF-8 text, not as a character code.
                case 'x': {
                    unsigned v = 0;
                    int digits = 0;
                    while (digits < 2 && i < text.size() &&
                           std::isxdigit(static_cast<unsigned char>(text[i]))) {
                        v = v * 16 +
                            static_cast<unsigned>(std::stoi(text.substr(i, 1), nullptr, 16));
                        ++i;
                        ++digits;
                    }
                    if (digits == 0)
                        throw CompileError(place, "\\x needs hexadecimal digits");
                    t.text += static_cast<char>(v);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned v = static_cast<unsigned>(e - '0');
                        // Takes up to three octal digits, the first of which is already read: \101
                        // is 1 * 64 + 0 * 8 + 1 = 65, the letter A.
                        for (int digits = 1;
                             digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                             ++digits)
                            v = v * 8 + static_cast<unsigned>(text[i++] - '0');
                        t.text += static_cast<char>(v);
                        break;
                    }
                    throw CompileError(place, std::string("unknown escape '\\") + e + "'");
                }
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            t.kind = TokenKind::Number;
            std::size_t j = i;
            // A leading 0 does not mean octal: 010 is ten.
            int base = 10;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                j += 2;
            }
            std::uint64_t v = 0;
            const std::size_t digitsStart = j;
            while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j])) &&
                   (base == 16 || std::isdigit(static_cast<unsigned char>(text[j])))) {
                const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
                v = v * static_cast<unsigned>(base) +
                    static_cast<unsigned>(d <= '9' ? d - '0' : d - 'a' + 10);
                // Testing after each digit keeps v within 32 bits before the next multiplication,
                // so the 64-bit sum can't overflow however long the number is.
                if (v > 0xFFFFFFFFu)
                    throw CompileError(place, "number too large");
                ++j;
            }
            if (j == digitsStart)
                throw CompileError(place, "malformed number");
            while (j < text.size() &&
                   (text[j] == 'L' || text[j] == 'l' || text[j] == 'U' || text[j] == 'u'))
                ++j;
            // A letter or underscore directly after the digits and suffix is an error and does not
            // start a new token: 12ab is refused, not read as 12 and ab.
            if (j < text.size() && isIdentChar(text[j]))
                throw CompileError(place, "malformed number '" + text.substr(i, j - i + 1) + "'");
            t.text = text.substr(i, j - i);
            t.number = static_cast<std::uint32_t>(v);
            i = j;
        } else if (isIdentStart(c)) {
            t.kind = TokenKind::Identifier;
            std::size_t j = i;
            while (j < text.size() && isIdentChar(text[j]))
                ++j;
            t.text = text.substr(i, j - i);
            i = j;
        } else {
            t.kind = TokenKind::Punct;
            constexpr std::string_view punctuation = ",|&+-~()*/{}:";
            if (punctuation.find(c) == std::string_view::npos)
                throw CompileError(place, std::string("unexpected character '") + c + "'");
            t.text = std::string(1, c);
            ++i;
        }
        out.push_back(std::move(t));
    }
}

} // namespace rc
