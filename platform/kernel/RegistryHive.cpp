// The hive tree, its REGEDIT4 writer and its parser. The parser walks the text once with a
// cursor that knows its line and column, so every refusal says where it happened.
#include "platform/kernel/internal/RegistryHive.h"

#include <algorithm>
#include <cstdio>

namespace kernel {

namespace {

// Folds A to Z only, whatever the locale, so names compare alike on every system and bytes above
// 0x7F stay as they are.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes an unsigned char so that bytes from 0x80 up count as text and do not turn negative. A tab
// is a control character here.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Quoted text is read back as REG_SZ, so the other text types have to be written as hex(n): to
// keep their type.
bool isStringType(DWORD type) {
    return type == REG_SZ;
}

// True when `data` can be written as "text": printable bytes and exactly one final zero.
bool isPlainText(const std::vector<BYTE>& data) {
    // "ab" with its zero can be quoted. Without the zero, or with a second one inside, it is
    // written as hex so that the exact bytes survive a round trip.
    if (data.empty() || data.back() != 0)
        return false;
    return std::none_of(data.begin(), data.end() - 1,
                        [](BYTE b) { return b == 0 || isControl(b); });
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

// Works from the highest digit down: for two digits the shifts are 4 and 0, so 0x0A gives "0a"
// with its leading zero.
void appendHex(std::string& out, unsigned value, int digits) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Digits[(value >> shift) & 0xF];
}

// Exports wrap long byte lists so that no line passes 80 columns.
constexpr std::size_t WrapColumn = 76;

// Picks the form from which the parser restores the same type and the same bytes; a change here
// needs its counterpart in Parser::value().
void appendValue(std::string& out, const HiveValue& value) {
    std::size_t lineStart = out.size();
    if (value.name.empty())
        out += '@';
    else
        appendQuoted(out, value.name);
    out += '=';
    if (isStringType(value.type) && isPlainText(value.data)) {
        appendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                           value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        // The bytes are stored lowest first: 78 56 34 12 becomes dword:12345678, whatever the byte
        // order of the machine. A REG_DWORD that is not 4 bytes long falls through to the hex
        // form.
        unsigned v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                     (static_cast<unsigned>(value.data[3]) << 24);
        out += "dword:";
        appendHex(out, v, 8);
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(value.type));
            out += buf;
        }
        for (std::size_t i = 0; i < value.data.size(); ++i) {
            if (i > 0) {
                out += ',';
                // The line is broken after a comma, where the parser accepts a continuation. A
                // line of 75 columns grows by two digits and a comma to 78, and the backslash
                // makes 79. A long value name can still push the first line further.
                if (out.size() - lineStart >= WrapColumn) {
                    out += "\\\n  ";
                    // The new line starts at its two blanks, so they count towards its width.
                    lineStart = out.size() - 2;
                }
            }
            appendHex(out, value.data[i], 2);
        }
    }
    out += '\n';
}

// `path` is one buffer shared by the whole recursion: each child adds its name and the resize
// takes it off again, so the next sibling starts from the parent's path. Values must come before
// the children, because the parser gives a value to the latest [key] line.
void appendKey(std::string& out, std::string& path, const HiveKey& key) {
    out += '[';
    out += path;
    out += "]\n";
    for (const HiveValue& value : key.values())
        appendValue(out, value);
    out += '\n';
    for (const auto& child : key.children()) {
        std::size_t mark = path.size();
        path += '\\';
        path += child->name();
        appendKey(out, path, *child);
        path.resize(mark);
    }
}

// The REGEDIT4 reader. Each parse step returns false after recording the first fault.
class Parser {
public:
    // Keeps a view, not a copy, so the text must outlive the parser.
    explicit Parser(std::string_view text) : m_text(text) {}

    // Chooses by the first non-blank character of each line, and each branch leaves the cursor at
    // the start of the next one. After a failure `hive` may hold the part read so far; Hive::parse
    // discards it.
    bool run(Hive& hive) {
        // A UTF-8 byte order mark is skipped, and the line start moves with it so that the first
        // visible character is column 1.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = m_lineStart = 3;
        if (!header())
            return false;
        while (!atEnd()) {
            skipBlanks();
            if (atEol()) {
                nextLine();
            } else if (peek() == ';') {
                skipToEol();
                nextLine();
            } else if (peek() == '[') {
                if (!section(hive))
                    return false;
            } else if (peek() == '"' || peek() == '@') {
                if (!m_key)
                    return fail("a value before the first [key] section");
                if (!value())
                    return false;
            } else {
                return fail("expected a [key] section, a value or a comment");
            }
        }
        return true;
    }

