// The per-user registry hive in memory, and its text form: a REGEDIT4 export file.
// Start at Hive::parse and Hive::serialize; HiveFile.h keeps a hive on disk.
//
// The text form:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\Pos]
//   "x"=dword:00000064
//   "name"="text with \\ and \" escaped"
//   @="the key's default value"
//   "blob"=hex:01,02,ff
//   "other"=hex(7):61,00,62,00,00
//
// - The first line is "REGEDIT4" (a UTF-8 byte order mark before it and CRLF line ends are
//   accepted). Blank lines and lines starting with ';' are ignored; so is a ';' comment after
//   a value.
// - Every key is a section, also an empty one; a section names its parents too, so they exist.
//   Only keys below HKEY_CURRENT_USER belong in the hive. A section met twice adds to the first.
// - Key and value names compare case-insensitively (ASCII letters only; other UTF-8 bytes
//   compare exactly) and keep the spelling they were created with.
// - Values: "text" is REG_SZ whose data is the text plus one terminating zero; the only escapes
//   are \\ and \". dword:XXXXXXXX (1 to 8 hex digits) is a four-byte REG_DWORD. hex: is
//   REG_BINARY, hex(n): any type n, both a comma-separated byte list that may go on over
//   several lines by ending a line with '\' after a comma.
// - Writing picks the form that gives back the exact bytes: a REG_SZ is written as "text" only
//   when its data is printable text (no byte below 0x20, no 0x7F, no zero) followed by exactly
//   one zero; any other REG_SZ (a newline or tab in it, no terminating zero, a zero inside) is
//   written as hex(1):, and a REG_DWORD that is not four bytes long as hex(4):. So control
//   characters round-trip as bytes and every file written stays plain REGEDIT4. Text bytes are
//   kept as they are (UTF-8 is not checked).
// - What is read leniently is written back in the usual form, which can be larger: a byte of one
//   hex digit gets two ("0," becomes "00,"), a dword eight, every parent key its own section,
//   and byte lists wrap at 80 columns. A list of one-digit bytes grows by about 1.6 times.
// - Anything else is refused: the parser reports the line and column of the first fault.
#pragma once

#include "platform/kernel/Types.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;
inline constexpr DWORD REG_QWORD_LITTLE_ENDIAN = 11;

namespace kernel {

// Limits of names and nesting (as the registry has them); they also keep hostile files cheap.
inline constexpr std::size_t MaxKeyNameLength = 255;
inline constexpr std::size_t MaxValueNameLength = 16383;
inline constexpr std::size_t MaxKeyDepth = 512;

// The name of the hive's root section.
inline constexpr std::string_view HiveRootName = "HKEY_CURRENT_USER";

// A key's place below the root, one name per level.
using KeyPath = std::vector<std::string>;

// A key name is 1 to 255 bytes with no backslash and no control character.
bool isValidKeyName(std::string_view name);
// A value name (empty for the default value) is up to 16383 bytes with no control character.
bool isValidValueName(std::string_view name);
// Case-insensitive name equality as the registry compares names.
bool sameName(std::string_view a, std::string_view b);

// Hashing and equality of names as sameName() compares them, for lookups by std::string_view.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return sameName(a, b); }
};
// Names to places in a list.
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

struct HiveValue {
    std::string name; // empty: the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A key keeps its values and children in the order they were added. A long list is also
// indexed by name, so that finding, adding or replacing an entry costs the same however many
// there are, and reading or building a hive is linear in its size.
class HiveKey {
public:
    explicit HiveKey(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }

    HiveKey* child(std::string_view name);
    const HiveKey* child(std::string_view name) const;
    // The child of that name, made (spelled as given) if there is none yet.
    HiveKey& obtainChild(std::string_view name, bool* created = nullptr);
    bool removeChild(std::string_view name);
    const std::vector<std::unique_ptr<HiveKey>>& children() const { return m_children; }

    const HiveValue* value(std::string_view name) const;
    // Adds the value or replaces its type and data; an existing value keeps its spelling.
    void setValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::string_view name);
    const std::vector<HiveValue>& values() const { return m_values; }

    // Lists shorter than this are searched; longer ones are looked up in their index.
    static constexpr std::size_t IndexedFrom = 16;

private:
    std::size_t childAt(std::string_view name) const;
    std::size_t valueAt(std::string_view name) const;
    void indexChildren();
    void indexValues();

    std::string m_name;
    std::vector<HiveValue> m_values;                  // in the order they were added
    std::vector<std::unique_ptr<HiveKey>> m_children; // likewise
    NameIndex m_valueIndex; // name to place in m_values, once there are IndexedFrom values
    NameIndex m_childIndex; // likewise for m_children
};

// Where and why a text was refused; line and column count from 1 (the column in bytes).
struct HiveParseError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    std::string describe() const; // "line 3, column 7: expected '='"
};

class Hive {
public:
    Hive() : m_root(std::string(HiveRootName)) {}

    HiveKey& root() { return m_root; }
    const HiveKey& root() const { return m_root; }

    HiveKey* find(const KeyPath& path);
    const HiveKey* find(const KeyPath& path) const;
    // The key at `path`, made with every missing parent; `created` tells whether it was new.
    HiveKey& create(const KeyPath& path, bool* created = nullptr);

    // The REGEDIT4 text of the whole hive, every key as a section, parents before children.
    std::string serialize() const;
    // Reads a REGEDIT4 text; on a fault returns nothing and fills `error` when given.
    static std::optional<Hive> parse(std::string_view text, HiveParseError* error = nullptr);

private:
    HiveKey m_root;
};

} // namespace kernel
