// VERSIONINFO statements into version blocks (VS_VERSIONINFO). Every block of the format is
//   WORD length (of the block with its children), WORD value length, WORD type (1 text, 0
//   binary), UTF-16 key with terminator, padding to a DWORD boundary, value, padding, children.
// The root's key is "VS_VERSION_INFO" and its value the 52-byte VS_FIXEDFILEINFO; under it
// BLOCK "StringFileInfo" holds one block per language ("040904b0") of VALUE "key", "text"
// strings (value length in UTF-16 units, terminator included), and BLOCK "VarFileInfo" holds
// VALUE "Translation", language, code page (binary WORDs, value length in bytes).
#include "tools/rc/ByteWriter.h"
#include "tools/rc/Parser.h"

namespace rc {

namespace {

constexpr std::uint32_t FixedSignature = 0xFEEF04BD;
constexpr std::uint32_t FixedStructVersion = 0x00010000;
constexpr std::uint16_t FixedInfoSize = 52;
constexpr int MaxBlockDepth = 8;

// Starts a block: its header and key; the caller writes the value and children, then end().
std::size_t beginBlock(ByteWriter& out, std::uint16_t valueLength, std::uint16_t type,
                       const std::u16string& key) {
    out.alignDword();
    const std::size_t start = out.size();
    out.word(0);
    out.word(valueLength);
    out.word(type);
    out.utf16(key);
    out.alignDword();
    return start;
}

void endBlock(ByteWriter& out, std::size_t start) {
    out.patchWord(start, static_cast<std::uint16_t>(out.size() - start));
}

} // namespace

// name VERSIONINFO  FILEVERSION a,b,c,d  PRODUCTVERSION a,b,c,d  FILEFLAGSMASK x  FILEFLAGS x
// FILEOS x  FILETYPE x  FILESUBTYPE x  BEGIN blocks END
void Parser::versionInfo(const ResourceId& name, const SourcePlace& place) {
    std::uint32_t fileVersion[2] = {0, 0};
    std::uint32_t productVersion[2] = {0, 0};
    std::uint32_t flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
    auto version = [&](std::uint32_t* v) {
        std::uint32_t parts[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            if (i && !acceptPunct(","))
                break;
            parts[i] = expression() & 0xFFFF;
        }
        v[0] = (parts[0] << 16) | parts[1];
        v[1] = (parts[2] << 16) | parts[3];
    };
    for (;;) {
        const Token& t = peek();
        if (isWord(t, "FILEVERSION")) {
            next();
            version(fileVersion);
        } else if (isWord(t, "PRODUCTVERSION")) {
            next();
            version(productVersion);
        } else if (isWord(t, "FILEFLAGSMASK")) {
            next();
            flagsMask = expression();
        } else if (isWord(t, "FILEFLAGS")) {
            next();
            flags = expression();
        } else if (isWord(t, "FILEOS")) {
            next();
            os = expression();
        } else if (isWord(t, "FILETYPE")) {
            next();
            type = expression();
        } else if (isWord(t, "FILESUBTYPE")) {
            next();
            subtype = expression();
        } else {
            break;
        }
    }
    ByteWriter out;
    const std::size_t root = beginBlock(out, FixedInfoSize, 0, u"VS_VERSION_INFO");
    for (std::uint32_t v :
         {FixedSignature, FixedStructVersion, fileVersion[0], fileVersion[1], productVersion[0],
          productVersion[1], flagsMask, flags, os, type, subtype, 0u, 0u})
        out.dword(v);
    expectBegin("to open the version block");
    versionBlock(out, 0);
    endBlock(out, root);
    add(makeResource(TypeVersion, name, out.take(), place));
}

// BLOCK "key" BEGIN ... END and VALUE "key", values..., until the END of the enclosing block.
void Parser::versionBlock(ByteWriter& out, int depth) {
    if (depth > MaxBlockDepth)
        fail(peek(), "version blocks nested too deeply");
    while (!atEnd()) {
        const Token t = next();
        const Token& keyToken = peek();
        std::u16string key;
        if (isWord(t, "BLOCK")) {
            if (!utf8ToUtf16(expectString("naming the block"), key))
                fail(keyToken, "block name is not UTF-8");
            const std::size_t start = beginBlock(out, 0, 1, key);
            expectBegin("to open the block");
            versionBlock(out, depth + 1);
            endBlock(out, start);
        } else if (isWord(t, "VALUE")) {
            if (!utf8ToUtf16(expectString("naming the value"), key))
                fail(keyToken, "value name is not UTF-8");
            // Either text (one or more strings, joined) or numbers (16-bit each).
            std::u16string text;
            std::vector<std::uint16_t> numbers;
            while (acceptPunct(",")) {
                const Token& v = peek();
                if (v.kind == TokenKind::String) {
                    std::u16string part;
                    if (!utf8ToUtf16(next().text, part))
                        fail(v, "value is not UTF-8");
                    text += part;
                } else {
                    numbers.push_back(static_cast<std::uint16_t>(expression()));
                }
                if (!text.empty() && !numbers.empty())
                    fail(v, "a version value is either text or numbers, not both");
            }
            if (numbers.empty()) {
                const std::size_t start =
                    beginBlock(out, static_cast<std::uint16_t>(text.size() + 1), 1, key);
                out.utf16(text);
                endBlock(out, start);
            } else {
                const std::size_t start =
                    beginBlock(out, static_cast<std::uint16_t>(numbers.size() * 2), 0, key);
                for (std::uint16_t n : numbers)
                    out.word(n);
                endBlock(out, start);
            }
        } else {
            fail(t, "expected BLOCK or VALUE, not '" + t.text + "'");
        }
    }
}

} // namespace rc