    const HiveParseError& error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives a zero past the end, so callers can look ahead freely. A zero byte in the text looks
    // the same, which is why the end is tested with atEnd().
    char peek(std::size_t ahead = 0) const {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }
    // A carriage return ends a line only before a newline or at the end of the text. Elsewhere it
    // is an ordinary character, which quoted() then refuses as a control.
    bool atEol() const {
        return atEnd() || peek() == '\n' ||
               (peek() == '\r' && (m_pos + 1 == m_text.size() || m_text[m_pos + 1] == '\n'));
    }
    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t'))
            ++m_pos;
    }
    void skipToEol() {
        while (!atEol())
            ++m_pos;
    }
    // Steps over the line end the cursor stands on (none at the end of the text).
    void nextLine() {
        if (peek() == '\r')
            ++m_pos;
        if (peek() == '\n')
            ++m_pos;
        ++m_line;
        m_lineStart = m_pos;
    }
    bool fail(std::string message) { return failAt(m_pos, std::move(message)); }
    // `pos` must lie on the current line, or the column would be wrong; faults are therefore
    // recorded before nextLine() is called. Columns count bytes, from 1.
    bool failAt(std::size_t pos, std::string message) {
        m_error = {m_line, pos - m_lineStart + 1, std::move(message)};
        return false;
    }

    bool header() {
        std::size_t start = m_pos;
        skipToEol();
        std::string_view line = m_text.substr(start, m_pos - start);
        // Blanks after the header word are tolerated, but its case must match exactly.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line != "REGEDIT4")
            return failAt(start, "the first line must be REGEDIT4");
        nextLine();
        return true;
    }

    bool section(Hive& hive) {
        std::size_t open = m_pos;
        skipToEol();
        std::size_t close = m_pos;
        // Only blanks may follow the bracket, and the last one on the line closes the key, so a
        // name such as "a]b" can be read.
        while (close > open + 1 && (m_text[close - 1] == ' ' || m_text[close - 1] == '\t'))
            --close;
        if (close == open + 1 || m_text[close - 1] != ']')
            return failAt(close, "expected ']' at the end of the key line");
        std::size_t first = open + 1;
        std::size_t last = close - 1; // the ']'
        if (first < last && m_text[first] == '-')
            return failAt(first, "key deletion does not belong in a hive");
        KeyPath path;
        std::size_t start = first;
        bool rootSeen = false;
        // [HKEY_CURRENT_USER\A\B] is cut at its backslashes: the first part must be the root and
        // is not stored, the others give the path A, B. A backslash right before the bracket
        // leaves an empty name, which is refused.
        while (true) {
            std::size_t end = start;
            while (end < last && m_text[end] != '\\')
                ++end;
            std::string_view name = m_text.substr(start, end - start);
            if (!rootSeen) {
                if (!sameName(name, HiveRootName))
                    return failAt(start, "only keys below HKEY_CURRENT_USER belong in the hive");
                rootSeen = true;
            } else {
                if (!isValidKeyName(name))
                    return failAt(start, "a key name must be 1 to 255 characters, no controls");
                if (path.size() == MaxKeyDepth)
                    return failAt(start, "keys are nested too deeply");
                path.emplace_back(name);
            }
            if (end == last)
                break;
            start = end + 1;
        }
        // The pointer stays good while more keys are added, since children are held through
        // unique_ptr and do not move when the list grows. A section that appears twice continues
        // the same key.
        m_key = &hive.create(path);
        nextLine();
        return true;
    }

    // A quoted string at the cursor, escapes resolved.
    bool quoted(std::string& out) {
        ++m_pos; // the opening quote
        while (true) {
            if (atEol())
                return fail("unterminated string");
            char c = peek();
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c == '\\') {
                // At the end of the text this is a zero, so a lone backslash is refused like any
                // other unknown escape.
                char next = peek(1);
                if (next != '\\' && next != '"')
                    return fail("unknown escape: only \\\\ and \\\" are allowed");
                out += next;
                m_pos += 2;
                continue;
            }
            if (isControl(static_cast<unsigned char>(c)))
                return fail("control character in a string (store such text as hex(1):)");
            out += c;
            ++m_pos;
        }
    }

    // Case-insensitive match of a keyword at the cursor; steps over it when it matches.
    bool keyword(std::string_view word) {
        // The length is compared first so that the view is not cut short. On a mismatch the cursor
        // stays put, which lets value() try one keyword after another.
        if (m_text.size() - m_pos < word.size() ||
            !sameName(m_text.substr(m_pos, word.size()), word))
            return false;
        m_pos += word.size();
        return true;
    }

    // Up to `maxDigits` hex digits (at least one) into `out`.
    bool hexNumber(std::size_t maxDigits, unsigned long long& out, const char* what) {
        std::size_t start = m_pos;
        out = 0;
        while (!atEnd() && hexDigit(peek()) >= 0) {
            // Tested before the digit is taken: with a limit of 2, "123" fails at the 3. The
            // limits used, 2 and 8, cannot overflow `out`.
            if (m_pos - start == maxDigits)
                return fail(std::string(what) + " has too many hex digits");
            out = out * 16 + static_cast<unsigned>(hexDigit(peek()));
            ++m_pos;
        }
        if (m_pos == start)
            return fail(std::string("expected hex digits for ") + what);
        return true;
    }

    bool byteList(std::vector<BYTE>& out) {
        skipBlanks();
        // An empty list is valid and stands for a value of zero bytes.
        if (atEol() || peek() == ';')
            return true;
        while (true) {
            unsigned long long byte;
            if (!hexNumber(2, byte, "a byte"))
                return false;
            out.push_back(static_cast<BYTE>(byte));
            skipBlanks();
            // Whatever follows the last byte is left for value() to judge.
            if (peek() != ',')
                return true;
            ++m_pos;
            skipBlanks();
            // After a comma another byte is due, here or on the next line: "01,\" followed by "
            // 02" gives 01 02. A comma with nothing after it fails in hexNumber.
            if (peek() == '\\') {
                std::size_t backslash = m_pos;
                ++m_pos;
                skipBlanks();
                if (!atEol())
                    return failAt(backslash, "'\\' continues a line only at its end");
                if (atEnd())
                    return failAt(backslash, "the value goes on past the end of the file");
                nextLine();
                skipBlanks();
            }
        }
    }

    // Reads one whole value; run() has made sure that m_key is set.
    bool value() {
        std::string name;
        std::size_t nameAt = m_pos;
        if (peek() == '@') {
            ++m_pos;
        } else {
            if (!quoted(name))
                return false;
            // Keeps a single spelling for the default value, the one appendValue writes.
            if (name.empty())
                return failAt(nameAt, "the default value is written @, not \"\"");
            if (name.size() > MaxValueNameLength)
                return failAt(nameAt, "value name too long");
        }
        skipBlanks();
        if (peek() != '=')
            return fail("expected '='");
        ++m_pos;
        skipBlanks();
        DWORD type;
        std::vector<BYTE> data;
        if (peek() == '"') {
            std::string text;
            if (!quoted(text))
                return false;
            type = REG_SZ;
            data.assign(text.begin(), text.end());
            // The file does not show the terminating zero; appendValue left it out, so it is put
            // back here.
            data.push_back(0);
        } else if (keyword("dword:")) {
            unsigned long long v;
            if (!hexNumber(8, v, "a dword"))
                return false;
            type = REG_DWORD;
            // Lowest byte first, the reverse of appendValue: dword:1 is stored as 01 00 00 00.
            for (int i = 0; i < 4; ++i)
                data.push_back(static_cast<BYTE>(v >> (8 * i)));
        } else if (keyword("hex:")) {
            type = REG_BINARY;
            if (!byteList(data))
                return false;
        } else if (keyword("hex(")) {
            unsigned long long t;
            if (!hexNumber(8, t, "a value type"))
                return false;
            if (!keyword("):"))
                return fail("expected \"):\" after the value type");
            type = static_cast<DWORD>(t);
            if (!byteList(data))
                return false;
        } else if (peek() == '-') {
            return fail("value deletion does not belong in a hive");
        } else {
            return fail("expected a quoted string, dword: or hex: data");
        }
        skipBlanks();
        if (peek() == ';')
            skipToEol();
        if (!atEol())
            return fail("unexpected text after the value");
        // Stored only once the whole line has been accepted. A name given twice in a key keeps its
        // first place and takes the later data.
        m_key->setValue(name, type, std::move(data));
        nextLine();
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::size_t m_lineStart = 0;
    // Borrowed from the hive given to run(), and null until the first section has been read.
    HiveKey* m_key = nullptr;
    HiveParseError m_error;
};

} // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// A backslash would split the name in two when the path is read back. The length is counted in
// bytes.
bool isValidKeyName(std::string_view name) {
    if (name.empty() || name.size() > MaxKeyNameLength)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '\\' || isControl(static_cast<unsigned char>(c));
    });
}

