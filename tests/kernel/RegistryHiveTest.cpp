// The hive's REGEDIT4 text form (every type and awkward text round-trips, malformed text is
// refused with its place) and the hive file (changes reach the disk at once, other writers'
// values are kept, an unparsable file is moved aside, a full disk leaves the old file).
#include "platform/kernel/ErrorCodes.h"
#include "platform/kernel/internal/HiveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kernel;
namespace fs = std::filesystem;

// Adds no terminator. A literal passed directly ends at its first zero byte, so data with inner
// zeros needs a string_view with an explicit length, as in the "inner zero" and "multi" rows.
std::vector<BYTE> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}
// The bytes of a well-formed REG_SZ value: the text and its one closing zero, so text("") is a
// single zero byte and not an empty vector.
std::vector<BYTE> text(std::string_view s) {
    std::vector<BYTE> b = bytes(s);
    b.push_back(0);
    return b;
}

const KeyPath AppKey = {"Software", "Korvessa Lab", "Hlvry"};

// Writes one key holding all the rows, reads the text back, and checks both the exact spelling of
// each value and that name, type and data survive.
TEST(HiveText, EveryTypeAndAwkwardTextRoundTrips) {
    std::vector<BYTE> counting(200);
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<BYTE>(i);
    struct Row {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
        const char* line; // how the value must be written
    };
    // The short forms are used just where they lose nothing. A dword needs exactly four bytes, low
    // byte first, so 78 56 34 f2 becomes f2345678 while three bytes fall back to hex(4). A quoted
    // string needs a single zero at the end and no control characters; otherwise the raw bytes
    // follow as hex(1). The number in brackets is the type in hexadecimal, so REG_QWORD, which is
    // 11, gives hex(b).
    const Row rows[] = {
        {"dword", REG_DWORD, {0x0a, 0, 0, 0}, "\"dword\"=dword:0000000a"},
        {"top dword", REG_DWORD, {0x78, 0x56, 0x34, 0xf2}, "\"top dword\"=dword:f2345678"},
        {"short dword", REG_DWORD, {1, 2, 3}, "\"short dword\"=hex(4):01,02,03"},
        {"quotes", REG_SZ, text("say \"hi\" C:\\dir\\"), R"("quotes"="say \"hi\" C:\\dir\\")"},
        {"utf8", REG_SZ, text("時計 Äö"), "\"utf8\"=\"時計 Äö\""},
        {"empty", REG_SZ, text(""), "\"empty\"=\"\""},
        {"controls", REG_SZ, text("a\nb\r\tc"), "\"controls\"=hex(1):61,0a,62,0d,09,63,00"},
        {"delete char", REG_SZ, text("a\x7f"), "\"delete char\"=hex(1):61,7f,00"},
        {"no zero", REG_SZ, bytes("abc"), "\"no zero\"=hex(1):61,62,63"},
        {"inner zero", REG_SZ, bytes(std::string_view("a\0b\0", 4)), "=hex(1):61,00,62,00"},
        {"bare zero-less", REG_SZ, {}, "\"bare zero-less\"=hex(1):"},
        {"expand", REG_EXPAND_SZ, text("%HOME%"), "\"expand\"=hex(2):25,48,4f,4d,45,25,00"},
        {"multi", REG_MULTI_SZ, bytes(std::string_view("a\0bc\0\0", 6)),
         "\"multi\"=hex(7):61,00,62,63,00,00"},
        {"binary", REG_BINARY, {0x00, 0xff, 0x10}, "\"binary\"=hex:00,ff,10"},
        {"empty binary", REG_BINARY, {}, "\"empty binary\"=hex:\n"},
        {"long binary", REG_BINARY, counting, "\"long binary\"=hex:00,01,02"},
        {"none", REG_NONE, {1}, "\"none\"=hex(0):01"},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, "\"qword\"=hex(b):01,02,03,04,05,06,07,08"},
        {"odd type", 0x12345, {0xff}, "\"odd type\"=hex(12345):ff"},
        {"", REG_SZ, text("default"), "@=\"default\""},
        {"@", REG_DWORD, {1, 0, 0, 0}, "\"@\"=dword:00000001"},
        {"name \"with\" \\ and =", REG_SZ, text("x"), R"("name \"with\" \\ and ="="x")"},
    };
    Hive hive;
    HiveKey& key = hive.create(AppKey);
    for (const Row& row : rows)
        key.setValue(row.name, row.type, row.data);
    const std::string written = hive.serialize();

    std::istringstream lines(written);
    // The limit counts bytes, not characters. The 200-byte row would take about 600 columns on one
    // line, so it passes only if long byte lists are wrapped.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;

    HiveParseError error;
    std::optional<Hive> back = Hive::parse(written, &error);
    ASSERT_TRUE(back) << error.describe() << "\n" << written;
    // Writing what was read must give the same text again, so loading and saving an untouched hive
    // does not alter the file.
    EXPECT_EQ(back->serialize(), written);
    const HiveKey* readKey = back->find(AppKey);
    ASSERT_TRUE(readKey);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This is a substring search over the whole text, so a row may give just the start of its
        // line, as "long binary" does. Where nothing may follow, the row has to say so, as "empty
        // binary" does with its newline.
        EXPECT_NE(written.find(row.line), std::string::npos) << written;
        const HiveValue* value = readKey->value(row.name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->name, row.name);
        EXPECT_EQ(value->type, row.type);
        EXPECT_EQ(value->data, row.data);
    }
}