// Unlike a key name, this may be empty, which means the default value, and may hold backslashes,
// which are escaped in the file.
bool isValidValueName(std::string_view name) {
    if (name.size() > MaxValueNameLength)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

std::size_t NameHash::operator()(std::string_view name) const {
    // FNV-1a over the folded bytes, so that names that compare equal hash alike.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(lowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// The place of `name` in `list`: searched when short, looked up in `index` when long.
template <typename List, typename NameOf>
std::size_t placeOf(const List& list, const NameIndex& index, std::string_view name,
                    NameOf nameOf) {
    if (list.size() < HiveKey::IndexedFrom) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (sameName(nameOf(list[i]), name))
                return i;
        return NotFound;
    }
    auto it = index.find(name);
    return it == index.end() ? NotFound : it->second;
}

template <typename List, typename NameOf>
void rebuild(const List& list, NameIndex& index, NameOf nameOf) {
    index.clear();
    if (list.size() < HiveKey::IndexedFrom)
        return;
    index.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace(nameOf(list[i]), i);
}

const std::string& nameOfChild(const std::unique_ptr<HiveKey>& key) {
    return key->name();
}
const std::string& nameOfValue(const HiveValue& value) {
    return value.name;
}

} // namespace

std::size_t HiveKey::childAt(std::string_view name) const {
    return placeOf(m_children, m_childIndex, name, nameOfChild);
}