TEST(HiveText, KeyAndValueNamesCompareCaselessAndKeepSpelling) {
    Hive hive;
    HiveKey& key = hive.create({"Software", "Korvessa Lab"});
    // Starts as true so that a create() which leaves the flag untouched for an existing key fails
    // the check below.
    bool created = true;
    // Comparing addresses shows that the same key object came back, not an equal copy. The
    // reference in `key` must also still be valid here.
    EXPECT_EQ(&hive.create({"SOFTWARE", "korvessa LAB"}, &created), &key);
    EXPECT_FALSE(created);
    key.setValue("Color", REG_DWORD, {1, 0, 0, 0});
    key.setValue("COLOR", REG_DWORD, {2, 0, 0, 0});
    ASSERT_EQ(key.values().size(), 1u);
    // The first spelling stays and the second call changes just the data.
    EXPECT_EQ(key.values()[0].name, "Color");
    EXPECT_EQ(key.values()[0].data[0], 2);
    // Bytes beyond ASCII compare exactly.
    EXPECT_FALSE(sameName("Ä", "ä"));
    // Parents that were created only on the way to the key get sections of their own, the root
    // included, and each section ends with a blank line. The second spelling of the path leaves no
    // trace.
    EXPECT_EQ(hive.serialize(), "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]"
                                "\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab]\n"
                                "\"Color\"=dword:00000002\n\n");
}