std::size_t HiveKey::valueAt(std::string_view name) const {
    return placeOf(m_values, m_valueIndex, name, nameOfValue);
}

void HiveKey::indexChildren() {
    rebuild(m_children, m_childIndex, nameOfChild);
}

void HiveKey::indexValues() {
    rebuild(m_values, m_valueIndex, nameOfValue);
}

HiveKey* HiveKey::child(std::string_view name) {
    std::size_t at = childAt(name);
    return at == NotFound ? nullptr : m_children[at].get();
}

const HiveKey* HiveKey::child(std::string_view name) const {
    return const_cast<HiveKey*>(this)->child(name);
}

HiveKey& HiveKey::obtainChild(std::string_view name, bool* created) {
    if (HiveKey* existing = child(name)) {
        if (created)
            *created = false;
        return *existing;
    }
    m_children.push_back(std::make_unique<HiveKey>(std::string(name)));
    if (m_children.size() == IndexedFrom)
        indexChildren();
    else if (m_children.size() > IndexedFrom)
        m_childIndex.emplace(name, m_children.size() - 1);
    if (created)
        *created = true;
    return *m_children.back();
}

bool HiveKey::removeChild(std::string_view name) {
    std::size_t at = childAt(name);
    if (at == NotFound)
        return false;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(at));
    indexChildren(); // the places after it moved; removals are rare
    return true;
}

const HiveValue* HiveKey::value(std::string_view name) const {
    std::size_t at = valueAt(name);
    return at == NotFound ? nullptr : &m_values[at];
}

void HiveKey::setValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
    if (std::size_t at = valueAt(name); at != NotFound) {
        m_values[at].type = type;
        m_values[at].data = std::move(data);
        return;
    }
    m_values.push_back(HiveValue{std::string(name), type, std::move(data)});
    if (m_values.size() == IndexedFrom)
        indexValues();
    else if (m_values.size() > IndexedFrom)
        m_valueIndex.emplace(name, m_values.size() - 1);
}

bool HiveKey::removeValue(std::string_view name) {
    std::size_t at = valueAt(name);
    if (at == NotFound)
        return false;
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
    indexValues();
    return true;
}

std::string HiveParseError::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// An empty path finds the root; the first name that is missing ends the search with null.
HiveKey* Hive::find(const KeyPath& path) {
    HiveKey* key = &m_root;
    for (const std::string& name : path) {
        key = key->child(name);
        if (!key)
            return nullptr;
    }
    return key;
}

const HiveKey* Hive::find(const KeyPath& path) const {
    return const_cast<Hive*>(this)->find(path);
}

HiveKey& Hive::create(const KeyPath& path, bool* created) {
    HiveKey* key = &m_root;
    bool made = false;
    // `made` ends up with the answer for the last name, and that is enough: below a key just
    // created nothing can exist, so if any step created a key, the last one did too.
    for (const std::string& name : path)
        key = &key->obtainChild(name, &made);
    if (created)
        *created = made;
    return *key;
}

// The root section is written even for an empty hive, so a value of the root has a section to
// stand in.
std::string Hive::serialize() const {
    std::string out = "REGEDIT4\n\n";
    std::string path(m_root.name());
    appendKey(out, path, m_root);
    return out;
}

// All or nothing: a fault anywhere gives no hive at all, and `error` is written only in that case.
std::optional<Hive> Hive::parse(std::string_view text, HiveParseError* error) {
    Hive hive;
    Parser parser(text);
    if (!parser.run(hive)) {
        if (error)
            *error = parser.error();
        return std::nullopt;
    }
    return hive;
}

} // namespace kernel