TEST(HiveText, ShortAndLongListsFindTheSameEntriesAfterRemovals) {
    // Below and above the length from which a key indexes its lists.
    for (std::size_t count : {std::size_t{5}, HiveKey::IndexedFrom, std::size_t{40}}) {
        SCOPED_TRACE(count);
        HiveKey key("k");
        // Entries are made as "Entry 3" and looked up as "ENTRY 3", so each lookup also depends on
        // caseless comparison, whichever way the key searches its lists.
        auto name = [](std::size_t i, bool upper) {
            return (upper ? "ENTRY " : "Entry ") + std::to_string(i);
        };
        for (std::size_t i = 0; i < count; ++i) {
            key.setValue(name(i, false), REG_DWORD, {static_cast<BYTE>(i), 0, 0, 0});
            key.obtainChild(name(i, false));
        }
        // Removing the second entry moves all later ones down by one place. An index that still
        // held the old positions would then return a neighbour or miss the entry, which the loop
        // below would notice.
        ASSERT_TRUE(key.removeValue(name(1, true)));
        ASSERT_TRUE(key.removeChild(name(1, true)));
        // Adding after the removal checks that a new entry is found as well. With a count of 5 the
        // list now holds 0, 2, 3, 4 and 5.
        key.setValue(name(count, false), REG_DWORD, {static_cast<BYTE>(count), 0, 0, 0});
        key.obtainChild(name(count, false));
        for (std::size_t i = 0; i <= count; ++i) {
            const HiveValue* value = key.value(name(i, true));
            const HiveKey* child = key.child(name(i, true));
            // The removed entry must stay unknown, also under its other spelling.
            if (i == 1) {
                EXPECT_FALSE(value);
                EXPECT_FALSE(child);
                continue;
            }
            ASSERT_TRUE(value && child) << i;
            EXPECT_EQ(value->name, name(i, false));
            // The data carries the entry's own number, so a lookup that lands on the wrong entry
            // shows up even if it returns something.
            EXPECT_EQ(value->data[0], i);
            EXPECT_EQ(child->name(), name(i, false));
        }
        // Setting an existing value replaces it in place.
        key.setValue(name(0, true), REG_DWORD, {99, 0, 0, 0});
        EXPECT_EQ(key.values().front().data[0], 99);
        // One entry was removed and one added, so the size is back at the starting count; a larger
        // size would mean that the caseless set had appended a duplicate.
        EXPECT_EQ(key.values().size(), count);
    }
}

TEST(HiveText, ReadsWhatExportsAndHandsWrite) {
    struct Row {
        const char* why;
        std::string text;
        KeyPath key;
        const char* name; // null: only the key must exist
        DWORD type;
        std::vector<BYTE> data;
    };
    const std::string h = "REGEDIT4\n\n";
    // Each row is text that serialize() would not write itself but parse() must accept: short or
    // upper-case dword digits, continuation lines with blanks or tabs before the next byte,
    // comments after a value, and sections that repeat. In the repeated section the later value
    // wins, so "a" ends as 0xff.
    const Row rows[] = {
        {"byte order mark and CRLF lines",
         "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:1\r\n",
         {"A"},
         "v",
         REG_DWORD,
         {1, 0, 0, 0}},
        {"wrapped byte list",
         h + "[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,02,\\\n  03,\\\r\n\t04\n",
         {"A"},
         "b",
         REG_BINARY,
         {1, 2, 3, 4}},
        {"wrapped typed list",
         h + "[HKEY_CURRENT_USER\\A]\n\"m\"=hex(7):61,00,\\\n  00\n",
         {"A"},
         "m",
         REG_MULTI_SZ,
         {0x61, 0, 0}},
        {"comments everywhere",
         "REGEDIT4\n; about\n[HKEY_CURRENT_USER\\A]\n  ; more\n\"v\"=\"x;y\" ; why\n",
         {"A"},
         "v",
         REG_SZ,
         text("x;y")},
        {"a section met twice adds to the first, caseless",
         h + "[HKEY_CURRENT_USER\\Soft]\n\"a\"=dword:1\n[hkey_current_user\\SOFT]\n\"A\"=DWORD:"
             "FF\n",
         {"soft"},
         "a",
         REG_DWORD,
         {0xff, 0, 0, 0}},
        {"blanks around =",
         h + "[HKEY_CURRENT_USER\\A]\n\"v\" = \"x\"\n",
         {"A"},
         "v",
         REG_SZ,
         text("x")},
        {"a child names its parents",
         h + "[HKEY_CURRENT_USER\\A\\B\\C]\n",
         {"A", "B"},
         nullptr,
         0,
         {}},
        {"empty typed list",
         h + "[HKEY_CURRENT_USER\\A]\n\"n\"=hex(0):\n",
         {"A"},
         "n",
         REG_NONE,
         {}},
        {"default value", h + "[HKEY_CURRENT_USER\\A]\n@=\"d\"\n", {"A"}, "", REG_SZ, text("d")},
        {"key name with brackets", h + "[HKEY_CURRENT_USER\\a]b]\n", {"a]b"}, nullptr, 0, {}},
        {"no newline at the end",
         h + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:0a",
         {"A"},
         "v",
         REG_BINARY,
         {10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HiveParseError error;
        std::optional<Hive> hive = Hive::parse(row.text, &error);
        ASSERT_TRUE(hive) << error.describe();
        // The row's path may be spelled differently from the text or name a parent that has no
        // section of its own; both must be found.
        const HiveKey* key = hive->find(row.key);
        ASSERT_TRUE(key);
        if (!row.name)
            continue;
        const HiveValue* value = key->value(row.name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, row.type);
        EXPECT_EQ(value->data, row.data);
    }
}

TEST(HiveText, RefusesMalformedTextAndSaysWhere) {
    struct Row {
        std::string body; // after "REGEDIT4\n[HKEY_CURRENT_USER\A]\n" unless it starts with '!'
        std::size_t line;
        std::size_t column;
    };
    // The loop runs once more than MaxKeyDepth, so the path is exactly one level too deep.
    std::string deep = "[HKEY_CURRENT_USER";
    for (std::size_t i = 0; i <= MaxKeyDepth; ++i)
        deep += "\\k";
    deep += "]";
    const Row rows[] = {
        {"!", 1, 1},                                      // empty file
        {"!REGEDIT5\n", 1, 1},                            // another header
        {"!REGEDIT4\n\"v\"=dword:1\n", 2, 1},             // a value before any key
        {"!REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n", 2, 2},   // another root
        {"!REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2, 21},    // no ']'
        {"!REGEDIT4\n[HKEY_CURRENT_USER\\\\A]\n", 2, 20}, // empty key name
        {"!REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", 2, 2},   // deletion
        {"!REGEDIT4\n" + deep + "\n", 2, 20 + 2 * MaxKeyDepth},
        {"\"v\"=dword:123456789\n", 3, 19},
        {"\"v\"=dword:\n", 3, 11},
        {"\"v\"=\"abc\n", 3, 9},
        {"\"v\"=\"a\\nb\"\n", 3, 7},
        {"\"v\"=\"a\tb\"\n", 3, 7},
        {"\"v\"=\"a\rb\"\n", 3, 7},
        {std::string("\"v\"=\"a\0b\"\n", 9), 3, 7},
        {"\"v\"=hex:01,,02\n", 3, 12},
        {"\"v\"=hex:01,zz\n", 3, 12},
        {"\"v\"=hex:1ff\n", 3, 11},
        {"\"v\"=hex:01,\n", 3, 12},
        {"\"v\"=hex:01,\\", 3, 12},
        {"\"v\"=hex:01,\\ 02\n", 3, 12},
        {"\"v\"=hex(7:01\n", 3, 10},
        {"\"v\"=dword:1 x\n", 3, 13},
        {"\"v\"=-\n", 3, 5},
        {"\"v\" \"x\"\n", 3, 5},
        {"\"\"=\"x\"\n", 3, 1},
        {"v=1\n", 3, 1},
        {"\"ok\"=hex:01,\\\n  02\n\"v\"=\n", 5, 5}, // lines count through continuations
    };
    for (const Row& row : rows) {
        // The '!' is a mark for this test and is cut off before parsing, so the body "!" stands
        // for an empty file.
        std::string input = row.body[0] == '!' ? row.body.substr(1)
                                               : "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n" + row.body;
        SCOPED_TRACE(input);
        HiveParseError error;
        EXPECT_FALSE(Hive::parse(input, &error));
        EXPECT_EQ(error.line, row.line) << error.describe();
        EXPECT_EQ(error.column, row.column) << error.describe();
        // The wording is left open, but a refusal must come with some message.
        EXPECT_FALSE(error.message.empty());
    }
}

// A temporary directory holding the hive directory "hlvry", removed afterwards.
class HiveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() overwrites the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "hivetest-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_root = pattern;
        // Neither "config" nor "hlvry" is created here, so a test that writes first also exercises
        // the making of both levels.
        m_dir = m_root / "config" / "hlvry";
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string hivePath() const { return (m_dir / HiveFile::FileName).string(); }
    // Reads the raw bytes past any HiveFile object. A missing file gives an empty string, which
    // Hive::parse() refuses, so the tests that parse the result fail cleanly.
    std::string readHive() const {
        std::ifstream in(hivePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the hive as another program would, in one rename.
    void writeHive(const std::string& content) const {
        fs::create_directories(m_dir);
        std::string temporary = hivePath() + ".other";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the content is complete before the rename puts it in place.
        std::ofstream(temporary, std::ios::binary) << content;
        fs::rename(temporary, hivePath());
    }
    // Builds a change for HiveFile::modify(). The name and value are captured by copy because the
    // function runs after this call has returned. Just the low byte is stored, so values must stay
    // below 256.
    static HiveFile::Change setValue(std::string name, DWORD value) {
        return [name, value](Hive& hive, bool& changed) {
            hive.create(AppKey).setValue(name, REG_DWORD, {static_cast<BYTE>(value), 0, 0, 0});
            // Without this flag modify() takes the change for a no-op and does not write the file.
            changed = true;
            return ERROR_SUCCESS;
        };
    }
    // The counterpart of setValue(): it reads back the first data byte alone, so the value must
    // not be empty. A missing key and a missing value both give nullopt.
    static std::optional<DWORD> valueOf(const Hive& hive, const std::string& name) {
        const HiveKey* key = hive.find(AppKey);
        const HiveValue* value = key ? key->value(name) : nullptr;
        if (!value)
            return std::nullopt;
        return value->data[0];
    }
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> names;
        // The directory must exist, or the iterator throws. Searching backwards from position 0
        // can match only at the start, which makes this a test for the prefix.
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().rfind("registry.reg.corrupt-", 0) == 0)
                names.push_back(entry.path().string());
        return names;
    }

    fs::path m_root;
    fs::path m_dir;
};

TEST_F(HiveFileTest, ChangeReachesFileAtOnceInPrivateDirectory) {
    HiveFile file(m_dir.string());
    // Looking at a hive that has no file yields an empty one and must not create directories as a
    // side effect.
    EXPECT_TRUE(file.current().root().children().empty()); // nothing there yet, nothing made
    EXPECT_FALSE(fs::exists(m_root / "config"));

    ASSERT_EQ(file.modify(setValue("x", 7)), ERROR_SUCCESS);
    // Parsed from the disk and not taken from `file`, since a value kept only in memory would look
    // the same through the object.
    std::optional<Hive> onDisk = Hive::parse(readHive());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(valueOf(*onDisk, "x"), 7u);
    // The mask drops bits such as set-group-id, which a new directory can inherit from its parent,
    // and leaves the nine access bits to compare.
    EXPECT_EQ(fs::status(m_dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(m_root / "config").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(hivePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(hivePath() + ".tmp"));

    // A change that fails or changes nothing leaves the file alone.
    auto before = fs::last_write_time(hivePath());
    EXPECT_EQ(file.modify([](Hive&, bool&) { return ERROR_ACCESS_DENIED; }), ERROR_ACCESS_DENIED);
    // Success alone does not cause a write; the flag was left as it came in, which has to be
    // false.
    EXPECT_EQ(file.modify([](Hive&, bool&) { return ERROR_SUCCESS; }), ERROR_SUCCESS);
    EXPECT_EQ(fs::last_write_time(hivePath()), before);
}

// Two HiveFile objects on one directory stand for two programs, each with its own idea of what the
// file holds.
TEST_F(HiveFileTest, KeepsWhatOtherProgramsWrote) {
    HiveFile first(m_dir.string());
    HiveFile second(m_dir.string());
    ASSERT_EQ(first.modify(setValue("x", 1)), ERROR_SUCCESS);
    EXPECT_EQ(valueOf(second.current(), "x"), 1u);
    ASSERT_EQ(second.modify(setValue("y", 2)), ERROR_SUCCESS);
    // `first` has not looked since; its change is made to the file as it is now.
    ASSERT_EQ(first.modify(setValue("z", 3)), ERROR_SUCCESS);
    // The value y would be lost here if `first` had written out its older copy with z added,
    // instead of reading the file again before changing it.
    EXPECT_EQ(valueOf(second.current(), "y"), 2u);
    EXPECT_EQ(valueOf(second.current(), "z"), 3u);
    EXPECT_EQ(valueOf(second.current(), "x"), 1u);

    // A hand edit of the same size is seen too.
    std::string edited = readHive();
    std::size_t at = edited.find("\"x\"=dword:00000001");
    // Must stop the test, because the index below is meaningless when nothing was found.
    ASSERT_NE(at, std::string::npos);
    // The text "x"=dword: takes ten characters, so its eight digits are at offsets 10 to 17 and
    // this changes the last one. The file size stays the same, so a check of the size alone would
    // miss the edit.
    edited[at + 17] = '9';
    writeHive(edited);
    EXPECT_EQ(valueOf(first.current(), "x"), 9u);
}

TEST_F(HiveFileTest, UnparsableFileIsKeptAsideAndDefaultsUsed) {
    // The header and the section are valid and just the last line is not; still nothing of the
    // file is used, not even the Software key.
    const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"x\"=dword:zz\n";
    writeHive(broken);
    HiveFile file(m_dir.string());
    // Found on reading: moved aside, and the hive is empty.
    EXPECT_TRUE(file.current().root().children().empty());
    ASSERT_FALSE(file.setAsidePath().empty());
    std::vector<std::string> aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], file.setAsidePath());
    // The file was moved and not copied, so the name is free for the next write.
    EXPECT_FALSE(fs::exists(hivePath()));
    {
        std::ifstream in(aside[0], std::ios::binary);
        // The bytes must be untouched, so that the user can still repair the text by hand.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
    }
    ASSERT_EQ(file.modify(setValue("x", 1)), ERROR_SUCCESS);

    // Found on writing (within the same second): a second name, the first one kept.
    writeHive(broken + "again");
    // The change is applied to an empty hive, not to the contents this object had read earlier,
    // which is why x is absent below although it was set through the same object.
    ASSERT_EQ(file.modify(setValue("y", 2)), ERROR_SUCCESS);
    EXPECT_EQ(setAsideFiles().size(), 2u);
    std::optional<Hive> onDisk = Hive::parse(readHive());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(valueOf(*onDisk, "y"), 2u);
    EXPECT_FALSE(valueOf(*onDisk, "x")); // it was only in the file that was moved aside
}

TEST_F(HiveFileTest, FullDiskLeavesOldFileAndHiveUsable) {
    HiveFile file(m_dir.string());
    ASSERT_EQ(file.modify(setValue("x", 1)), ERROR_SUCCESS);
    const std::string before = readHive();

    // The size limit holds for a whole process and, once the hard limit is lowered, an ordinary
    // process cannot raise it again. A child takes the limit so that later tests can still write.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit makes writes fail just as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        // Each byte of a list is written as two digits and a comma, so 8192 bytes need about 24 KB
        // and cannot fit in 2048, while a hive with just x and y does.
        rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(file.modify([](Hive& hive, bool& changed) {
            hive.create(AppKey).setValue("big", REG_BINARY, std::vector<BYTE>(8192, 0xab));
            changed = true;
            return ERROR_SUCCESS;
        }),
                  ERROR_DISK_FULL);
        // The callback had already put "big" into the hive it was given, so a failed write must
        // also undo the change in memory.
        EXPECT_FALSE(valueOf(file.current(), "big"));
        EXPECT_EQ(valueOf(file.current(), "x"), 1u);
        // A failed write must not block the next one, for instance through a temporary file left
        // behind.
        EXPECT_EQ(file.modify(setValue("y", 2)), ERROR_SUCCESS);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Failed checks in the child are counted in its own memory, so the exit status is what carries
    // them to the parent. A child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(hivePath() + ".tmp"));
    std::optional<Hive> onDisk = Hive::parse(readHive());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(valueOf(*onDisk, "y"), 2u);
    EXPECT_FALSE(valueOf(*onDisk, "big"));
}

TEST_F(HiveFileTest, ReaderAndWriterShareOneSizeLimit) {
    // A hive whose text is exactly `size` bytes: one string of the right length.
    auto hiveOfSize = [](std::size_t size) {
        Hive hive;
        HiveKey& key = hive.create(AppKey);
        // Setting an empty string first makes serialize() measure everything but the content. The
        // remaining bytes are then filled with 'a', which is written as one byte each, so the
        // total comes out exactly at `size`.
        key.setValue("big", REG_SZ, text(""));
        key.setValue("big", REG_SZ, text(std::string(size - hive.serialize().size(), 'a')));
        return hive;
    };
    // The limit itself must be accepted and one byte more refused, which pins the comparison on
    // both the writing and the reading side.
    for (std::size_t size : {HiveFile::MaxSize, HiveFile::MaxSize + 1}) {
        SCOPED_TRACE(size);
        fs::remove_all(m_dir);
        HiveFile file(m_dir.string());
        // Puts a valid file in place first, so that the refused case has something to preserve.
        ASSERT_EQ(file.modify(setValue("x", 1)), ERROR_SUCCESS);
        const std::string before = readHive();
        testing::internal::CaptureStderr();
        const LONG result = file.modify([&](Hive& hive, bool& changed) {
            // Replaces the whole hive, so x disappears with it, and a refusal has to bring back
            // everything and not just a single value.
            hive = hiveOfSize(size);
            changed = true;
            return ERROR_SUCCESS;
        });
        const std::string said = testing::internal::GetCapturedStderr();
        // A new object has nothing in memory and must read the file, so a reader with a lower
        // limit than the writer would set the file aside and fail the checks.
        HiveFile reader(m_dir.string());
        if (size <= HiveFile::MaxSize) {
            // What is written is read back.
            EXPECT_EQ(result, ERROR_SUCCESS);
            EXPECT_EQ(fs::file_size(hivePath()), size);
            const HiveKey* key = reader.current().find(AppKey);
            EXPECT_TRUE(key && key->value("big"));
            EXPECT_TRUE(setAsideFiles().empty());
            EXPECT_EQ(said, "");
        } else {
            // Refused, said once, and both the file and what is read stay as they were.
            EXPECT_EQ(result, ERROR_FILE_TOO_LARGE);
            EXPECT_TRUE(readHive() == before);
            EXPECT_EQ(valueOf(file.current(), "x"), 1u);
            EXPECT_FALSE(file.current().find(AppKey)->value("big"));
            // Counting the newlines shows that the refusal is reported in exactly one line,
            // neither silently nor repeatedly.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

TEST_F(HiveFileTest, ASymlinkedHiveIsWrittenThroughAndStaysALink) {
    struct Link {
        fs::path at;
        fs::path to; // as the link says it, relative or absolute
    };
    struct Row {
        const char* what;
        std::vector<Link> links; // the first one is the hive's name
        fs::path target;
        bool targetExists;
    };
    const fs::path hive = m_dir / HiveFile::FileName;
    const fs::path dotfiles = m_root / "dotfiles";
    // A relative link counts from the folder it lies in. The hive's link is in config/hlvry, so
    // ../../dotfiles leads to the root's dotfiles, while from links/next a single ../ is enough.
    // In the chain the first link leads to another link, and both have to be followed. The
    // dangling row's target does not exist until the hive is written.
    const Row rows[] = {
        {"absolute", {{hive, dotfiles / "a.reg"}}, dotfiles / "a.reg", true},
        {"relative", {{hive, "../../dotfiles/b.reg"}}, dotfiles / "b.reg", true},
        {"chain",
         {{hive, m_root / "links" / "next"}, {m_root / "links" / "next", "../dotfiles/c.reg"}},
         dotfiles / "c.reg",
         true},
        {"dangling", {{hive, dotfiles / "new.reg"}}, dotfiles / "new.reg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the previous row's link itself and not what it points to; the targets go at the
        // end of each round.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::create_directories(dotfiles);
        fs::create_directories(m_root / "links");
        for (const Link& link : row.links) {
            // create_symlink() fails on a name that is already taken, while remove() accepts one
            // that is missing.
            fs::remove(link.at);
            fs::create_symlink(link.to, link.at);
        }
        if (row.targetExists) {
            Hive old;
            old.create(AppKey).setValue("old", REG_DWORD, {4, 0, 0, 0});
            std::ofstream(row.target, std::ios::binary) << old.serialize();
        }
        HiveFile file(m_dir.string());
        ASSERT_EQ(file.modify(setValue("x", 5)), ERROR_SUCCESS);

        // is_symlink() looks at the name without following it. A new file renamed onto the link's
        // own name would have replaced the link and fail here.
        for (const Link& link : row.links)
            EXPECT_TRUE(fs::is_symlink(link.at)) << link.at;
        // Opens the target by its own path, so the check does not depend on the links.
        std::ifstream in(row.target, std::ios::binary);
        std::optional<Hive> onDisk =
            Hive::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(valueOf(*onDisk, "x"), 5u);
        // An existing target must be read through the link before it is written, or its old value
        // would be lost.
        EXPECT_EQ(valueOf(*onDisk, "old"),
                  row.targetExists ? std::optional<DWORD>(4) : std::nullopt);
        EXPECT_EQ(valueOf(HiveFile(m_dir.string()).current(), "x"), 5u);
        // Both folders are searched, since a temporary file could be left next to the link or next
        // to the target.
        for (const fs::path& dir : {m_dir, dotfiles})
            for (const auto& entry : fs::directory_iterator(dir))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        fs::remove_all(dotfiles);
    }
}

TEST(HiveLocation, FollowsXdgConfigHome) {
    struct Row {
        const char* xdg; // null: unset
        const char* expected;
    };
    const Row rows[] = {
        {"/srv/conf", "/srv/conf/hlvry"},
        {nullptr, "/home/someone/.config/hlvry"},
        {"", "/home/someone/.config/hlvry"},
        {"relative/conf", "/home/someone/.config/hlvry"}, // only absolute paths count
    };
    // The values are copied into strings because setenv() may invalidate the pointers that
    // getenv() returned. The optional keeps an unset variable apart from an empty one.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = std::getenv("XDG_CONFIG_HOME"))
        savedXdg = v;
    if (const char* v = std::getenv("HOME"))
        savedHome = v;
    ::setenv("HOME", "/home/someone", 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xdg ? row.xdg : "(unset)");
        if (row.xdg)
            ::setenv("XDG_CONFIG_HOME", row.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // The variable changes between the rounds, so the directory must be worked out anew on
        // each call and not remembered from the first.
        EXPECT_EQ(HiveFile::defaultDirectory(), row.expected);
    }
    // The environment belongs to the whole process, so later tests would see the invented paths if
    // it were not put back, with variables that were unset before removed again.
    savedXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
